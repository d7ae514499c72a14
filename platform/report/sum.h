// A running total of a numeric field: every detail row of its report adds
// the row's value (NULL adds nothing). It starts again after the footer of
// its reset group has printed; without a reset group it is a grand total.
#pragma once

#include "platform/report/datatext.h"
#include "platform/report/group.h"

#include <QPointer>

namespace korva::report {



class Sum : public DataText
{
    Q_OBJECT
public:
    explicit Sum(QObject *parent, const QString &name = {}, const QString &dataField = {});

    Group *resetGroup() const { return m_resetGroup; }
    void setResetGroup(Group *group) { m_resetGroup = group; }

    double value() const { return m_value; }
    void reset() { m_value = 0; }
    void accumulate();

    QString currentText() const override;

private:
    QPointer<Group> m_resetGroup;
    double m_value = 0;
};

} // namespace korva::report
