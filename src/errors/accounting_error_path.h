#pragma once

// What the error handler does with an error that carries the database's
// accounting mark: it has the database record the inconsistencies of the
// failed accounting, lists them in the accounting-inconsistency window
// (shown modally only when there are some) and, in every case, releases the
// window and has the database clear them.
//
// A failure to record stops here, before any window. A failure of the window
// (creating, reading, showing) still runs the clean-up, and then reaches the
// caller; when the clean-up fails too, the window's error is the one that
// reaches the caller. A failure of the clean-up alone reaches the caller.
namespace errors {

void showAccountingInconsistencies();

}  // namespace errors
