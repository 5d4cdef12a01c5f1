#pragma once
#include <functional>

class QDialog;

namespace platform::ui {

// Every modal display of the module goes through execModal. The real one
// shows the dialog and runs a local event loop until it is closed; a dialog
// that closes itself while it is being shown (a look-up that accepts its
// only row at once) returns at once. Tests install a hook that is called
// instead, drives the dialog and returns its result (see
// testing/scripted_modal.h).
using ModalHook = std::function<int(QDialog&)>;

void setModalHook(ModalHook hook);  // empty: the real display

// Returns the dialog's result (QDialog::Accepted, Rejected, or a done() code).
int execModal(QDialog& dialog);

}  // namespace platform::ui
