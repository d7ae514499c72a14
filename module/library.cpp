// The shared library the host loads: its three exports and the hooks that
// run the module's start-up while it loads and tear it down as it unloads.
// Nothing thrown inside the module reaches the host: exports hand errors to
// the module's error handling and return.
#include "module/modulelifecycle.h"

#include "platform/ui/moduleapplication.h"

#include <QApplication>

#include <exception>
#include <functional>

#if defined(_WIN32)
#define KORVA_EXPORT extern "C" __declspec(dllexport)
#else
#define KORVA_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace {

// A host without Qt of its own gets the module's; a Qt host keeps its own.
QApplication *ownApplication = nullptr;

void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "korva-expedicao";
    static char *argv[] = {name, nullptr};
    ownApplication = new QApplication(argc, argv);
}

void runExport(const std::function<void()> &action) noexcept
{
    try {
        action();
    } catch (const std::exception &error) {
        korva::ui::ModuleApplication::instance()->handleException(nullptr, error);
    } catch (...) {
        korva::ui::ModuleApplication::instance()->handleException(nullptr, std::runtime_error("Erro desconhecido"));
    }
}

__attribute__((constructor)) void loadModule()
{
    ensureApplication();
    runExport(korva::module::LibInit);
}

__attribute__((destructor)) void unloadModule()
{
    korva::ui::ModuleApplication::destroy();
    delete ownApplication;
    ownApplication = nullptr;
}

} // namespace

KORVA_EXPORT void DBSync(void *, KorvaDbHandle handle, void *)
{
    runExport([handle] { korva::module::DBSync(handle); });
}

KORVA_EXPORT void Ex_F_RExpedicao(void *, unsigned char modal)
{
    runExport([modal] { korva::module::Ex_F_RExpedicao(modal != 0); });
}

KORVA_EXPORT void LibExit()
{
    runExport(korva::module::LibExit);
}
