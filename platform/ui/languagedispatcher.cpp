/*
 * Stores the language number, then signals it; setting the current number again emits nothing.
 */
#include "platform/ui/languagedispatcher.h"

namespace korva::ui {

LanguageDispatcher::LanguageDispatcher(QObject *parent)
    : QObject(parent)
{
}

void LanguageDispatcher::setLanguage(int language)
{
    if (language == m_language)
        return;
    m_language = language;
    emit languageChanged(language);
}

} // namespace korva::ui
