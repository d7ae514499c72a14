// The module's own application object, distinct from the process's
// QApplication (which may belong to the host): it owns the module-wide
// windows and routes the exceptions that handlers raise.
#pragma once

#include "platform/ui/languagedispatcher.h"
#include "platform/ui/localizer.h"
#include "platform/ui/qttranslations.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <exception>
#include <functional>

namespace korva::ui {

class ModuleApplication : public QObject
{
    Q_OBJECT

public:
    using ExceptionHandler = std::function<void(QObject *sender, const std::exception &error)>;

    // Created on first use; destroy() deletes it with its windows (module unload).
    static ModuleApplication *instance();
    static bool exists();
    static void destroy();

    ~ModuleApplication() override;

    // The caption of the standard error box; QCoreApplication's name until set.
    QString title() const;
    void setTitle(const QString &title) { m_title = title; }

    ExceptionHandler exceptionHandler() const { return m_exceptionHandler; }
    void setExceptionHandler(ExceptionHandler handler) { m_exceptionHandler = std::move(handler); }

    // Drops an Abort; otherwise hands the error to the handler, or shows the
    // standard error box when none is installed. Never throws.
    void handleException(QObject *sender, const std::exception &error) noexcept;
    void showException(const std::exception &error);

    // Modeless windows live until the application object goes; they are
    // deleted last-adopted first. Windows deleted earlier are simply forgotten.
    void adoptWindow(QWidget *window);
    QList<QWidget *> windows() const;

    // Held by the data module; windows reach it here so they need not know it.
    // Qt's own dialogs follow its language while the module is loaded.
    LanguageDispatcher *languageDispatcher() const { return m_languageDispatcher; }
    void setLanguageDispatcher(LanguageDispatcher *dispatcher);

    // The grid and editor translations, held by the data module; their texts
    // replace the built-in ones while the localizer is active.
    void setLocalizer(const Localizer *localizer) { m_localizer = localizer; }
    QString localizedText(const QString &key, const QString &builtIn) const;

    // The module's short date format, for every date shown or read without one of its own.
    QString shortDateFormat() const { return m_shortDateFormat; }
    void setShortDateFormat(const QString &format) { m_shortDateFormat = format; }

private:
    ModuleApplication();

    QString m_title;
    ExceptionHandler m_exceptionHandler;
    QList<QPointer<QWidget>> m_windows;
    QPointer<LanguageDispatcher> m_languageDispatcher;
    QtTranslations *m_qtTranslations;
    const Localizer *m_localizer = nullptr;
    QString m_shortDateFormat = QStringLiteral("dd/MM/yyyy");
};

} // namespace korva::ui
