// The shared library the host loads: its three exports and the hooks that
// run the module's start-up while it loads and tear it down as it unloads.
// Nothing thrown inside the module reaches the host: exports run through the
// guard every handler runs through, which hands errors to the module's error
// handling and contains whatever that handling throws.
#include "module/modulelifecycle.h"

#include "platform/ui/guard.h"
#include "platform/ui/moduleapplication.h"

#include <QApplication>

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

__attribute__((constructor)) void loadModule()
{
    ensureApplication();
    korva::ui::guarded(nullptr, korva::module::LibInit);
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
    korva::ui::guarded(nullptr, [handle] { korva::module::DBSync(handle); });
}

KORVA_EXPORT void Ex_F_RExpedicao(void *, unsigned char modal)
{
    korva::ui::guarded(nullptr, [modal] { korva::module::Ex_F_RExpedicao(modal != 0); });
}

KORVA_EXPORT void LibExit()
{
    korva::ui::guarded(nullptr, korva::module::LibExit);
}
