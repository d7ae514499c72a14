// Message boxes go through a replaceable service so tests read what the user
// would have seen instead of blocking on a modal box.
#pragma once

#include <QFlags>
#include <QMap>
#include <QString>

namespace korva::ui {

enum class MessageIcon { Information, Warning, Error, Question };

enum class MessageButton {
    Ok = 0x1,
    Cancel = 0x2,
    Yes = 0x4,
    No = 0x8,
};
Q_DECLARE_FLAGS(MessageButtons, MessageButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(MessageButtons)

enum class MessageResult { Ok, Cancel, Yes, No };

struct MessageRequest
{
    MessageIcon icon = MessageIcon::Information;
    QString caption;
    QString text;
    MessageButtons buttons = MessageButton::Ok;
    // Translated forms caption their own buttons ("&Sim"/"&Não"); a button
    // absent here keeps the toolkit's text.
    QMap<MessageButton, QString> buttonTexts;

    QString buttonText(MessageButton button) const { return buttonTexts.value(button); }
};

class MessageService
{
public:
    virtual ~MessageService() = default;
    virtual MessageResult show(const MessageRequest &request) = 0;
};

// The process-wide service; the modal message box unless one was installed.
MessageService &messageService();
// Does not take ownership; nullptr restores the modal message box. Returns the
// previously installed service (nullptr when it was the default).
MessageService *setMessageService(MessageService *service);

void showInformation(const QString &caption, const QString &text);
void showWarning(const QString &caption, const QString &text);
void showError(const QString &caption, const QString &text);
// Empty button texts keep the toolkit's captions.
bool askYesNo(const QString &caption, const QString &text,
              const QString &yesText = {}, const QString &noText = {});

} // namespace korva::ui
