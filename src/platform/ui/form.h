#pragma once
#include <QDialog>
#include <optional>

namespace platform::ui {

// The base of the module's windows: a QDialog that can be shown modally
// (through the modal seam) or as a free window.
//  - FormShow runs, guarded, each time the window is shown by code; a
//    descendant's FormShow calls its base's first.
//  - Esc and Enter have no built-in meaning (no default button, no reject on
//    Esc): the window's pop-up menus and key preview decide.
//  - setModalResult closes a modal showing with that result; called while
//    the window is still being shown, it takes effect right after the show.
//  - Closing by the title bar counts as Cancel (QDialog::Rejected).
class Form : public QDialog {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);

    int showModal();  // execModal(*this)
    // Every showing by code centres the window over the window the person
    // works in (the active one, else its parent's), kept whole on that screen;
    // with no such window, a screen-centred window goes to the screen's centre
    // and any other where the window system puts it. Maximised windows stay.
    void setScreenCentred(bool centred) { centred_ = centred; }
    void setModalResult(int result);

    void setVisible(bool visible) override;

protected:
    virtual void FormShow() {}
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void placeForShowing();

    bool showing_ = false;
    bool centred_ = false;
    std::optional<int> pendingResult_;
};

}  // namespace platform::ui
