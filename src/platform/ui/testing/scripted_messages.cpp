/*
 * Answers message boxes from a queue by installing a service that captures this object, which
 * therefore must outlive its use. The destructor installs an empty service, not an earlier one, so
 * these objects do not nest.
 */
#include "platform/ui/testing/scripted_messages.h"

#include <stdexcept>

namespace platform::ui {

ScriptedMessages::ScriptedMessages(MessageButton defaultAnswer) : defaultAnswer_(defaultAnswer) {
    setMessageService([this](const MessageRequest& request) {
        shown_.push_back(request);
        if (answers_.empty()) return defaultAnswer_;
        const MessageButton answer = answers_.front();
        answers_.pop_front();
        return answer;
    });
}

ScriptedMessages::~ScriptedMessages() { setMessageService({}); }

const MessageRequest& ScriptedMessages::last() const {
    if (shown_.empty()) throw std::logic_error("No message box was shown");
    return shown_.back();
}

}  // namespace platform::ui
