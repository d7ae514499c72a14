// The module's life as the host drives it: start-up at load, the hand-over
// of the host's connection, showing the report window, shut-down.
#pragma once

#include "platform/data/korvadbhandle.h"

class QDialog;

namespace korva::module {

// Creates the module-wide instances; run once while the library loads.
void LibInit();
// Adopts the host's handle, takes over its hand-over parameters and language.
void DBSync(KorvaDbHandle handle);
// Creates a report window and shows it, modally after the clock check.
void Ex_F_RExpedicao(bool modal);
// Frees the module-wide instances.
void LibExit();

// Modal: shown only when the server and local clocks agree within 0.125 day,
// and destroyed afterwards. Modeless: shown and left alive.
void ShowForm(QDialog *form, bool modal);

} // namespace korva::module
