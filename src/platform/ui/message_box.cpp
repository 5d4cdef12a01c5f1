/*
 * Asks the person a question and reports which button answered it. Both showMessage forms end in
 * one request, which goes to the installed service or, when there is none, to a real QMessageBox.
 * The real box takes its captions from the active language and its buttons from a fixed table,
 * then runs through execModal, so a modal hook can drive it as well.
 */
#include "platform/ui/message_box.h"

#include "platform/i18n/language_dispatcher.h"
#include "platform/ui/modal.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <array>
#include <utility>

namespace platform::ui {

namespace {

// A function-local static, built on first use; while it is empty, showMessage shows the real box.
MessageService& installedMessageService() {
    static MessageService service;
    return service;
}

QMessageBox::Icon iconOf(MessageKind kind) {
    switch (kind) {
        case MessageKind::Warning:
            return QMessageBox::Warning;
        case MessageKind::Error:
            return QMessageBox::Critical;
        case MessageKind::Information:
            return QMessageBox::Information;
        case MessageKind::Confirmation:
            return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// The text is a pointer to a member rather than a string, so the static table stays valid when the
// language changes: the caption is read from the texts fetched for each box.
struct ButtonSpec {
    MessageButton button;
    QString i18n::StandardDialogTexts::*text;
    QMessageBox::ButtonRole role;
};

// Buttons are added in this order whatever the order of the flags in the request; their place on
// screen follows from the role and the platform's layout.
const std::array<ButtonSpec, 11>& buttonSpecs() {
    using T = i18n::StandardDialogTexts;
    static const std::array<ButtonSpec, 11> specs{{
        {MessageButton::Yes, &T::yes, QMessageBox::YesRole},
        {MessageButton::No, &T::no, QMessageBox::NoRole},
        {MessageButton::Ok, &T::ok, QMessageBox::AcceptRole},
        {MessageButton::Cancel, &T::cancel, QMessageBox::RejectRole},
        {MessageButton::Abort, &T::abort, QMessageBox::RejectRole},
        {MessageButton::Retry, &T::retry, QMessageBox::AcceptRole},
        {MessageButton::Ignore, &T::ignore, QMessageBox::AcceptRole},
        {MessageButton::All, &T::all, QMessageBox::YesRole},
        {MessageButton::NoToAll, &T::noToAll, QMessageBox::NoRole},
        {MessageButton::YesToAll, &T::yesToAll, QMessageBox::YesRole},
        {MessageButton::Help, &T::help, QMessageBox::HelpRole},
    }};
    return specs;
}

// The answer of a box closed without a button (title bar, Esc).
MessageButton closedAnswer(MessageButtons buttons) {
    // The first of these that the box offers is the answer: Yes, No and Cancel give Cancel, while
    // Yes and No give No. A box with only Retry and Ignore gives None.
    for (MessageButton b : {MessageButton::Cancel, MessageButton::No, MessageButton::Abort, MessageButton::Ok})
        if (buttons.testFlag(b)) return b;
    return MessageButton::None;
}

MessageButton showRealBox(const MessageRequest& request) {
    const auto texts = i18n::LanguageDispatcher::main().dialogTexts();
    QMessageBox box;
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setIcon(iconOf(request.kind));
    box.setWindowTitle(request.title.isEmpty() ? kindCaption(request.kind) : request.title);
    box.setText(request.text);
    // An empty set of buttons is shown as a single OK, and closedAnswer below works on that same
    // set.
    const MessageButtons buttons = request.buttons ? request.buttons : MessageButtons(MessageButton::Ok);
    // Pairs each widget with its answer. The box owns the widgets, so the pointers hold for as
    // long as it lives.
    std::vector<std::pair<QAbstractButton*, MessageButton>> added;
    for (const auto& spec : buttonSpecs()) {
        if (!buttons.testFlag(spec.button)) continue;
        added.emplace_back(box.addButton(texts.*(spec.text), spec.role), spec.button);
    }
    // The result code is not used: the answer comes from the clicked button, which is null when a
    // hook merely rejects the dialog.
    execModal(box);
    for (const auto& [widget, button] : added)
        if (box.clickedButton() == widget) return button;
    return closedAnswer(buttons);
}

}  // namespace

QString kindCaption(MessageKind kind) {
    const auto texts = i18n::LanguageDispatcher::main().dialogTexts();
    switch (kind) {
        case MessageKind::Warning:
            return texts.warning;
        case MessageKind::Error:
            return texts.error;
        case MessageKind::Information:
            return texts.information;
        case MessageKind::Confirmation:
            return texts.confirm;
    }
    // Reached only by a value outside the enumeration.
    return {};
}

void setMessageService(MessageService service) { installedMessageService() = std::move(service); }

MessageButton showMessage(const MessageRequest& request) {
    // Works on a copy, so a service that replaces itself during the call does not destroy the
    // function being run.
    if (const MessageService service = installedMessageService()) return service(request);
    return showRealBox(request);
}

MessageButton showMessage(MessageKind kind, const QString& text, MessageButtons buttons, const QString& title) {
    return showMessage(MessageRequest{kind, text, buttons, title});
}

}  // namespace platform::ui
