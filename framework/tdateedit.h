// The module's date edit: a QDateEdit typed as a whole date (see DateTypingEdit).
#pragma once

#include "framework/datetypingedit.h"

#include <QDateEdit>

namespace korva::framework {

class TDateEdit : public DateTypingEdit<QDateEdit>
{
    Q_OBJECT
public:
    explicit TDateEdit(QWidget *parent = nullptr);
};

} // namespace korva::framework
