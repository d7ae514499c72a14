// A fixed caption that code may change before a band prints.
#pragma once

#include "platform/report/textcomponent.h"

namespace korva::report {

class Label : public TextComponent
{
    Q_OBJECT
public:
    explicit Label(QObject *parent, const QString &name = {}, const QString &caption = {});

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption) { m_caption = caption; }
    QString currentText() const override { return m_caption; }

private:
    QString m_caption;
};

} // namespace korva::report
