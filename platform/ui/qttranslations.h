// Qt's own dialog texts (print and file dialogs, standard buttons) in the
// module's language. The translator is installed into the process's
// application only while this object lives, so a host keeps none of ours.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTranslator>

namespace korva::ui {

class LanguageDispatcher;

class QtTranslations : public QObject
{
    Q_OBJECT

public:
    explicit QtTranslations(QObject *parent = nullptr);
    ~QtTranslations() override;

    // Follows the dispatcher's language; none removes the translations.
    void link(LanguageDispatcher *dispatcher);
    void setLanguage(int language);

private:
    void uninstall();

    QTranslator m_translator;
    bool m_installed = false;
    QPointer<LanguageDispatcher> m_dispatcher;
    QMetaObject::Connection m_connection;
};

} // namespace korva::ui
