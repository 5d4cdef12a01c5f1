/*
 * Collects errors reaching the application handler, noting the wait-cursor depth as each arrives.
 */
#include "forms_database.h"

#include "platform/ui/wait_cursor.h"

RecordedErrors::RecordedErrors() {
    platform::ui::setErrorHandler([this](QObject*, const std::exception& e) {
        messages.push_back(e.what());
        waitCursorDepth.push_back(platform::ui::WaitCursor::depth());
    });
}
