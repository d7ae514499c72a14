#include "framework/modulelocale.h"

#include "platform/ui/languagedispatcher.h"
#include "platform/ui/moduleapplication.h"

namespace korva::framework {

QLocale moduleLocale()
{
    const ui::LanguageDispatcher *dispatcher = ui::ModuleApplication::instance()->languageDispatcher();
    switch (dispatcher ? dispatcher->language() : ui::LanguageDispatcher::Portuguese) {
    case ui::LanguageDispatcher::Spanish:
        return QLocale(QLocale::Spanish);
    case ui::LanguageDispatcher::English:
        return QLocale(QLocale::English, QLocale::UnitedStates);
    default: // a language without translations falls back to Portuguese, as the forms do
        return QLocale(QLocale::Portuguese, QLocale::Brazil);
    }
}

} // namespace korva::framework
