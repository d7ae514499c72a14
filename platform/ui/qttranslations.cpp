/*
 * Holds one QTranslator loaded with Qt's catalogue for the current language. link() subscribes
 * setLanguage() to the dispatcher and applies its language at once. Each change removes the old
 * translator before the next catalogue is loaded, so a failed load leaves Qt's built-in texts.
 * m_installed tells uninstall() whether there is anything to remove.
 */
#include "platform/ui/qttranslations.h"

#include "platform/ui/languagedispatcher.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QtDebug>

namespace korva::ui {

static QString catalogue(int language)
{
    switch (language) {
    case LanguageDispatcher::Spanish:
        return QStringLiteral("qtbase_es");
    case LanguageDispatcher::English:
        return QStringLiteral("qtbase_en");
    default:
        return QStringLiteral("qtbase_pt_BR");
    }
}

QtTranslations::QtTranslations(QObject *parent)
    : QObject(parent)
{
}

QtTranslations::~QtTranslations()
{
    uninstall();
}

void QtTranslations::link(LanguageDispatcher *dispatcher)
{
    // Without this a second link() would leave the former dispatcher still switching the language.
    disconnect(m_connection);
    m_dispatcher = dispatcher;
    if (!dispatcher) {
        uninstall();
        return;
    }
    m_connection = connect(dispatcher, &LanguageDispatcher::languageChanged, this,
                           &QtTranslations::setLanguage);
    setLanguage(dispatcher->language());
}

void QtTranslations::setLanguage(int language)
{
    uninstall();
    if (!QCoreApplication::instance())
        return;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!m_translator.load(catalogue(language), folder)) {
        qWarning("Traduções do Qt não encontradas: %s em %s", qPrintable(catalogue(language)),
                 qPrintable(folder));
        return;
    }
    // Stays false when the application refuses the translator, so uninstall() will not try to
    // remove it.
    m_installed = QCoreApplication::installTranslator(&m_translator);
}

void QtTranslations::uninstall()
{
    if (m_installed && QCoreApplication::instance())
        QCoreApplication::removeTranslator(&m_translator);
    m_installed = false;
}

} // namespace korva::ui
