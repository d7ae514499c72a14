#include "platform/ui/guard.h"

#include "platform/ui/moduleapplication.h"

#include <QtDebug>

#include <stdexcept>

namespace korva::ui {

void guarded(QObject *sender, const std::function<void()> &action) noexcept
{
    try {
        try {
            action();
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

} // namespace korva::ui
