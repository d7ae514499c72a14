// The pictures on the windows' speed buttons, compiled into the module (see
// glyphs/README.md for where they come from). A button's glyph follows its
// name, the same in every window; a disabled button shows it greyed.
#pragma once

#include <QIcon>
#include <QString>

namespace korva::ui {

// The glyph glyphs/<name>.png, e.g. "document-save".
QIcon glyph(const QString &name);

// The glyph of the module's buttons called buttonName ("B_Sair", "B_Imprime",
// ...); none for a name the windows do not give a picture.
QIcon buttonGlyph(const QString &buttonName);

} // namespace korva::ui
