/*
 * Keeps the module's single application object, which holds its windows, its language links and
 * the last stop for exceptions from handlers. instance() builds it on demand; destroy() deletes
 * it, and its destructor deletes the adopted windows still alive. handleException() drops an
 * Abort, then calls the installed handler or showException(), which reports through the message
 * service.
 */
#include "platform/ui/moduleapplication.h"

#include "platform/ui/abort.h"
#include "platform/ui/messageservice.h"
#include "platform/ui/popupescape.h"

#include <QCoreApplication>
#include <QtDebug>

#include <utility>

namespace korva::ui {

static ModuleApplication *s_instance = nullptr;

ModuleApplication *ModuleApplication::instance()
{
    if (!s_instance)
        s_instance = new ModuleApplication;
    return s_instance;
}

bool ModuleApplication::exists()
{
    return s_instance != nullptr;
}

void ModuleApplication::destroy()
{
    // The pointer is cleared before the delete starts, so exists() already answers false while the
    // windows are being destroyed.
    delete std::exchange(s_instance, nullptr);
}

ModuleApplication::~ModuleApplication()
{
    // A window's destructor may delete another window: re-check every pointer.
    while (!m_windows.isEmpty()) {
        // Taken off the list before the delete, so a destructor that changes m_windows cannot
        // upset the loop. Windows adopted as A, B, C go as C, B, A; one deleted earlier is a null
        // QPointer, and deleting null does nothing.
        QPointer<QWidget> window = m_windows.takeLast();
        delete window.data();
    }
}

ModuleApplication::ModuleApplication()
    : m_qtTranslations(new QtTranslations(this))
{
    // A child: it leaves the application's event filters with the module.
    new PopupEscape(this);
}

QString ModuleApplication::title() const
{
    return m_title.isEmpty() ? QCoreApplication::applicationName() : m_title;
}

void ModuleApplication::handleException(QObject *sender, const std::exception &error) noexcept
{
    // Tested before the handler is chosen, so an installed handler does not see an Abort either.
    if (dynamic_cast<const Abort *>(&error))
        return;
    // Reached from the guard: letting anything out would cross the event loop.
    try {
        if (m_exceptionHandler)
            m_exceptionHandler(sender, error);
        else
            showException(error);
    } catch (const Abort &) {
    } catch (const std::exception &inner) {
        qWarning("Exceção no tratador de exceções: %s (ao tratar: %s)", inner.what(), error.what());
    } catch (...) {
        qWarning("Exceção desconhecida no tratador de exceções (ao tratar: %s)", error.what());
    }
}

void ModuleApplication::showException(const std::exception &error)
{
    showError(title(), QString::fromUtf8(error.what()));
}

void ModuleApplication::adoptWindow(QWidget *window)
{
    if (!window)
        return;
    // Keeps a window adopted twice from appearing twice in windows().
    for (const QPointer<QWidget> &known : std::as_const(m_windows)) {
        if (known == window)
            return;
    }
    m_windows.append(window);
}

QList<QWidget *> ModuleApplication::windows() const
{
    QList<QWidget *> alive;
    for (const QPointer<QWidget> &window : m_windows) {
        if (window)
            alive.append(window.data());
    }
    return alive;
}

void ModuleApplication::setLanguageDispatcher(LanguageDispatcher *dispatcher)
{
    m_languageDispatcher = dispatcher;
    m_qtTranslations->link(dispatcher);
}

QString ModuleApplication::localizedText(const QString &key, const QString &builtIn) const
{
    return m_localizer ? m_localizer->text(key, builtIn) : builtIn;
}

} // namespace korva::ui
