// The real message service: a modal QMessageBox.
#pragma once

#include "platform/ui/messageservice.h"

#include <memory>

class QMessageBox;
class QWidget;

namespace korva::ui {

class MessageBoxService : public MessageService
{
public:
    MessageResult show(const MessageRequest &request) override;

    // Separate from show() so the box can be inspected without running it.
    static std::unique_ptr<QMessageBox> createBox(const MessageRequest &request,
                                                  QWidget *parent = nullptr);
    static MessageResult resultOf(int standardButton);
};

} // namespace korva::ui
