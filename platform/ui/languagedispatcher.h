// Holds the module's active language; form translators follow its changes.
#pragma once

#include <QObject>

namespace korva::ui {

class LanguageDispatcher : public QObject
{
    Q_OBJECT

public:
    static constexpr int Portuguese = 1;
    static constexpr int Spanish = 2;
    static constexpr int English = 3;

    explicit LanguageDispatcher(QObject *parent = nullptr);

    int language() const { return m_language; }
    // Any number is accepted: a translator lacking it falls back to Portuguese.
    void setLanguage(int language);

signals:
    void languageChanged(int language);

private:
    int m_language = Portuguese;
};

} // namespace korva::ui
