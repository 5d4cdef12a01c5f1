/*
 * Throws exceptions through guarded, reportError and connectGuarded and checks where each one ends
 * up. A platform::abort vanishes, while other errors go to the function installed with
 * setErrorHandler or, when there is none, to an error box. ScriptedMessages stands in for the
 * boxes, so their number and text can be read back. The installed handler outlives a single test,
 * so each test holds a HandlerScope that clears it again.
 */
#include "platform/ui/guard.h"
#include "platform/core/abort.h"
#include "platform/ui/error_handler.h"
#include "platform/ui/testing/scripted_messages.h"
#include "qt_app.h"

#include <gtest/gtest.h>
#include <QPushButton>
#include <stdexcept>

using namespace platform::ui;

namespace {
// Clearing in the destructor also covers a test that a failed ASSERT leaves early. Without it a
// handler that captures test locals by reference would stay installed after they are gone.
struct HandlerScope {
    ~HandlerScope() { setErrorHandler({}); }
};
struct Recorded {
    QObject* sender = nullptr;
    std::string message;
    int calls = 0;
};
}  // namespace

TEST(Guard, AbortIsSilentOtherErrorsReachTheInstalledHandlerWithTheirSender) {
    testApp();
    HandlerScope scope;
    ScriptedMessages messages;
    Recorded seen;
    setErrorHandler([&](QObject* sender, const std::exception& e) {
        seen.sender = sender;
        seen.message = e.what();
        ++seen.calls;
    });
    QObject sender;
    bool ranToEnd = false;

    EXPECT_FALSE(guarded(&sender, [] { platform::abort(); }));
    EXPECT_EQ(seen.calls, 0);

    EXPECT_FALSE(guarded(&sender, [] { throw std::runtime_error("Romaneio Inválido"); }));
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.sender, &sender);
    EXPECT_EQ(seen.message, "Romaneio Inválido");

    // An int is not a std::exception, so the handler receives a substitute whose what() is
    // unknownErrorText().
    EXPECT_FALSE(guarded(&sender, [] { throw 42; }));
    EXPECT_EQ(seen.calls, 2);
    EXPECT_EQ(seen.message, unknownErrorText().toStdString());

    EXPECT_TRUE(guarded(&sender, [&] { ranToEnd = true; }));
    EXPECT_TRUE(ranToEnd);
    EXPECT_EQ(messages.count(), 0) << "an installed handler replaces the plain box";
}

TEST(Guard, WithoutHandlerAnErrorShowsAPlainErrorBox) {
    testApp();
    HandlerScope scope;
    ScriptedMessages messages;
    // A handler left over from another test would take the error, and the box expected below would
    // never appear.
    ASSERT_FALSE(hasErrorHandler());
    guarded(nullptr, [] { throw std::runtime_error("Falha ao abrir a consulta"); });
    guarded(nullptr, [] { platform::abort(); });
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().kind, MessageKind::Error);
    EXPECT_EQ(messages.last().text, "Falha ao abrir a consulta");
    EXPECT_EQ(messages.last().buttons, MessageButtons(MessageButton::Ok));
}

TEST(Guard, AnErrorInsideTheHandlerFallsBackToThePlainBoxAndAnAbortThereIsDropped) {
    testApp();
    HandlerScope scope;
    ScriptedMessages messages;
    setErrorHandler([](QObject*, const std::exception&) { throw std::runtime_error("tradução falhou"); });
    // The box carries the handler's own error, not "original", which is the one being reported.
    EXPECT_NO_THROW(reportError(nullptr, std::runtime_error("original")));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, "tradução falhou");

    setErrorHandler([](QObject*, const std::exception&) { platform::abort(); });
    EXPECT_NO_THROW(reportError(nullptr, std::runtime_error("original")));
    // Still the one box from the first half: the abort added none.
    EXPECT_EQ(messages.count(), 1);
}

TEST(Guard, ConnectedSignalsRunGuardedSoNothingReachesTheEventLoop) {
    testApp();
    HandlerScope scope;
    Recorded seen;
    setErrorHandler([&](QObject* sender, const std::exception& e) {
        seen.sender = sender;
        seen.message = e.what();
        ++seen.calls;
    });
    QPushButton button;
    int clicks = 0;
    connectGuarded(&button, &QPushButton::clicked, &button, [&](bool) {
        // Only the second click throws, so two clicks must give exactly one handler call.
        if (++clicks == 2) throw std::runtime_error("segundo clique");
    });
    button.click();
    button.click();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.sender, &button);
    EXPECT_EQ(seen.message, "segundo clique");
}
