#pragma once

namespace platform::ui {

// Shows the SQL-wait cursor while it lives; the previous cursor comes back on
// every path out of the scope, errors included.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    // How many wait cursors are in force now (0: the default cursor shows).
    static int depth();

private:
    bool applied_ = false;
};

}  // namespace platform::ui
