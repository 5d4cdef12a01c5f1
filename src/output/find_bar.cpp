/*
 * Runs the preview's text search. Keys and buttons all lead to find(), which searches again only
 * when the text, the document or the page count differs from the last search, then moves current_
 * through matches_ and hands both to the viewer to mark and show. A new search leaves current_ at
 * -1, which makes nearestMatch() pick the starting point from the page in view. close() drops this
 * state, so a reopened bar searches afresh.
 */
#include "output/find_bar.h"

#include "output/report_viewer.h"
#include "platform/report/document.h"
#include "platform/ui/beep.h"
#include "platform/ui/guard.h"
#include "platform/ui/popup_menu.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace output {

namespace {
QToolButton* barButton(QWidget* parent, const QString& name, const QString& caption, const QString& hint) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    // A click leaves the focus in the text field, so typing can go on.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}
}  // namespace

FindBar::FindBar(ReportViewer& viewer, QWidget* parent) : QFrame(parent), viewer_(viewer) {
    setObjectName(QStringLiteral("BarraLocalizar"));
    setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 2, 6, 2);
    auto* caption = new QLabel(QStringLiteral("Localizar:"), this);
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("edtLocalizar"));
    edit_->setClearButtonEnabled(true);
    edit_->setMinimumWidth(220);
    caption->setBuddy(edit_);
    previous_ = barButton(this, QStringLiteral("B_Anterior"), QStringLiteral("Anterior"),
                          QStringLiteral("Ocorrência anterior (Shift+F3)"));
    next_ = barButton(this, QStringLiteral("B_Proximo"), QStringLiteral("Próximo"),
                      QStringLiteral("Próxima ocorrência (F3)"));
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("L_Localizar"));
    auto* shut = barButton(this, QStringLiteral("B_FecharLocalizar"), QStringLiteral("✕"),
                           QStringLiteral("Fechar a busca (Esc)"));
    row->addWidget(caption);
    row->addWidget(edit_);
    row->addWidget(previous_);
    row->addWidget(next_);
    row->addWidget(status_, 1);
    row->addWidget(shut);

    // The bar's keys, found before the window's: Esc closes the bar, not the preview.
    namespace ui = platform::ui;
    QMenu* keys = ui::createPopupMenu(this, QStringLiteral("PopupMenuLocalizar"));
    QAction* onward = ui::addMenuItem(keys, QStringLiteral("LocalizarProximo"), QStringLiteral("Próximo"),
                                      QKeySequence(Qt::Key_Return));
    QAction* back = ui::addMenuItem(keys, QStringLiteral("LocalizarAnterior"), QStringLiteral("Anterior"),
                                    QKeySequence(Qt::SHIFT | Qt::Key_Return));
    QAction* leave = ui::addMenuItem(keys, QStringLiteral("FecharLocalizar"), QStringLiteral("Fechar"),
                                     QKeySequence(Qt::Key_Escape));
    ui::attachPopupMenu(this, keys);

    ui::connectGuarded(onward, &QAction::triggered, this, [this](bool) { find(1); });
    ui::connectGuarded(back, &QAction::triggered, this, [this](bool) { find(-1); });
    ui::connectGuarded(leave, &QAction::triggered, this, [this](bool) { close(); });
    ui::connectGuarded(next_, &QToolButton::clicked, this, [this](bool) { find(1); });
    ui::connectGuarded(previous_, &QToolButton::clicked, this, [this](bool) { find(-1); });
    ui::connectGuarded(shut, &QToolButton::clicked, this, [this](bool) { close(); });
    // A child hidden explicitly stays hidden when its parent is shown, so the bar appears only
    // through open().
    hide();
}

void FindBar::open() {
    show();
    edit_->setFocus(Qt::ShortcutFocusReason);
    edit_->selectAll();
}

// Replaces QWidget::close(), which is not virtual: a call through a QWidget pointer would not
// reach this cleanup.
void FindBar::close() {
    hide();
    matches_.clear();
    current_ = -1;
    // With no remembered text, the next non-empty one counts as changed and is searched.
    searched_.clear();
    status_->clear();
    viewer_.setHighlights({}, -1);
    emit closed();
}

void FindBar::search() {
    viewer_.finishGeneration();  // every page, before counting the matches
    matches_ = viewer_.document() ? platform::report::findText(*viewer_.document(), edit_->text())
                                  : std::vector<platform::report::TextMatch>{};
    searched_ = edit_->text();
    // Kept only to compare addresses; it is never dereferenced and owns nothing.
    searchedDocument_ = viewer_.document();
    // Taken after the layout has finished, so the pages it added do not look like a change at the
    // next find().
    searchedPages_ = viewer_.pageCount();
    current_ = -1;
}

// Relies on matches_ being in page order and not empty. The viewer counts pages from 1, the
// matches from 0. With matches on pages 0, 2, 2 and 5 and page 3 in view, forward gives index 3
// and back gives index 2. When nothing lies that way, it wraps to the first or last match. A match
// on the page in view counts in both directions.
int FindBar::nearestMatch(int direction) const {
    const int page = std::max(viewer_.absolutePageNo() - 1, 0);
    if (direction > 0) {
        for (std::size_t i = 0; i < matches_.size(); ++i)
            if (matches_[i].page >= page) return int(i);
        return 0;
    }
    // Testing before the decrement lets the unsigned index reach 0 and stop there without
    // wrapping.
    for (std::size_t i = matches_.size(); i-- > 0;)
        if (matches_[i].page <= page) return int(i);
    return int(matches_.size()) - 1;
}

void FindBar::find(int direction) {
    if (!isVisible()) open();
    if (edit_->text().isEmpty()) return;
    if (edit_->text() != searched_ || viewer_.document() != searchedDocument_ || viewer_.pageCount() != searchedPages_)
        search();
    if (matches_.empty()) {
        status_->setText(QStringLiteral("Não encontrado"));
        // Takes away the marks a previous search left on the pages.
        viewer_.setHighlights({}, -1);
        platform::ui::beep();
        return;
    }
    const int count = int(matches_.size());
    // Adding count keeps the left side from going negative, since % would then give a negative
    // index. Of 5 matches, back from 0 gives (0 - 1 + 5) % 5 = 4, and onward from 4 gives (4 + 1 +
    // 5) % 5 = 0.
    current_ = current_ < 0 ? nearestMatch(direction) : (current_ + direction + count) % count;
    viewer_.setHighlights(matches_, current_);
    viewer_.showMatch(matches_[std::size_t(current_)]);
    status_->setText(QStringLiteral("%1 de %2").arg(current_ + 1).arg(count));
}

}  // namespace output
