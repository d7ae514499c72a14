#include "platform/ui/guard.h"

#include "platform/ui/moduleapplication.h"

#include <QtDebug>

#include <stdexcept>
#include <utility>

namespace korva::ui {

// Handlers run on the user-interface thread only.
static ExceptionCapture *innermostCapture = nullptr;

ExceptionCapture::ExceptionCapture()
    : m_outer(innermostCapture)
{
    innermostCapture = this;
}

ExceptionCapture::~ExceptionCapture()
{
    innermostCapture = m_outer;
}

void ExceptionCapture::rethrow()
{
    if (m_first)
        std::rethrow_exception(std::exchange(m_first, nullptr));
}

// Hands the exception being handled to the module's routing.
static void routeCurrentException(QObject *sender) noexcept
{
    try {
        try {
            throw;
        } catch (const std::exception &error) {
            ModuleApplication::instance()->handleException(sender, error);
        } catch (...) {
            ModuleApplication::instance()->handleException(
                sender, std::runtime_error("Erro desconhecido"));
        }
    } catch (...) {
        // Only reachable if routing itself fails (e.g. out of memory).
        qWarning("Falha ao tratar uma exceção de um manipulador de evento");
    }
}

void guarded(QObject *sender, const std::function<void()> &action) noexcept
{
    try {
        action();
    } catch (...) {
        if (ExceptionCapture *capture = innermostCapture) {
            if (!capture->m_first)
                capture->m_first = std::current_exception();
            return;
        }
        routeCurrentException(sender);
    }
}

} // namespace korva::ui
