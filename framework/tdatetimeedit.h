// The module's date-time edit: a QDateTimeEdit typed as a whole date and time (see DateTypingEdit).
#pragma once

#include "framework/datetypingedit.h"

#include <QDateTimeEdit>

namespace korva::framework {

class TDateTimeEdit : public DateTypingEdit<QDateTimeEdit>
{
    Q_OBJECT
public:
    explicit TDateTimeEdit(QWidget *parent = nullptr);
};

} // namespace korva::framework
