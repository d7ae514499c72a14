// The shared library the host loads: its three exports. The hooks that start
// and end the module live in loadhook.cpp.
// Nothing thrown inside the module reaches the host: exports run through the
// guard every handler runs through, which hands errors to the module's error
// handling and contains whatever that handling throws.
#include "module/modulelifecycle.h"

#include "platform/ui/guard.h"

#if defined(_WIN32)
#define KORVA_EXPORT extern "C" __declspec(dllexport)
#else
#define KORVA_EXPORT extern "C" __attribute__((visibility("default")))
#endif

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
