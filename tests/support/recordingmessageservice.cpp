/*
 * Stands in for the user when the code under test shows a message: it notes the request and
 * replies at once, without a window.
 */
#include "recordingmessageservice.h"

namespace korva::test {

using ui::MessageButton;
using ui::MessageResult;

MessageResult RecordingMessageService::show(const ui::MessageRequest &request)
{
    m_requests.append(request);
    // A queued answer is returned as it is, even if the request offers no such button.
    if (!m_answers.isEmpty())
        return m_answers.dequeue();
    if (request.buttons.testFlag(MessageButton::Ok) || !request.buttons)
        return MessageResult::Ok;
    if (request.buttons.testFlag(MessageButton::Yes))
        return MessageResult::Yes;
    return request.buttons.testFlag(MessageButton::No) ? MessageResult::No : MessageResult::Cancel;
}

void RecordingMessageService::clear()
{
    m_requests.clear();
    m_answers.clear();
}

} // namespace korva::test
