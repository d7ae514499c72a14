// A group of consecutive rows with the same value of the break field: its
// header prints before the first row, its footer after the last one (also
// for a single row), and its sums start again after the footer.
#pragma once

#include <QObject>

namespace korva::report {

class Band;

class Group : public QObject
{
    Q_OBJECT
public:
    Group(QObject *parent, const QString &name, const QString &breakField);

    QString breakField() const { return m_breakField; }
    Band *header() const { return m_header; }
    Band *footer() const { return m_footer; }

private:
    QString m_breakField;
    Band *m_header;
    Band *m_footer;
};

} // namespace korva::report
