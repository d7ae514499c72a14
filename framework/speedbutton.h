// The flat tool-bar buttons of the base windows: caption under the glyph,
// bold navy "MS Sans Serif", 65 x 26, never taking the focus (clicking one
// leaves the control being edited focused).
#pragma once

#include <QString>

class QToolButton;
class QWidget;

namespace korva::framework {

QToolButton *createSpeedButton(QWidget *parent, const QString &name, const QString &caption,
                               const QString &hint);

} // namespace korva::framework
