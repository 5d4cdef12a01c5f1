/*
 * Shows forms modally, once in a real event loop and once under ScriptedModal, and checks the
 * result that showModal returns. In the real loop, timers queued beforehand close the window, with
 * a late one as a safety net against a hang. Under ScriptedModal each display uses up the next
 * script. The last test checks that WaitCursor undoes its override cursor when an exception passes
 * through.
 */
#include "platform/ui/modal.h"
#include "platform/ui/form.h"
#include "platform/ui/testing/scripted_modal.h"
#include "platform/ui/wait_cursor.h"
#include "qt_app.h"

#include <gtest/gtest.h>
#include <QTimer>
#include <stdexcept>

using namespace platform::ui;

namespace {
// A window whose show handling may close it at once, as a look-up with a
// single row does.
class SelfClosingForm : public Form {
public:
    bool closeOnShow = false;
    int shows = 0;

protected:
    // Sets the result from within the show handling, before showModal has returned to its caller.
    void FormShow() override {
        ++shows;
        if (closeOnShow) setModalResult(QDialog::Accepted);
    }
};

// Ends a real modal loop that would otherwise wait for a person.
void rejectLater(QDialog& dialog, int ms) {
    // With the dialog as context object, Qt drops the timer when the dialog is destroyed first.
    // The visibility check spares one that has already closed.
    QTimer::singleShot(ms, &dialog, [&dialog] {
        if (dialog.isVisible()) dialog.reject();
    });
}
}  // namespace

TEST(Modal, RealDisplayReturnsTheResultTheWindowClosedWith) {
    testApp();
    SelfClosingForm form;
    // A zero timer fires only once events are processed, so the result is set inside showModal and
    // not before it.
    QTimer::singleShot(0, &form, [&] { form.setModalResult(QDialog::Accepted); });
    rejectLater(form, 5000);
    EXPECT_EQ(form.showModal(), QDialog::Accepted);
    EXPECT_EQ(form.shows, 1);
    EXPECT_FALSE(form.isVisible());

    QTimer::singleShot(0, &form, [&] { form.close(); });  // the title bar's close button
    rejectLater(form, 5000);
    EXPECT_EQ(form.showModal(), QDialog::Rejected);
}

TEST(Modal, AWindowThatClosesItselfWhileBeingShownReturnsAtOnce) {
    testApp();
    SelfClosingForm form;
    form.closeOnShow = true;
    bool safetyNetFired = false;
    QTimer::singleShot(5000, &form, [&] {
        safetyNetFired = true;
        form.reject();
    });
    EXPECT_EQ(form.showModal(), QDialog::Accepted);
    EXPECT_FALSE(safetyNetFired);
    EXPECT_FALSE(form.isVisible());
}

TEST(Modal, ScriptedDisplayRunsScriptsInOrderAndCancelsWhatTheyLeaveOpen) {
    testApp();
    ScriptedModal modal;
    SelfClosingForm a, b;
    a.setObjectName("F_A");
    // The first script closes a with 7. The second leaves b open, so b is cancelled.
    modal.then([](QDialog& d) { static_cast<Form&>(d).setModalResult(7); }).then([](QDialog& d) {
        EXPECT_TRUE(d.isVisible()) << "the dialog is shown before its script runs";
    });
    EXPECT_EQ(a.showModal(), 7);
    EXPECT_EQ(a.shows, 1);
    EXPECT_EQ(b.showModal(), QDialog::Rejected);
    EXPECT_FALSE(b.isVisible());
    EXPECT_EQ(a.showModal(), QDialog::Rejected) << "no script left: cancelled";
    // Lists each display, repeats included. b has no object name and appears under a class name:
    // SelfClosingForm declares no Q_OBJECT, so Qt's meta-object reports the base class.
    EXPECT_EQ(modal.shown(), (std::vector<QString>{"F_A", "platform::ui::Form", "F_A"}));
}

TEST(WaitCursor, ShowsTheWaitCursorAndRestoresItOnEveryPath) {
    testApp();
    ASSERT_EQ(WaitCursor::depth(), 0);
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // The throw leaves the block while the cursor is set, so only the destructor can bring the
    // depth back to 0.
    try {
        WaitCursor cursor;
        EXPECT_EQ(WaitCursor::depth(), 1);
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        throw std::runtime_error("falha na consulta");
    } catch (const std::runtime_error&) {}
    EXPECT_EQ(WaitCursor::depth(), 0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
