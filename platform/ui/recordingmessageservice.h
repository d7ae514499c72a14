// A message service for tests: records every request and answers from a
// queue, or with Ok (or Yes) once the queue is empty.
#pragma once

#include "platform/ui/messageservice.h"

#include <QList>
#include <QQueue>

namespace korva::ui {

class RecordingMessageService : public MessageService
{
public:
    MessageResult show(const MessageRequest &request) override;

    void queueAnswer(MessageResult answer) { m_answers.enqueue(answer); }
    const QList<MessageRequest> &requests() const { return m_requests; }
    void clear();

private:
    QList<MessageRequest> m_requests;
    QQueue<MessageResult> m_answers;
};

} // namespace korva::ui
