// Lines: a thin box whose top or left edge is drawn.
#include "platform/report/line.h"

namespace korva::report {

Line::Line(QObject *parent, const QString &name) : Component(parent, name)
{
    setHeight(0.5);
}

} // namespace korva::report
