// The hooks that start the module while the library loads and tear it down as
// it unloads. The start-up creates windows whose texts are the library's own
// static initialisers, so this file is linked last: its entry runs after
// every other one of the library.
#include "module/modulelifecycle.h"
#include "services/servicebindings.h"

#include "platform/ui/guard.h"
#include "platform/ui/moduleapplication.h"

#include <QApplication>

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

// The web-service bindings are in the registries before the module starts.
__attribute__((constructor)) void loadModule()
{
    ensureApplication();
    korva::ui::guarded(nullptr, korva::services::loadServiceBindings);
    korva::ui::guarded(nullptr, korva::module::LibInit);
}

__attribute__((destructor)) void unloadModule()
{
    korva::services::unloadServiceBindings();
    korva::ui::ModuleApplication::destroy();
    delete ownApplication;
    ownApplication = nullptr;
}

} // namespace
