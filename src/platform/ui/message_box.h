#pragma once
#include <QFlags>
#include <QString>
#include <functional>

namespace platform::ui {

enum class MessageKind { Warning, Error, Information, Confirmation };

enum class MessageButton : unsigned {
    None = 0,
    Ok = 1u << 0,
    Cancel = 1u << 1,
    Yes = 1u << 2,
    No = 1u << 3,
    Abort = 1u << 4,
    Retry = 1u << 5,
    Ignore = 1u << 6,
    All = 1u << 7,
    NoToAll = 1u << 8,
    YesToAll = 1u << 9,
    Help = 1u << 10,
};
Q_DECLARE_FLAGS(MessageButtons, MessageButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(MessageButtons)

// What a message box is asked to show.
struct MessageRequest {
    MessageKind kind = MessageKind::Information;
    QString text;
    MessageButtons buttons = MessageButton::Ok;
    QString title;  // empty: the caption of the kind in the active language
};

// Shows a modal message box and returns the button that closed it.
MessageButton showMessage(MessageKind kind, const QString& text, MessageButtons buttons = MessageButton::Ok,
                          const QString& title = {});
MessageButton showMessage(const MessageRequest& request);

// The service behind showMessage. Tests install a scripted one (see
// testing/scripted_messages.h); an empty function puts back the real one,
// which shows a QMessageBox through the modal seam (modal.h).
using MessageService = std::function<MessageButton(const MessageRequest&)>;
void setMessageService(MessageService service);

// The caption of a kind in the active language ("Warning" / "Advertencia" ...).
QString kindCaption(MessageKind kind);

}  // namespace platform::ui
