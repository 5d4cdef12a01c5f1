#pragma once
#include <Qt>

namespace output {

// What a key pressed in the preview's page-number box does to the viewer.
struct PreviewKeyAction {
    enum class Page { Stay, First, Prior, Next, Last, Typed };
    enum class Vertical { Keep, Top, Bottom, Scroll, Screen };
    Page page = Page::Stay;
    Vertical vertical = Vertical::Keep;
    // Vertical::Scroll: how many increments to move (negative: up).
    int verticalIncrements = 0;
    // Vertical::Screen: how many visible heights to move (negative: up).
    double verticalScreens = 0;
    // Horizontal increments to move (negative: left).
    int horizontalIncrements = 0;
    // The vertical move happens only when the page actually turned (Page Up
    // at the top of the first page stays where it is).
    bool verticalOnlyAfterTurn = false;

    bool doesNothing() const { return page == Page::Stay && vertical == Vertical::Keep && horizontalIncrements == 0; }
};

// The keyboard navigation of the preview. `verticalPosition` and
// `verticalBottom` are positions within the page in view: where the view
// stands and where the page's bottom shows (0 is its top).
//  Enter: go to the typed page.     Page Up/Down: scroll most of a screen, or
//  at the top/bottom turn to the previous/next page and show its bottom/top.
//  Ctrl+Home/End: first/last page.  Home/End: top/bottom of the page.
//  Arrows: one increment.           Other keys: nothing.
PreviewKeyAction previewKeyAction(int key, Qt::KeyboardModifiers modifiers, int verticalPosition, int verticalBottom);

// The share of the visible height a Page Up or Page Down moves within a page
// (a few lines stay in sight, to read on from).
constexpr double kPageKeyScreens = 0.9;

}  // namespace output
