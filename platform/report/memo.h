// Text of several lines set by the layout or by code, wrapped at words.
#pragma once

#include "platform/report/textcomponent.h"

#include <QStringList>

namespace korva::report {

class Memo : public TextComponent
{
    Q_OBJECT
public:
    explicit Memo(QObject *parent, const QString &name = {});

    QStringList lines() const { return m_lines; }
    QString text() const { return m_lines.join(u'\n'); }
    // Splits at line breaks (CR LF, LF or CR); a break at the very end opens no empty line.
    void setText(const QString &text);
    void clear() { m_lines.clear(); }

    QString currentText() const override { return text(); }
    bool multiLine() const override { return true; }

private:
    QStringList m_lines;
};

} // namespace korva::report
