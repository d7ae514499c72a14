/*
 * Builds message requests and sends them to the current message service. The helpers fill a
 * MessageRequest and ask messageService() for the receiver on each call, so a newly installed
 * service takes effect with the next message.
 */
#include "platform/ui/messageservice.h"

#include "platform/ui/messageboxservice.h"

#include <utility>

namespace korva::ui {

// Returns a reference to the pointer itself, so that messageService() can read it and
// setMessageService() can exchange it. Null stands for the default service.
static MessageService *&installedService()
{
    static MessageService *service = nullptr;
    return service;
}

MessageService &messageService()
{
    if (MessageService *service = installedService())
        return *service;
    // Built by the first call that finds no service installed, then reused.
    static MessageBoxService defaultService;
    return defaultService;
}

MessageService *setMessageService(MessageService *service)
{
    // Passing the returned pointer back in later restores the earlier state, also when it is
    // nullptr.
    return std::exchange(installedService(), service);
}

static MessageResult show(MessageIcon icon, const QString &caption, const QString &text,
                          MessageButtons buttons)
{
    MessageRequest request;
    request.icon = icon;
    request.caption = caption;
    request.text = text;
    request.buttons = buttons;
    return messageService().show(request);
}

void showInformation(const QString &caption, const QString &text)
{
    show(MessageIcon::Information, caption, text, MessageButton::Ok);
}

void showWarning(const QString &caption, const QString &text)
{
    show(MessageIcon::Warning, caption, text, MessageButton::Ok);
}

void showError(const QString &caption, const QString &text)
{
    show(MessageIcon::Error, caption, text, MessageButton::Ok);
}

bool askYesNo(const QString &caption, const QString &text, const QString &yesText,
              const QString &noText)
{
    MessageRequest request;
    request.icon = MessageIcon::Question;
    request.caption = caption;
    request.text = text;
    request.buttons = MessageButton::Yes | MessageButton::No;
    if (!yesText.isEmpty())
        request.buttonTexts.insert(MessageButton::Yes, yesText);
    if (!noText.isEmpty())
        request.buttonTexts.insert(MessageButton::No, noText);
    // Any result other than Yes, such as Ok or Cancel, counts as a no.
    return messageService().show(request) == MessageResult::Yes;
}

} // namespace korva::ui
