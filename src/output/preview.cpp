/*
 * Builds the report preview window and ties its controls to the report viewer. Execute() lends the
 * report to the viewer and runs the window modally; FormShow() then puts the focus in the
 * page-number box, whose enter handler generates the report once per showing. Buttons, menu items
 * and keys drive the viewer, and its signals come back to update the page box, the status text and
 * the thumbnails. Zoom changes pass through the zoom list, whose change handler sets the viewer's
 * zoom.
 */
#include "output/preview.h"

#include "forms/numedit/num_edit.h"
#include "output/find_bar.h"
#include "output/page_thumbnails.h"
#include "output/preview_keys.h"
#include "output/report_viewer.h"
#include "output/zoom.h"
#include "platform/ui/fonts.h"
#include "platform/ui/guard.h"
#include "platform/ui/modal.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/tool_icons.h"
#include "platform/ui/tool_strip.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

// A QPointer turns null by itself when the window is deleted.
QPointer<TF_Preview> F_Preview;

namespace {

using platform::ui::connectGuarded;

constexpr int kPageButtonSize = 25;
constexpr int kPageButtons = 4;
constexpr int kDesignedPageBoxWidth = 34;
// What the panel needs beyond its buttons and box: 155 - 4 * 25 - 34 = 21 pixels. fitPageBox()
// adds it back when the box widens.
constexpr int kPaginationSpare = 155 - kPageButtons * kPageButtonSize - kDesignedPageBoxWidth;  // at the designed width
// Only the smallest number the box is measured for, not a limit on the page count.
constexpr int kLeastPageNumberShown = 99999;

QLabel* titleLabel(QWidget* parent, const QString& name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, platform::ui::navy());
    label->setPalette(palette);
    label->setAlignment(Qt::AlignHCenter);
    return label;
}

// The size is fixed here, but fitPageBox() later overrides the width of Panel2.
QFrame* loweredPanel(QWidget* parent, const QString& name, QSize size) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setFixedSize(size);
    return panel;
}

QToolButton* pageButton(QWidget* parent, const QString& name, const QString& hint, platform::ui::PageArrow arrow) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setIcon(platform::ui::pageArrowIcon(arrow));
    button->setAutoRaise(true);
    // A click must not take the keyboard from the page box, since NumEdit1KeyDown() handles the
    // navigation keys there.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(kPageButtonSize, kPageButtonSize);
    return button;
}

QToolButton* bigToolButton(QWidget* parent, const QString& name, const QString& caption, const QString& hint,
                           const QIcon& icon) {
    QToolButton* button = platform::ui::makeToolButton(parent, name, caption, hint);
    button->setFixedSize(65, 50);
    button->setIcon(icon);
    button->setIconSize(QSize(24, 24));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    return button;
}

}  // namespace

TF_Preview::TF_Preview(QWidget* parent) : platform::ui::Form(parent) {
    setObjectName(QStringLiteral("F_Preview"));
    setWindowTitle(QStringLiteral("Visualização"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    setScreenCentred(true);
    resize(979, 692);
    setWindowState(Qt::WindowMaximized);

    // Comes first because the layout and the tab order below use its widgets. Its handlers reach
    // ppViewer1 only when they run, so the viewer can be created afterwards.
    buildToolBar();

    // Must exist before the find bar and the thumbnails, which both take a reference to it.
    ppViewer1 = new output::ReportViewer(this);
    BarraLocalizar = new output::FindBar(*ppViewer1, this);
    Miniaturas = new output::PageThumbnails(*ppViewer1, this);
    // Hidden explicitly, so that showing the window does not show it too; this matches the
    // unchecked state in which B_Miniaturas starts.
    Miniaturas->hide();
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(15);
    auto* statusRow = new QHBoxLayout(Panel1);
    statusRow->setContentsMargins(4, 0, 4, 0);
    L_Status = new QLabel(QStringLiteral("..."), Panel1);
    L_Status->setObjectName(QStringLiteral("L_Status"));
    QFont bold = L_Status->font();
    bold.setBold(true);
    L_Status->setFont(bold);
    statusRow->addWidget(L_Status, 1);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(ToolBar1);
    column->addWidget(BarraLocalizar);
    auto* pages = new QHBoxLayout;
    pages->setSpacing(0);
    pages->addWidget(Miniaturas);
    // The viewer takes all the width the thumbnails leave; while they are hidden it has the whole
    // row.
    pages->addWidget(ppViewer1, 1);
    column->addLayout(pages, 1);
    column->addWidget(Panel1);

    buildPopupMenu();

    // A hidden panel is not refreshed; showThumbnails() brings it up to date when it appears.
    connectGuarded(ppViewer1, &output::ReportViewer::pageChanged, this, [this] {
        ppViewer1PageChange(ppViewer1);
        if (Miniaturas->isVisible()) Miniaturas->refresh();
    });
    // Refreshing here as well lets the thumbnails pick up newly laid out pages, or a completed
    // document, while the page in view stays the same.
    connectGuarded(ppViewer1, &output::ReportViewer::statusChanged, this, [this] {
        ppViewer1StatusChange(ppViewer1);
        if (Miniaturas->isVisible()) Miniaturas->refresh();
    });
    // Closing the find bar hands the keyboard back to the page box, where the navigation keys
    // work.
    connect(BarraLocalizar, &output::FindBar::closed, this, [this] { NumEdit1->setFocus(Qt::OtherFocusReason); });
    connectGuarded(ppViewer1, &output::ReportViewer::zoomStepRequested, this, [this](int steps) { zoomStep(steps); });
    setTabOrder(NumEdit1, AdrockComboBox1);
}

TF_Preview::~TF_Preview() = default;

// Creates and fills the controls first and connects them at the end, so that setting their initial
// values runs none of the handlers below.
void TF_Preview::buildToolBar() {
    ToolBar1 = new QFrame(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(55);
    ToolBar1->setFrameShape(QFrame::NoFrame);
    auto* column = new QVBoxLayout(ToolBar1);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* rowHolder = new QWidget(ToolBar1);
    auto* row = new QHBoxLayout(rowHolder);
    row->setContentsMargins(2, 2, 2, 0);
    row->setSpacing(2);
    column->addWidget(rowHolder, 1);
    auto* edge = new QFrame(ToolBar1);  // the bar's bottom edge
    edge->setFrameShape(QFrame::HLine);
    edge->setFrameShadow(QFrame::Sunken);
    column->addWidget(edge);

    B_Sair = bigToolButton(rowHolder, QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                           QStringLiteral("Fechar a janela"), platform::ui::themeIcon(QStringLiteral("B_Sair")));
    B_Imprime =
        bigToolButton(rowHolder, QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                      QStringLiteral("Imprimir o relatório"), platform::ui::themeIcon(QStringLiteral("B_Imprime")));
    ToolButton7 = new QFrame(rowHolder);
    ToolButton7->setObjectName(QStringLiteral("ToolButton7"));
    ToolButton7->setFrameShape(QFrame::VLine);
    ToolButton7->setFrameShadow(QFrame::Sunken);
    ToolButton7->setFixedSize(8, 44);

    Panel4 = new QFrame(rowHolder);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    // Much wider than its two panels (155 + 4 + 138 = 297 pixels as designed), so Panel2 can widen
    // without moving the buttons to the right of it.
    Panel4->setFixedSize(543, 50);
    auto* panels = new QHBoxLayout(Panel4);
    panels->setContentsMargins(0, 0, 0, 0);
    panels->setSpacing(4);

    Panel2 = loweredPanel(Panel4, QStringLiteral("Panel2"), QSize(155, 49));
    auto* pagination = new QVBoxLayout(Panel2);
    pagination->setContentsMargins(2, 1, 2, 1);
    pagination->setSpacing(0);
    Label1 = titleLabel(Panel2, QStringLiteral("Label1"), QStringLiteral("Paginação"));
    pagination->addWidget(Label1);
    auto* pageRow = new QHBoxLayout;
    pageRow->setSpacing(0);
    SpeedButton3 = pageButton(Panel2, QStringLiteral("SpeedButton3"), QStringLiteral("Primeira página"),
                              platform::ui::PageArrow::First);
    SpeedButton4 = pageButton(Panel2, QStringLiteral("SpeedButton4"), QStringLiteral("Página anterior"),
                              platform::ui::PageArrow::Prior);
    NumEdit1 = new TNumEdit(Panel2);
    NumEdit1->setObjectName(QStringLiteral("NumEdit1"));
    NumEdit1->setFixedSize(kDesignedPageBoxWidth, 24);  // widened to the page numbers by fitPageBox
    NumEdit1->setAlignment(TNumEdit::taCenter);
    NumEdit1->setDecimals(0);
    NumEdit1->setShowSeparator(true);
    QFont boxFont(QStringLiteral("MS Sans Serif"));
    boxFont.setPixelSize(13);
    boxFont.setBold(true);
    NumEdit1->setFont(boxFont);
    NumEdit1->setToolTip(QStringLiteral("Ir para a página ..."));
    NumEdit1->setValue(1);
    SpeedButton5 = pageButton(Panel2, QStringLiteral("SpeedButton5"), QStringLiteral("Próxima página"),
                              platform::ui::PageArrow::Next);
    SpeedButton6 = pageButton(Panel2, QStringLiteral("SpeedButton6"), QStringLiteral("Última página"),
                              platform::ui::PageArrow::Last);
    // The order of this list is the order on screen, from left to right.
    for (QWidget* w : std::initializer_list<QWidget*>{SpeedButton3, SpeedButton4, NumEdit1, SpeedButton5, SpeedButton6})
        pageRow->addWidget(w);
    pagination->addLayout(pageRow);
    // Needs the font, the decimals and the separator set above, because it measures the formatted
    // number. With no pages yet, it makes room for five digits.
    fitPageBox(0);

    Panel3 = loweredPanel(Panel4, QStringLiteral("Panel3"), QSize(138, 49));
    auto* zoom = new QVBoxLayout(Panel3);
    zoom->setContentsMargins(6, 1, 6, 2);
    zoom->setSpacing(1);
    Label2 = titleLabel(Panel3, QStringLiteral("Label2"), QStringLiteral("Zoom"));
    zoom->addWidget(Label2);
    AdrockComboBox1 = new QComboBox(Panel3);
    AdrockComboBox1->setObjectName(QStringLiteral("AdrockComboBox1"));
    AdrockComboBox1->setEditable(false);
    AdrockComboBox1->setFixedWidth(124);
    AdrockComboBox1->setToolTip(QStringLiteral("Zoom"));
    // Each entry is turned back into a zoom by its text, through zoomForEntry(), and not by its
    // position in the list.
    AdrockComboBox1->addItems(output::zoomEntries());
    zoom->addWidget(AdrockComboBox1);

    B_Localizar = bigToolButton(rowHolder, QStringLiteral("B_Localizar"), QStringLiteral("Localizar"),
                                QStringLiteral("Localizar um texto no relatório (Ctrl+F)"), platform::ui::findIcon());
    B_Miniaturas = bigToolButton(rowHolder, QStringLiteral("B_Miniaturas"), QStringLiteral("Miniaturas"),
                                 QStringLiteral("Mostrar as páginas em miniatura (F9)"),
                                 platform::ui::pageArrowIcon(platform::ui::PageArrow::First));
    B_Miniaturas->setCheckable(true);
    // Overrides the 65 pixels that bigToolButton() gives.
    B_Miniaturas->setFixedWidth(75);

    panels->addWidget(Panel2);
    panels->addWidget(Panel3);
    panels->addStretch(1);

    row->addWidget(B_Sair);
    row->addWidget(B_Imprime);
    row->addWidget(ToolButton7);
    row->addWidget(Panel4);
    row->addWidget(B_Localizar);
    row->addWidget(B_Miniaturas);
    row->addStretch(1);

    connectGuarded(B_Sair, &QToolButton::clicked, this, [this](bool) { B_SairClick(B_Sair); });
    connectGuarded(B_Imprime, &QToolButton::clicked, this, [this](bool) { B_ImprimeClick(B_Imprime); });
    connectGuarded(B_Localizar, &QToolButton::clicked, this, [this](bool) { BarraLocalizar->open(); });
    // Uses toggled and not clicked, so that toggle() from the F9 menu item and setChecked() in
    // showThumbnails() arrive here as well.
    connectGuarded(B_Miniaturas, &QToolButton::toggled, this, [this](bool shown) { showThumbnails(shown); });
    connectGuarded(SpeedButton3, &QToolButton::clicked, this, [this](bool) { SpeedButton3Click(SpeedButton3); });
    connectGuarded(SpeedButton4, &QToolButton::clicked, this, [this](bool) { SpeedButton4Click(SpeedButton4); });
    connectGuarded(SpeedButton5, &QToolButton::clicked, this, [this](bool) { SpeedButton5Click(SpeedButton5); });
    connectGuarded(SpeedButton6, &QToolButton::clicked, this, [this](bool) { SpeedButton6Click(SpeedButton6); });
    // Must stay after addItems(): filling an empty list moves its index from -1 to 0, and the
    // handler would then run while ppViewer1 is still null.
    connectGuarded(AdrockComboBox1, &QComboBox::currentIndexChanged, this,
                   [this](int) { AdrockComboBox1Change(AdrockComboBox1); });
    NumEdit1->OnEnter = [this](QObject* sender) { NumEdit1Enter(sender); };
    NumEdit1->OnExit = [this](QObject* sender) { NumEdit1Exit(sender); };
    // The key arrives by reference, but NumEdit1KeyDown() only reads it and leaves it unchanged.
    NumEdit1->OnKeyDown = [this](QObject* sender, int& key, Qt::KeyboardModifiers shift) {
        NumEdit1KeyDown(sender, key, shift);
    };
}

// Creates the items with their shortcuts, attaches the menu to the window and then connects the
// items. Where a toolbar button does the same job, the item either presses that button or makes
// the same call, so both ways behave alike.
void TF_Preview::buildPopupMenu() {
    namespace ui = platform::ui;
    PopupMenu1 = ui::createPopupMenu(this, QStringLiteral("PopupMenu1"));
    Imprime1 = ui::addMenuItem(PopupMenu1, QStringLiteral("Imprime1"), QStringLiteral("Imprime"),
                               QKeySequence(Qt::CTRL | Qt::Key_P));
    N1 = ui::addMenuSeparator(PopupMenu1, QStringLiteral("N1"));
    Irparapgina1 = ui::addMenuItem(PopupMenu1, QStringLiteral("Irparapgina1"), QStringLiteral("Ir para página ..."),
                                   QKeySequence(Qt::CTRL | Qt::Key_G));
    Zoom1 = ui::addMenuItem(PopupMenu1, QStringLiteral("Zoom1"), QStringLiteral("Zoom"),
                            QKeySequence(Qt::CTRL | Qt::Key_Z));
    // Zoom steps, as Ctrl+wheel, with every usual key for "+" and "-": Ctrl+=
    // and Ctrl+Shift+= where the plus needs Shift (US and ABNT keyboards),
    // and the keypad's, with or without Ctrl.
    Aproximar1 = ui::addMenuItem(PopupMenu1, QStringLiteral("Aproximar1"), QStringLiteral("Aproximar"),
                                 QKeySequence(Qt::CTRL | Qt::Key_Plus));
    Afastar1 = ui::addMenuItem(PopupMenu1, QStringLiteral("Afastar1"), QStringLiteral("Afastar"),
                               QKeySequence(Qt::CTRL | Qt::Key_Minus));
    ui::addMenuItemAliases(
        Aproximar1,
        {QKeySequence(Qt::CTRL | Qt::Key_Equal), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Equal),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Plus), QKeySequence(Qt::KeypadModifier | Qt::Key_Plus)});
    ui::addMenuItemAliases(Afastar1, {QKeySequence(Qt::KeypadModifier | Qt::Key_Minus)});
    N3 = ui::addMenuSeparator(PopupMenu1, QStringLiteral("N3"));
    Localizar1 = ui::addMenuItem(PopupMenu1, QStringLiteral("Localizar1"), QStringLiteral("Localizar..."),
                                 QKeySequence(Qt::CTRL | Qt::Key_F));
    LocalizarProximo1 = ui::addMenuItem(PopupMenu1, QStringLiteral("LocalizarProximo1"),
                                        QStringLiteral("Localizar próximo"), QKeySequence(Qt::Key_F3));
    LocalizarAnterior1 = ui::addMenuItem(PopupMenu1, QStringLiteral("LocalizarAnterior1"),
                                         QStringLiteral("Localizar anterior"), QKeySequence(Qt::SHIFT | Qt::Key_F3));
    Miniaturas1 = ui::addMenuItem(PopupMenu1, QStringLiteral("Miniaturas1"), QStringLiteral("Miniaturas"),
                                  QKeySequence(Qt::Key_F9));
    ui::addMenuSeparator(PopupMenu1, QStringLiteral("N4"));
    // Escape closes the window by way of B_Sair.
    Sair1 = ui::addMenuItem(PopupMenu1, QStringLiteral("Sair1"), QStringLiteral("Sair"), QKeySequence(Qt::Key_Escape));
    ui::attachPopupMenu(this, PopupMenu1);
    connectGuarded(Imprime1, &QAction::triggered, this, [this](bool) { Imprime1Click(Imprime1); });
    connectGuarded(Irparapgina1, &QAction::triggered, this, [this](bool) { Irparapgina1Click(Irparapgina1); });
    connectGuarded(Zoom1, &QAction::triggered, this, [this](bool) { Zoom1Click(Zoom1); });
    connectGuarded(Aproximar1, &QAction::triggered, this, [this](bool) { zoomStep(1); });
    connectGuarded(Afastar1, &QAction::triggered, this, [this](bool) { zoomStep(-1); });
    connectGuarded(Sair1, &QAction::triggered, this, [this](bool) { Sair1Click(Sair1); });
    connectGuarded(Localizar1, &QAction::triggered, this, [this](bool) { BarraLocalizar->open(); });
    connectGuarded(LocalizarProximo1, &QAction::triggered, this, [this](bool) { BarraLocalizar->find(1); });
    connectGuarded(LocalizarAnterior1, &QAction::triggered, this, [this](bool) { BarraLocalizar->find(-1); });
    // Goes through the button, so its pressed look and the panel change together.
    connectGuarded(Miniaturas1, &QAction::triggered, this, [this](bool) { B_Miniaturas->toggle(); });
}

int TF_Preview::Execute(output::PrintableReport& report) {
    ppViewer1->setReport(&report);
    // Detaches the report on every way out, an exception included, so the viewer keeps no pointer
    // to a report its caller may then destroy. The destructor uses the viewer after the modal run,
    // so the window must still exist at that point.
    struct Detach {
        output::ReportViewer* viewer;
        ~Detach() { viewer->setReport(nullptr); }
    } detach{ppViewer1};
    return platform::ui::execModal(*this);
}

void TF_Preview::FormShow() {
    // Must be cleared before the focus call at the end, or the report of a second showing would
    // not be generated.
    Executed = false;
    {
        // Unblocked, a change of index would run AdrockComboBox1Change(), which sets the zoom and
        // moves the focus to the page box too early.
        const QSignalBlocker quiet(AdrockComboBox1);
        AdrockComboBox1->setCurrentIndex(0);
    }
    // This focus change is what starts the generation, through NumEdit1Enter().
    NumEdit1->setFocus(Qt::ActiveWindowFocusReason);
}

void TF_Preview::NumEdit1Enter(QObject*) {
    // The box regains the focus many times in one showing, for example after each zoom change;
    // only the first time generates.
    if (Executed) return;
    ppViewer1->generate();
    // Set after generate(), so if that throws the flag stays false and the next entry into the box
    // tries again.
    Executed = true;
}

// Also called by NumEdit1KeyDown() for the Enter keys. Fractions are dropped, so 3.7 goes to page
// 3, and a value above the int range is held at its maximum because converting it directly would
// be undefined.
void TF_Preview::NumEdit1Exit(QObject*) {
    const long double typed = std::floor(NumEdit1->Value());
    ppViewer1->gotoPage(typed > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : int(typed));
}

// Lets previewKeyAction() decide what the key means, then carries it out in a fixed order: the
// page turn, the vertical move and the horizontal move. The vertical move comes after the turn
// because it may depend on whether the page changed and on the new page's height.
void TF_Preview::NumEdit1KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift) {
    QScrollBar* vertical = ppViewer1->verticalScrollBar();
    QScrollBar* horizontal = ppViewer1->horizontalScrollBar();
    // Positions within the page in view: its top and bottom are where pages turn.
    const output::PreviewKeyAction action =
        output::previewKeyAction(Key, Shift, ppViewer1->pageScroll(), ppViewer1->pageScrollBottom());
    // Keys without a meaning here, such as digits, leave the viewer untouched.
    if (action.doesNothing()) return;
    using Page = output::PreviewKeyAction::Page;
    using Vertical = output::PreviewKeyAction::Vertical;
    // Remembered so that a turn that went nowhere can be told from a real one.
    const int before = ppViewer1->absolutePageNo();
    switch (action.page) {
        case Page::Stay:
            break;
        case Page::First:
            ppViewer1->firstPage();
            break;
        case Page::Prior:
            ppViewer1->priorPage();
            break;
        case Page::Next:
            ppViewer1->nextPage();
            break;
        case Page::Last:
            ppViewer1->lastPage();
            break;
        case Page::Typed:
            // Enter goes to the typed page just as leaving the box does, but the focus stays in
            // it.
            NumEdit1Exit(Sender);
            break;
    }
    const bool turned = ppViewer1->absolutePageNo() != before;
    // Page Up and Page Down at a page's edge jump to the other edge only if the page really
    // turned. If priorPage() leaves the number as it was, the view does not leap to the bottom of
    // the same page.
    if (!action.verticalOnlyAfterTurn || turned) {
        switch (action.vertical) {
            case Vertical::Keep:
                break;
            case Vertical::Top:
                ppViewer1->scrollInPage(0);
                break;
            case Vertical::Bottom:
                // Read again after the turn, so it is the bottom of the page now in view.
                ppViewer1->scrollInPage(ppViewer1->pageScrollBottom());
                break;
            case Vertical::Scroll:
                // setValue() keeps the result within the scroll bar's range, so no limits are
                // checked here or in the moves below.
                vertical->setValue(vertical->value() + action.verticalIncrements * vertical->singleStep());
                break;
            case Vertical::Screen:
                // The number of screens can be fractional; int() cuts toward zero, so up and down
                // move by the same distance.
                vertical->setValue(vertical->value() + int(action.verticalScreens * vertical->pageStep()));
                break;
        }
    }
    if (action.horizontalIncrements != 0)
        horizontal->setValue(horizontal->value() + action.horizontalIncrements * horizontal->singleStep());
}

// Widens the box before the new number goes in, so that the number fits.
void TF_Preview::ppViewer1PageChange(QObject*) {
    fitPageBox(ppViewer1->pageCount());
    NumEdit1->setValue(ppViewer1->absolutePageNo());
}

// Measures the larger of the page count and 99999: a report of 12 pages gets room for 99999, one
// of 120000 pages room for 120000. The box is never narrower than designed.
void TF_Preview::fitPageBox(int pageCount) {
    // At least five digits, as the page numbers show when the box is left.
    const int width = std::max(kDesignedPageBoxWidth,
                               NumEdit1->widthFor(NumEdit1->formatted(std::max(pageCount, kLeastPageNumberShown))));
    // Runs at each page change, so it leaves the layout alone when the width is already right.
    if (width == NumEdit1->width()) return;
    NumEdit1->setFixedWidth(width);
    // The panel grows by as much as the box: 100 + 34 + 21 = 155 as designed, and 171 for a box of
    // 50.
    Panel2->setFixedWidth(kPageButtons * kPageButtonSize + width + kPaginationSpare);
}

void TF_Preview::ppViewer1StatusChange(QObject*) { L_Status->setText(ppViewer1->status()); }

// An entry that yields no zoom leaves the viewer's zoom as it is. The focus returns to the page
// box either way, so the navigation keys work again at once.
void TF_Preview::AdrockComboBox1Change(QObject*) {
    if (const auto zoom = output::zoomForEntry(AdrockComboBox1->currentText())) ppViewer1->setZoom(*zoom);
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

// Picking the entry by its text changes the list's index, which runs AdrockComboBox1Change(), and
// that sets the zoom. If the entry is already the current one, no signal comes and nothing
// changes.
void TF_Preview::zoomStep(int steps) {
    // Through the zoom list, so it always shows the zoom in use.
    AdrockComboBox1->setCurrentText(output::zoomEntryAfterStep(ppViewer1->shownPercentage(), steps));
}

// Reached from the button's toggled signal. The panel is refreshed on being shown because it
// missed the viewer's signals while hidden.
void TF_Preview::showThumbnails(bool shown) {
    Miniaturas->setVisible(shown);
    if (shown) Miniaturas->refresh();
    // setChecked() would call this method again through toggled; the test keeps the button in step
    // without a needless second round.
    if (B_Miniaturas->isChecked() != shown) B_Miniaturas->setChecked(shown);
}

// These four only move the viewer; the page box follows through the pageChanged signal.
void TF_Preview::SpeedButton3Click(QObject*) { ppViewer1->firstPage(); }
void TF_Preview::SpeedButton4Click(QObject*) { ppViewer1->priorPage(); }
void TF_Preview::SpeedButton5Click(QObject*) { ppViewer1->nextPage(); }
void TF_Preview::SpeedButton6Click(QObject*) { ppViewer1->lastPage(); }

void TF_Preview::B_ImprimeClick(QObject*) { ppViewer1->print(); }
// Closing the window ends the modal run, and Execute() then returns.
void TF_Preview::B_SairClick(QObject*) { close(); }
// click() does nothing while the button is disabled, so the menu item obeys the button's state.
void TF_Preview::Imprime1Click(QObject*) { B_Imprime->click(); }
// Only moves the focus; the typed number takes effect on Enter or when the box is left.
void TF_Preview::Irparapgina1Click(QObject*) { NumEdit1->setFocus(Qt::ShortcutFocusReason); }
void TF_Preview::Zoom1Click(QObject*) { AdrockComboBox1->setFocus(Qt::ShortcutFocusReason); }
void TF_Preview::Sair1Click(QObject*) { B_Sair->click(); }
