#pragma once
#include "platform/ui/message_box.h"

#include <deque>
#include <vector>

namespace platform::ui {

// Stands in for the message-box service while it lives: records every
// message shown and answers it with the next queued answer, or with the
// default answer when none is queued. Puts the real service back at the end.
class ScriptedMessages {
public:
    explicit ScriptedMessages(MessageButton defaultAnswer = MessageButton::Ok);
    ~ScriptedMessages();
    ScriptedMessages(const ScriptedMessages&) = delete;
    ScriptedMessages& operator=(const ScriptedMessages&) = delete;

    void answerNext(MessageButton answer) { answers_.push_back(answer); }

    const std::vector<MessageRequest>& shown() const { return shown_; }
    int count() const { return int(shown_.size()); }
    const MessageRequest& last() const;  // throws when nothing was shown
    void clear() { shown_.clear(); }

private:
    MessageButton defaultAnswer_;
    std::deque<MessageButton> answers_;
    std::vector<MessageRequest> shown_;
};

}  // namespace platform::ui
