/*
 * Turns a MessageRequest into a modal QMessageBox and the clicked button back into a
 * MessageResult. show() has createBox() build the box, runs it, and passes the clicked button's
 * standard value to resultOf(). The first two functions translate the module's icon and button
 * values into Qt's.
 */
#include "platform/ui/messageboxservice.h"

#include "platform/ui/modulewindow.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace korva::ui {

static QMessageBox::Icon boxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

static QMessageBox::StandardButton standardButton(MessageButton button)
{
    switch (button) {
    case MessageButton::Ok: return QMessageBox::Ok;
    case MessageButton::Cancel: return QMessageBox::Cancel;
    case MessageButton::Yes: return QMessageBox::Yes;
    case MessageButton::No: return QMessageBox::No;
    }
    return QMessageBox::NoButton;
}

std::unique_ptr<QMessageBox> MessageBoxService::createBox(const MessageRequest &request,
                                                          QWidget *parent)
{
    auto box = std::make_unique<QMessageBox>(parent);
    prepareModuleWindow(box.get());
    box->setIcon(boxIcon(request.icon));
    box->setWindowTitle(request.caption);
    // Messages come from errors and data; a '<' must not turn them into HTML.
    box->setTextFormat(Qt::PlainText);
    box->setText(request.text);
    // The flags carry no order, so this list fixes the order in which buttons are added. A request
    // for Yes | No (0x4 | 0x8) skips Ok and Cancel.
    for (MessageButton button : {MessageButton::Ok, MessageButton::Yes, MessageButton::No,
                                 MessageButton::Cancel}) {
        if (!request.buttons.testFlag(button))
            continue;
        QPushButton *pushButton = box->addButton(standardButton(button));
        const QString text = request.buttonText(button);
        if (!text.isEmpty())
            pushButton->setText(text);
    }
    // QMessageBox adds its own OK only when it is shown; adding it here gives it also to a box
    // that is inspected without being run.
    if (request.buttons == MessageButtons())
        box->addButton(QMessageBox::Ok);
    return box;
}

MessageResult MessageBoxService::resultOf(int standardButton)
{
    switch (standardButton) {
    case QMessageBox::Yes: return MessageResult::Yes;
    case QMessageBox::No: return MessageResult::No;
    case QMessageBox::Cancel: return MessageResult::Cancel;
    // Ok itself and every value not listed above, NoButton included, come back as Ok.
    default: return MessageResult::Ok;
    }
}

MessageResult MessageBoxService::show(const MessageRequest &request)
{
    // The active window becomes the parent, so the box stays above it; with none active the box
    // has no parent.
    std::unique_ptr<QMessageBox> box = createBox(request, QApplication::activeWindow());
    box->setWindowModality(Qt::ApplicationModal);
    box->exec();
    return resultOf(box->standardButton(box->clickedButton()));
}

} // namespace korva::ui
