// A message service for tests: records every request and answers from a
// queue, or with Ok (or Yes) once the queue is empty.
#pragma once

#include "platform/ui/messageservice.h"

#include <QList>
#include <QQueue>

namespace korva::test {

class RecordingMessageService : public ui::MessageService
{
public:
    ui::MessageResult show(const ui::MessageRequest &request) override;

    void queueAnswer(ui::MessageResult answer) { m_answers.enqueue(answer); }
    const QList<ui::MessageRequest> &requests() const { return m_requests; }
    void clear();

private:
    QList<ui::MessageRequest> m_requests;
    QQueue<ui::MessageResult> m_answers;
};

} // namespace korva::test
