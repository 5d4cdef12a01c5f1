// The preview window driven by keys under the offscreen platform.
#include "output/preview.h"
#include "forms/numedit/num_edit.h"
#include "output/find_bar.h"
#include "output/page_thumbnails.h"
#include "output/preview_keys.h"
#include "output/print_form5.h"
#include "output/printable_report.h"
#include "output/report_viewer.h"
#include "output/zoom.h"
#include "output_fixture.h"
#include "platform/core/abort.h"
#include "platform/report/document.h"
#include "platform/ui/error_handler.h"
#include "platform/ui/testing/scripted_modal.h"
#include "platform/ui/testing/scripted_progress.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <stdexcept>

using namespace output_test;
using platform::ui::ScriptedModal;

namespace {

// Null when no widget has the focus, so callers check it or compare it with the control they
// expect.
QWidget* focused() { return QApplication::focusWidget(); }

void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // ASSERT_NE returns from press() alone: without a focused widget the failure is recorded, the
    // key is not sent and the test carries on. Keys go to the focused widget, as they would from a
    // person, so the tests also show which control handles or passes on a shortcut.
    ASSERT_NE(focused(), nullptr);
    QTest::keyClick(focused(), Qt::Key(key), modifiers);
}

void typePage(TF_Preview& preview, int page) {
    // Selecting first makes the digits replace the number in the box; otherwise typing 3 beside a
    // 1 would make a two-digit number.
    preview.NumEdit1->selectAll();
    QTest::keyClicks(preview.NumEdit1, QString::number(page));
    QTest::keyClick(preview.NumEdit1, Qt::Key_Return);
}

// Runs the preview of a report, with `script` driving the window.
int showPreview(output::PrintableReport& report, std::function<void(TF_Preview&)> script) {
    // The script has to be queued before Execute(), which does not come back until the window
    // closes. The cast holds because the preview is the first dialog to open. The window is gone
    // when this returns, so a script copies out whatever the test checks later.
    ScriptedModal modal;
    modal.then([&](QDialog& dialog) { script(static_cast<TF_Preview&>(dialog)); });
    TF_Preview preview;
    return preview.Execute(report);
}

// A viewer of its own, with the first page of `report` laid out and no more.
void startViewer(output::ReportViewer& viewer, output::PrintableReport& report) {
    viewer.resize(979, 600);
    // The report goes in before generate(). No events are run here, so a caller sees the viewer
    // exactly as it stands after the first page, with the rest of a long report still waiting.
    viewer.setReport(&report);
    viewer.generate();
}

// A pipeline whose rows run out in a failure after `goodRows` rows.
class FailingPipeline : public platform::report::MemoryPipeline {
public:
    explicit FailingPipeline(int goodRows)
            : MemoryPipeline({QStringLiteral("LOTE"), QStringLiteral("ITEM"), QStringLiteral("PESO")}),
              good_(goodRows) {
        // Fifty rows more than are delivered, so the pipeline ends in the exception and not by
        // running out of data.
        for (int i = 0; i < goodRows + 50; ++i)
            addRow({QVariant(qint64(1 + i / 10)), QVariant(QStringLiteral("Caixa %1").arg(i + 1)), QVariant(1.0)});
    }
    bool first() override {
        // Starting over resets the count, so a second pass over the rows fails at the same place
        // as the first.
        read_ = 0;
        return MemoryPipeline::first();
    }
    bool next() override {
        // first() delivers row 1 without counting. With goodRows at 400, calls 1 to 399 move on to
        // rows 2 to 400 and the 400th call throws, so exactly 400 rows are delivered.
        if (++read_ >= good_) throw std::runtime_error("conexão perdida durante o relatório");
        return MemoryPipeline::next();
    }

private:
    int good_;
    int read_ = 0;
};

class PreviewTest : public ::testing::Test {
protected:
    // Runs before the test body, so the application object exists when the body builds its first
    // widget.
    void SetUp() override { app(); }
};

}  // namespace

TEST_F(PreviewTest, OpensOnTheFirstPageAtPageWidthAndGeneratesOnce) {
    SampleReport sample(200);
    int generations = 0;
    // beforePrint runs when the report is generated, so counting its calls tells whether the pages
    // were laid out more than once.
    sample.layout.beforePrint = [&](platform::report::Report&) { ++generations; };
    showPreview(sample.report, [&](TF_Preview& preview) {
        EXPECT_EQ(preview.windowTitle(), QStringLiteral("Visualização"));
        EXPECT_TRUE(preview.windowState() & Qt::WindowMaximized);
        EXPECT_TRUE(preview.Executed);
        EXPECT_EQ(focused(), preview.NumEdit1) << "the page box has the focus";
        EXPECT_EQ(preview.ppViewer1->absolutePageNo(), 1);
        EXPECT_EQ(preview.NumEdit1->Value(), 1);
        EXPECT_EQ(preview.AdrockComboBox1->currentIndex(), 0);
        EXPECT_EQ(preview.AdrockComboBox1->count(), 9);
        EXPECT_EQ(preview.ppViewer1->zoom().mode, output::ZoomMode::PageWidth);
        // Page width means the view less one strip of background on either side, so the expected
        // width follows the window's size.
        EXPECT_EQ(preview.ppViewer1->pageSize().width(),
                  preview.ppViewer1->viewport()->width() - 2 * output::ReportViewer::kPageSpace);
        EXPECT_NE(preview.L_Status->text(), QStringLiteral("..."));
        // Leaving and entering the box again does not generate again.
        preview.AdrockComboBox1->setFocus();
        // Focus changes may leave work queued. Running the events and then finishing the layout
        // gives a second generation its chance to show up before the count is checked, and makes
        // the page count in the status final.
        preview.NumEdit1->setFocus();
        QCoreApplication::processEvents();
        preview.ppViewer1->finishGeneration();
        EXPECT_EQ(generations, 1);
        EXPECT_EQ(preview.L_Status->text(), QStringLiteral("Página 1 de %1").arg(preview.ppViewer1->pageCount()));
    });
    // Checked again once the window has closed, in case closing it started another run.
    EXPECT_EQ(generations, 1);
}

TEST_F(PreviewTest, TypedPageNumbersGoToThatPageAndKeepTheFocus) {
    SampleReport sample(200);
    showPreview(sample.report, [&](TF_Preview& preview) {
        preview.ppViewer1->finishGeneration();
        const int pages = preview.ppViewer1->pageCount();
        // With four pages or more, page 3 is not the last, so going to it and being held at the
        // end of the report are different outcomes.
        ASSERT_GE(pages, 4);
        typePage(preview, 3);
        EXPECT_EQ(preview.ppViewer1->absolutePageNo(), 3);
        EXPECT_EQ(focused(), preview.NumEdit1);
        typePage(preview, 99);  // past the end: the last page, and the box says so
        EXPECT_EQ(preview.ppViewer1->absolutePageNo(), pages);
        EXPECT_EQ(int(preview.NumEdit1->Value()), pages);
        typePage(preview, 2);
        preview.AdrockComboBox1->setFocus();  // leaving the box also goes to the page
        EXPECT_EQ(preview.ppViewer1->absolutePageNo(), 2);
    });
}

TEST_F(PreviewTest, PageKeysScrollAndTurnPagesAtTheEdges) {
    SampleReport sample(200);
    showPreview(sample.report, [&](TF_Preview& preview) {
        QScrollBar* v = preview.ppViewer1->verticalScrollBar();
        ASSERT_GT(v->maximum(), 0) << "a page at page width is taller than the window";
        // The keys below are pressed in the page box, which has the focus, yet they move the view.
        // Distances come from the scroll bar itself, so they hold for whatever window size the
        // platform gives.
        const int step = v->singleStep();

        press(Qt::Key_Down);
        EXPECT_EQ(v->value(), step);
        press(Qt::Key_PageDown);  // most of a screen
        // The bar cannot pass its maximum, so a Page Down near the end covers less than its usual
        // share of a screen. The 150% zoom further down makes room for a full one.
        const int afterPageDown = std::min(v->maximum(), step + int(output::kPageKeyScreens * v->pageStep()));
        EXPECT_EQ(v->value(), afterPageDown);
        press(Qt::Key_Up);
        EXPECT_EQ(v->value(), afterPageDown - step);
        preview.AdrockComboBox1->setCurrentText(QStringLiteral("150%"));  // a page well taller than the window
        press(Qt::Key_Home);
        ASSERT_GT(v->maximum(), v->pageStep()) << "a Page Down that is not cut short by the bottom";
        press(Qt::Key_PageDown);
        EXPECT_EQ(v->value(), int(output::kPageKeyScreens * v->pageStep())) << "most of a screen";
        preview.AdrockComboBox1->setCurrentIndex(0);
        press(Qt::Key_Home);

        // Pages scroll as one strip; positions below are within the page in view.
        output::ReportViewer& viewer = *preview.ppViewer1;
        // Page Down at the bottom turns to the next page, at its top.
        press(Qt::Key_End);
        // Makes sure there is a bottom to reach: with a page that fits the view the next check
        // would compare 0 with 0.
        EXPECT_GT(viewer.pageScrollBottom(), 0);
        EXPECT_EQ(viewer.pageScroll(), viewer.pageScrollBottom());
        EXPECT_EQ(viewer.absolutePageNo(), 1);
        press(Qt::Key_PageDown);
        EXPECT_EQ(viewer.absolutePageNo(), 2);
        // pageScroll() is measured from the top of the page in view and the scroll bar from the
        // top of the strip, which is why one is 0 here while the other is not.
        EXPECT_EQ(viewer.pageScroll(), 0);
        EXPECT_GT(v->value(), 0) << "the second page lies under the first";
        EXPECT_EQ(int(preview.NumEdit1->Value()), 2);

        // Page Up at the top turns to the previous page, at its bottom.
        press(Qt::Key_PageUp);
        EXPECT_EQ(viewer.absolutePageNo(), 1);
        EXPECT_EQ(viewer.pageScroll(), viewer.pageScrollBottom());
        press(Qt::Key_Home);
        EXPECT_EQ(v->value(), 0);
        press(Qt::Key_PageUp);  // the top of the first page: nothing to turn to
        EXPECT_EQ(viewer.absolutePageNo(), 1);
        EXPECT_EQ(v->value(), 0);

        // The last page is not known until the layout ends, so Ctrl+End has to finish it before it
        // can go there.
        press(Qt::Key_End, Qt::ControlModifier);
        EXPECT_TRUE(preview.ppViewer1->isComplete());
        EXPECT_EQ(preview.ppViewer1->absolutePageNo(), preview.ppViewer1->pageCount());
        press(Qt::Key_Home, Qt::ControlModifier);
        EXPECT_EQ(preview.ppViewer1->absolutePageNo(), 1);

        // The buttons of the pagination panel.
        QTest::mouseClick(preview.SpeedButton6, Qt::LeftButton);
        EXPECT_EQ(preview.ppViewer1->absolutePageNo(), preview.ppViewer1->pageCount());
        QTest::mouseClick(preview.SpeedButton4, Qt::LeftButton);
        EXPECT_EQ(preview.ppViewer1->absolutePageNo(), preview.ppViewer1->pageCount() - 1);
        // First page, then next page: arriving at 2 shows both buttons work, since the view was on
        // the last page but one.
        QTest::mouseClick(preview.SpeedButton3, Qt::LeftButton);
        QTest::mouseClick(preview.SpeedButton5, Qt::LeftButton);
        EXPECT_EQ(preview.ppViewer1->absolutePageNo(), 2);
        EXPECT_EQ(focused(), preview.NumEdit1);
    });
}

TEST_F(PreviewTest, PagesLieOneUnderAnotherAndThePageBoxFollowsThePageInView) {
    SampleReport sample(200);
    showPreview(sample.report, [&](TF_Preview& preview) {
        output::ReportViewer& viewer = *preview.ppViewer1;
        viewer.finishGeneration();
        ASSERT_GE(viewer.pageCount(), 5);
        QScrollBar* v = viewer.verticalScrollBar();
        // The pages drawn down the middle of the view: stretches of anything
        // but the grey background, apart by the space between pages.
        const auto pagesInSight = [&] {
            // Looks at one column of pixels down the middle of a picture of the view. Text printed
            // there does not split a page in two, because a new page is counted only after a long
            // enough run of background.
            const QImage shot = viewer.viewport()->grab().toImage();
            const QColor grey(160, 160, 160);
            // Starts as if a full gap lay above the picture, so a page cut off by the top edge of
            // the view is counted too.
            int pages = 0, greyAbove = output::ReportViewer::kPageSpace;
            for (int y = 0; y < shot.height(); ++y) {
                if (shot.pixelColor(shot.width() / 2, y) == grey) {
                    ++greyAbove;
                    continue;
                }
                // Four rows of leeway on the gap between pages. A shorter run of the same grey
                // inside a page starts no new count.
                if (greyAbove >= output::ReportViewer::kPageSpace - 4) ++pages;
                greyAbove = 0;
            }
            return pages;
        };
        EXPECT_EQ(pagesInSight(), 1) << "at page width the first page fills the view";
        // One page and the gap after it. Page n starts about (n - 1) * slot down the strip, so 2 *
        // slot is near the top of the third page and 3 * slot near the top of the fourth.
        const int slot = viewer.pageSize().height() + output::ReportViewer::kPageSpace;
        EXPECT_GE(v->maximum(), viewer.pageCount() * slot - viewer.viewport()->height())
            << "the scroll bar runs over every page";

        // Dragging the scroll bar: the page taking most of the view is the one in the box.
        v->setValue(2 * slot + slot / 4);
        EXPECT_EQ(viewer.absolutePageNo(), 3);
        EXPECT_EQ(int(preview.NumEdit1->Value()), 3);
        EXPECT_EQ(viewer.status(), QStringLiteral("Página 3 de %1").arg(viewer.pageCount()));
        v->setValue(3 * slot - viewer.viewport()->height() / 4 * 3);  // the fourth page's top in the lower quarter
        EXPECT_EQ(viewer.absolutePageNo(), 3);
        // With a view 600 high, the position before this put the fourth page's top 450 down,
        // leaving it a quarter of the view. This one puts it 150 down and gives it three quarters,
        // so the page box must change over.
        v->setValue(3 * slot - viewer.viewport()->height() / 4);
        EXPECT_EQ(viewer.absolutePageNo(), 4) << "the fourth page takes most of the view";
        EXPECT_EQ(int(preview.NumEdit1->Value()), 4);
        EXPECT_EQ(pagesInSight(), 2) << "the end of one page above the start of the next";

        // Small pages: several in view at once, the page turned to on top.
        preview.AdrockComboBox1->setCurrentText(QStringLiteral("25%"));
        EXPECT_EQ(viewer.absolutePageNo(), 4) << "a zoom keeps the page in view";
        // At 25% several pages share the view, so the page asked for is the one at the top, not
        // the one filling most of the space.
        typePage(preview, 2);
        EXPECT_EQ(viewer.absolutePageNo(), 2);
        EXPECT_EQ(viewer.pageScroll(), 0);
        EXPECT_GE(pagesInSight(), 2);
    });
}

TEST_F(PreviewTest, ZoomEntriesAndShortcuts) {
    SampleReport sample(30);
    showPreview(sample.report, [&](TF_Preview& preview) {
        auto choose = [&](const QString& entry) {
            // findText() gives -1 for an entry that is not in the list, and that would clear the
            // choice. The page size is read straight away, with no events run, so the zoom has to
            // take effect at once.
            preview.AdrockComboBox1->setCurrentIndex(preview.AdrockComboBox1->findText(entry));
            return preview.ppViewer1->pageSize();
        };
        press(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(focused(), preview.AdrockComboBox1);
        const QSize normal = choose(QStringLiteral("Tamanho Normal"));
        EXPECT_EQ(focused(), preview.NumEdit1) << "after a zoom the focus goes back to the page box";
        EXPECT_EQ(choose(QStringLiteral("100%")), normal);
        const double dpi = preview.ppViewer1->viewport()->logicalDpiX();
        // Millimetres to inches to pixels: at 96 dpi, 210.079 / 25.4 is 8.2708 inches, or 794
        // pixels. One pixel is allowed for rounding.
        EXPECT_NEAR(normal.width(), 210.079 / 25.4 * dpi, 1.0);
        EXPECT_NEAR(choose(QStringLiteral("50%")).width(), normal.width() / 2.0, 1.0);
        EXPECT_NEAR(choose(QStringLiteral("150%")).width(), normal.width() * 1.5, 1.0);
        const QSize whole = choose(QStringLiteral("Página Inteira"));
        EXPECT_LE(whole.height(), preview.ppViewer1->viewport()->height());
        EXPECT_EQ(preview.ppViewer1->pageScrollBottom(), 0) << "the whole page in view";
        // A whole page: Page Down turns pages straight away.
        press(Qt::Key_PageDown);
        // Thirty rows may fit on a single page, and then Page Down has nowhere to go and the view
        // stays on page 1.
        EXPECT_EQ(preview.ppViewer1->absolutePageNo(), std::min(2, preview.ppViewer1->pageCount()));

        // Ctrl+Z moves the focus to the zoom list and Ctrl+G brings it back to the page box, here
        // without choosing an entry in between.
        press(Qt::Key_Z, Qt::ControlModifier);
        press(Qt::Key_G, Qt::ControlModifier);
        EXPECT_EQ(focused(), preview.NumEdit1);
    });
}

TEST_F(PreviewTest, EscClosesTheWindowFromAnyControl) {
    SampleReport sample(10);
    // The same report is shown twice, in a new window each time: first with the focus in the page
    // box, then with it in the zoom list, which must not keep Esc to itself.
    for (bool fromZoomList : {false, true}) {
        bool closed = false;
        showPreview(sample.report, [&](TF_Preview& preview) {
            if (fromZoomList) press(Qt::Key_Z, Qt::ControlModifier);
            press(Qt::Key_Escape);
            // Read while the window still exists, since showPreview() destroys it before
            // returning.
            closed = !preview.isVisible();
        });
        EXPECT_TRUE(closed) << "from the zoom list: " << fromZoomList;
    }
}

TEST_F(PreviewTest, CtrlPPrintsThroughThePrintDialog) {
    SampleReport sample(200);
    QTemporaryDir dir;
    const QString printed = dir.filePath(QStringLiteral("impresso.pdf"));
    int generations = 0;
    sample.layout.beforePrint = [&](platform::report::Report&) { ++generations; };
    // showPreview() is not used here because the print dialog opens from inside the preview, and
    // both must be scripted and recorded by the same object.
    ScriptedModal modal;
    int pagesShown = 0;
    modal.then([&](QDialog& dialog) {
        auto& preview = static_cast<TF_Preview&>(dialog);
        // Page 2, so that staying put can be told from falling back to the first page.
        typePage(preview, 2);
        // Queued before Ctrl+P is pressed: the key press does not return until the print dialog
        // has closed.
        modal.then([&](QDialog& print) {
            auto& printDialog = static_cast<QPrintDialog&>(print);
            EXPECT_TRUE(printDialog.testOption(QAbstractPrintDialog::PrintCurrentPage));
            // The job goes to a PDF file so that pdfinfo and pdftotext can read what was printed.
            printDialog.printer()->setOutputFormat(QPrinter::PdfFormat);
            printDialog.printer()->setOutputFileName(printed);
            printDialog.done(QDialog::Accepted);
        });
        press(Qt::Key_P, Qt::ControlModifier);
        // Counted after printing, which needs the whole report laid out; before it the number
        // could still be growing.
        pagesShown = preview.ppViewer1->pageCount();
        EXPECT_EQ(preview.ppViewer1->absolutePageNo(), 2) << "the viewer shows the same page afterwards";
        EXPECT_TRUE(preview.isVisible());
    });
    TF_Preview preview;
    preview.Execute(sample.report);
    EXPECT_EQ(modal.shown(), (std::vector<QString>{"F_Preview", "PrintDialog"}));
    EXPECT_EQ(generations, 1) << "the pages shown are printed: the report is not run again";
    EXPECT_EQ(pdfPageCount(printed), pagesShown);
    // The summary band follows the last row, so the grand total is looked for on the last page.
    const QString last = pdfText(printed, pagesShown);
    EXPECT_TRUE(last.contains(QStringLiteral("TOTAL")));
    EXPECT_TRUE(last.contains(weightText(sample.totalWeight)));
    const QString first = pdfText(printed, 1);
    // pdftotext's -layout fills the distance between fields with spaces, hence \s+. The closing \b
    // keeps a count of 5 from matching the start of 50.
    EXPECT_TRUE(first.contains(QRegularExpression(QStringLiteral("Página\\s+1\\s+de\\s+%1\\b").arg(pagesShown))))
        << first.toStdString();
}

TEST_F(PreviewTest, PrintingALongReportLaysItOutInTheProgressWindowAndCancelStopsBeforeTheDialog) {
    // Enough rows that the layout cannot be finished with the first page, which the assertion
    // below confirms.
    SampleReport sample(20000);
    output::ReportViewer viewer;
    startViewer(viewer, sample.report);
    ASSERT_TRUE(viewer.isGenerating());
    ScriptedModal modal;
    // Cancels the progress window until told otherwise, so the first print() is stopped while it
    // is still laying out pages.
    platform::ui::ScriptedProgress canceller;
    EXPECT_THROW(viewer.print(), platform::Abort) << "a cancel ends printing silently";
    ASSERT_EQ(canceller.texts().size(), 1);
    EXPECT_TRUE(canceller.texts().front().startsWith(QStringLiteral("Gerando página")))
        << canceller.texts().front().toStdString();
    EXPECT_EQ(modal.count(), 0) << "no print dialog after the cancel";
    EXPECT_FALSE(viewer.isComplete());
    EXPECT_TRUE(viewer.isGenerating()) << "the rest is still laid out between events";
    const int pagesKept = viewer.pageCount();
    EXPECT_GE(pagesKept, 1);

    // Left alone, the window shows while the rest is laid out, then the
    // print dialog comes.
    canceller.setCancelling(false);
    // No script accepts the print dialog this time, so print() returns false, although the layout
    // it had to finish first is kept.
    EXPECT_FALSE(viewer.print());
    // The texts add up over both calls: one window from the cancelled attempt and one from this
    // one.
    EXPECT_EQ(canceller.texts().size(), 2);
    EXPECT_EQ(modal.shown(), (std::vector<QString>{"PrintDialog"}));
    EXPECT_TRUE(viewer.isComplete());
    // The count goes on from the pages kept after the cancel.
    EXPECT_GT(viewer.pageCount(), pagesKept);
}

TEST_F(PreviewTest, ALongReportShowsItsFirstPageBeforeTheRestIsLaidOut) {
    SampleReport sample(20000);
    output::ReportViewer viewer;
    startViewer(viewer, sample.report);
    // Before any event runs: one page laid out and shown, the rest to come.
    EXPECT_EQ(viewer.pageCount(), 1);
    EXPECT_EQ(viewer.absolutePageNo(), 1);
    EXPECT_TRUE(viewer.isGenerating());
    EXPECT_FALSE(viewer.isComplete());
    EXPECT_EQ(viewer.document()->totalPages(), -1) << "the page count prints only once it is known";
    EXPECT_TRUE(viewer.status().startsWith(QStringLiteral("Gerando página")));
    // Going ahead lays out the pages up to the one asked for.
    viewer.gotoPage(5);
    EXPECT_EQ(viewer.absolutePageNo(), 5);
    // Reaching page 5 lays out what is needed to show it and leaves the rest for later.
    EXPECT_FALSE(viewer.isComplete());
    // The rest is laid out between events.
    for (int round = 0; round < 100000 && viewer.isGenerating(); ++round) QCoreApplication::processEvents();
    ASSERT_TRUE(viewer.isComplete());
    const int pages = viewer.pageCount();
    EXPECT_GT(pages, 100);
    EXPECT_EQ(viewer.absolutePageNo(), 5) << "the page read meanwhile stays";
    EXPECT_EQ(viewer.status(), QStringLiteral("Página 5 de %1").arg(pages));
    // The first page was laid out before the count was known, so its footer has to pick up the
    // final number afterwards.
    EXPECT_TRUE(viewer.document()->pageText(0).contains(QString::number(pages)));
}

TEST_F(PreviewTest, AFailureWhileGeneratingReachesTheErrorHandlerAndTheWindowStaysOpen) {
    // Lends only its layout; its single row is not used, because the report below reads from the
    // failing pipeline.
    SampleReport sample(1);
    // 400 rows fill more than one page, so the failure comes while the window is already open and
    // the rest is being laid out.
    FailingPipeline failing(400);
    output::PrintableReport report(sample.layout, failing);
    QStringList errors;
    platform::ui::setErrorHandler([&](QObject*, const std::exception& e) { errors << QString::fromUtf8(e.what()); });
    // The handler is global and refers to the local list of errors. Declared after that list, this
    // is destroyed before it, so the handler is taken away first, even if the test ends early.
    struct Restore {
        ~Restore() { platform::ui::setErrorHandler({}); }
    } restore;
    showPreview(report, [&](TF_Preview& preview) {
        // Waits in steps of 10 ms, up to about two seconds, and stops at the first error. qWait()
        // runs events, which the layout needs to move on.
        for (int i = 0; i < 200 && errors.isEmpty(); ++i) QTest::qWait(10);
        // Comparing the whole list also shows that the failure is reported once, not again at a
        // later event.
        EXPECT_EQ(errors, QStringList{"conexão perdida durante o relatório"});
        EXPECT_TRUE(preview.isVisible());
        EXPECT_FALSE(preview.ppViewer1->isGenerating());
        const int pages = preview.ppViewer1->pageCount();
        EXPECT_GE(pages, 2);
        press(Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(preview.ppViewer1->absolutePageNo(), pages) << "the pages laid out stay readable";
    });
}

TEST_F(PreviewTest, ThePrintFormPreviewReleasesItsWindow) {
    SampleReport sample(20);
    TF_Print_Form5 form;
    ScriptedModal modal;
    bool seen = false;
    modal.then([&](QDialog& dialog) {
        // F_Preview has to point at the window while it is open, so this is recorded inside the
        // script. seen starts out false, so a window that did not open fails the test as well.
        seen = F_Preview.data() == &dialog && static_cast<TF_Preview&>(dialog).ppViewer1->pageCount() > 0;
    });
    form.Preview(&form, sample.report);
    EXPECT_TRUE(seen);
    // The pointer clears itself when the window is destroyed, so null here means it was released
    // and not merely hidden.
    EXPECT_TRUE(F_Preview.isNull());
}

TEST_F(PreviewTest, RendersAPicture) {
    SampleReport sample(60);
    // PREVIEW_PNG chooses where the picture goes. The file stays behind after the test, so it can
    // be looked at.
    const QString target = qEnvironmentVariable("PREVIEW_PNG", QStringLiteral("/tmp/preview.png"));
    showPreview(sample.report, [&](TF_Preview& preview) {
        // The window opens maximized and has to leave that state for the fixed size below to
        // apply. Running the events then lets the controls settle before the picture is taken.
        preview.setWindowState(Qt::WindowNoState);
        preview.resize(979, 692);
        QCoreApplication::processEvents();
        const QImage picture = preview.grab().toImage();
        EXPECT_TRUE(picture.save(target));
        // The page sits on the grey background, white where nothing is printed.
        QWidget* viewport = preview.ppViewer1->viewport();
        // The picture is of the whole window, so points in the view are translated to window
        // coordinates. 8 pixels from the left is still background; 40 is already on the page.
        // Using them as pixel positions relies on a device pixel ratio of 1.
        EXPECT_EQ(picture.pixelColor(viewport->mapTo(&preview, QPoint(8, 70))), QColor(160, 160, 160));
        EXPECT_EQ(picture.pixelColor(viewport->mapTo(&preview, QPoint(40, 40))), QColor(Qt::white));
    });
}

TEST_F(PreviewTest, ThePageBoxTakesEveryPageNumberOfTheReport) {
    SampleReport sample(10000);
    showPreview(sample.report, [&](TF_Preview& preview) {
        preview.ppViewer1->finishGeneration();
        const int pages = preview.ppViewer1->pageCount();
        // These two limits give the next check its meaning: 1234 must be past the end while 123 is
        // a real page, so a box that dropped the fourth digit would go to page 123 instead of the
        // last one.
        ASSERT_GT(pages, 123);
        ASSERT_LT(pages, 1234);
        preview.NumEdit1->selectAll();
        QTest::keyClicks(preview.NumEdit1, QStringLiteral("1234"));
        EXPECT_EQ(preview.NumEdit1->text(), QStringLiteral("1234")) << "four digits go in";
        QTest::keyClick(preview.NumEdit1, Qt::Key_Return);
        EXPECT_EQ(preview.ppViewer1->absolutePageNo(), pages) << "past the end, not page 123";
        preview.NumEdit1->selectAll();
        QTest::keyClicks(preview.NumEdit1, QStringLiteral("99999"));
        EXPECT_EQ(preview.NumEdit1->text(), QStringLiteral("99999")) << "five digits go in";
        // ...and show whole when drawn with the thousands separator.
        EXPECT_GE(preview.NumEdit1->width(), preview.NumEdit1->widthFor(QStringLiteral("99.999")));
        EXPECT_GE(preview.Panel2->width(), 4 * 25 + preview.NumEdit1->width());
    });
}

TEST_F(PreviewTest, WithNoPrinterThePreviewPrintsToTheProposedPdfFile) {
    // The outcome depends on the machine: with a printer installed the dialog would not have to
    // fall back on a file.
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "this machine has a printer";
    SampleReport sample(60);
    QTemporaryDir dir;
    const QString printed = dir.filePath(QStringLiteral("impresso.pdf"));
    ScriptedModal modal;
    modal.then([&](QDialog&) {
        modal.then([&](QDialog& print) {
            auto& printDialog = static_cast<QPrintDialog&>(print);
            EXPECT_TRUE(printDialog.testOption(QAbstractPrintDialog::PrintToFile));
            EXPECT_EQ(printDialog.printer()->outputFormat(), QPrinter::PdfFormat) << "the file is all there is";
            // The proposed name comes from the report. It is replaced below by one in the
            // temporary folder, so the test writes nothing to the proposed place.
            EXPECT_EQ(printDialog.printer()->outputFileName(), sample.report.printFileName());
            printDialog.printer()->setOutputFileName(printed);
            printDialog.done(QDialog::Accepted);
        });
        press(Qt::Key_P, Qt::ControlModifier);
    });
    TF_Preview preview;
    preview.Execute(sample.report);
    EXPECT_GE(pdfPageCount(printed), 1);
    // The dialog offered printing to a file although the report does not allow it, so the preview
    // must lift that restriction without leaving the report changed.
    EXPECT_FALSE(sample.report.allowPrintToFile) << "the report's own setting is left as it was";

    // Without printing to a file, the person is told there is no printer.
    SampleReport other(10);
    try {
        // Printed directly, without the preview, the report keeps its own setting, and with
        // neither a printer nor a file allowed it has to throw. ADD_FAILURE is reached only if it
        // does not.
        other.report.printOnPrinter();
        ADD_FAILURE() << "printed without a printer";
    } catch (const std::exception& error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QStringLiteral("nenhuma impressora"))) << error.what();
    }
}

TEST_F(PreviewTest, EveryUsualKeyForPlusAndMinusZooms) {
    struct Case {
        const char* label;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int steps;
    };
    // The same key can arrive as different codes: with Shift held, the key for = may come as
    // Key_Equal or as the plus it types. Keypad keys carry KeypadModifier and zoom without Ctrl as
    // well.
    const Case cases[] = {
        {"Ctrl++", Qt::Key_Plus, Qt::ControlModifier, 1},
        {"Ctrl+= (plus without Shift)", Qt::Key_Equal, Qt::ControlModifier, 1},
        {"Ctrl+Shift+= as the key's own code", Qt::Key_Equal, Qt::ControlModifier | Qt::ShiftModifier, 1},
        {"Ctrl+Shift+= as the plus it types", Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, 1},
        {"keypad +", Qt::Key_Plus, Qt::KeypadModifier, 1},
        {"Ctrl+keypad +", Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, 1},
        {"Ctrl+-", Qt::Key_Minus, Qt::ControlModifier, -1},
        {"keypad -", Qt::Key_Minus, Qt::KeypadModifier, -1},
        {"Ctrl+keypad -", Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier, -1},
    };
    SampleReport sample(3);
    showPreview(sample.report, [&](TF_Preview& preview) {
        for (const Case& c : cases) {
            // Each case starts again from 100%, so one zoom does not add to the next. The change
            // also returns the focus to the page box, which is asserted before the key goes there.
            preview.AdrockComboBox1->setCurrentText(QStringLiteral("100%"));
            const double before = preview.ppViewer1->shownPercentage();
            ASSERT_EQ(focused(), preview.NumEdit1) << c.label;
            press(c.key, c.modifiers);
            // The expected entry comes from the program's own step function, so this checks that
            // the key takes one step the right way, not which percentages the list offers.
            EXPECT_EQ(preview.AdrockComboBox1->currentText(), output::zoomEntryAfterStep(before, c.steps)) << c.label;
            EXPECT_EQ(preview.NumEdit1->text(), "1") << c.label << ": the key is not typed into the page box";
        }
    });
}

TEST_F(PreviewTest, CtrlWheelAndCtrlPlusMinusZoomAndTheWheelScrollsOnThroughThePages) {
    SampleReport sample(200);
    showPreview(sample.report, [&](TF_Preview& preview) {
        output::ReportViewer& viewer = *preview.ppViewer1;
        viewer.finishGeneration();
        const auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers) {
            const QPointF at(50, 50);
            // A delta of 120 is one notch of an ordinary mouse wheel, positive when turned away
            // from the user. sendEvent() delivers it at once, so the result can be checked on the
            // next line.
            QWheelEvent event(at, viewer.viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                              modifiers, Qt::NoScrollPhase, false);
            QApplication::sendEvent(viewer.viewport(), &event);
        };
        const double atPageWidth = viewer.shownPercentage();
        press(Qt::Key_Plus, Qt::ControlModifier);
        // Page width is a mode and not a fixed percentage, so the step is worked out from the
        // percentage it comes to in this window.
        EXPECT_EQ(preview.AdrockComboBox1->currentText(), output::zoomEntryAfterStep(atPageWidth, 1));
        EXPECT_GT(viewer.shownPercentage(), atPageWidth);
        const double closer = viewer.shownPercentage();
        press(Qt::Key_Minus, Qt::ControlModifier);
        EXPECT_LT(viewer.shownPercentage(), closer);
        const double farther = viewer.shownPercentage();
        wheel(120, Qt::ControlModifier);
        EXPECT_GT(viewer.shownPercentage(), farther) << "Ctrl+wheel zooms";
        EXPECT_EQ(viewer.absolutePageNo(), 1);

        // Back to a page taller than the view, which the scrolling checks below need.
        preview.AdrockComboBox1->setCurrentIndex(0);  // page width: taller than the window
        QScrollBar* v = viewer.verticalScrollBar();
        ASSERT_GT(viewer.pageScrollBottom(), 0);
        wheel(-120, Qt::NoModifier);
        // The position itself is taken as the size of a notch, which counts on the strip standing
        // at its very top before the wheel turned.
        const int notch = v->value();
        EXPECT_GT(notch, 0) << "the wheel scrolls within the page";
        EXPECT_EQ(viewer.absolutePageNo(), 1);
        // Past the bottom of a page the wheel scrolls on into the next one,
        // a notch at a time, and the page box follows the page in view.
        viewer.scrollInPage(viewer.pageScrollBottom());
        const int bottom = v->value();
        int notches = 0;
        // The page changes only when the second one takes most of the view, which takes several
        // notches. The limit of 100 ends the loop if the view stops moving.
        while (viewer.absolutePageNo() == 1 && notches < 100) {
            wheel(-120, Qt::NoModifier);
            ++notches;
            // Equal distances all along show that crossing from one page to the next does not snap
            // to the new page's top.
            EXPECT_EQ(v->value(), bottom + notches * notch) << "no jump";
        }
        EXPECT_EQ(viewer.absolutePageNo(), 2) << "past the bottom: the next page";
        // Negative because the second page's top is still below the top of the view when it
        // becomes the page in view.
        EXPECT_LT(viewer.pageScroll(), 0) << "the first page still shows above it";
        EXPECT_EQ(int(preview.NumEdit1->Value()), 2);
        // As many notches back as forward must end on the same position, so nothing was lost or
        // rounded on the way.
        for (int back = 0; back < notches; ++back) wheel(120, Qt::NoModifier);
        EXPECT_EQ(viewer.absolutePageNo(), 1) << "back up: the page before, at its bottom";
        EXPECT_EQ(v->value(), bottom);
    });
}

// Ctrl+F finds a text on every page, letter case ignored; each match is
// marked and brought into view in turn; Esc closes the bar, not the preview.
TEST_F(PreviewTest, CtrlFFindsTextOnEveryPageAndEscClosesOnlyTheFindBar) {
    // 2000 rows give numbers of up to four digits, so the search has one, ten and a hundred
    // matches by length. "Caixa 112" is not among them, as the 12 has to follow the space.
    SampleReport sample(2000);
    showPreview(sample.report, [&](TF_Preview& preview) {
        output::FindBar& bar = *preview.BarraLocalizar;
        output::ReportViewer& viewer = *preview.ppViewer1;
        press(Qt::Key_F, Qt::ControlModifier);
        ASSERT_TRUE(bar.isVisible());
        ASSERT_EQ(focused(), bar.edit());
        // Typed in lower case while the report prints "Caixa", so finding anything depends on
        // letter case being ignored.
        QTest::keyClicks(bar.edit(), QStringLiteral("caixa 12"));
        press(Qt::Key_Return);
        EXPECT_TRUE(viewer.isComplete()) << "every page is searched";
        const auto matches = bar.matches();
        ASSERT_EQ(matches.size(), 111u) << "Caixa 12, 120 to 129 and 1200 to 1299";
        EXPECT_EQ(bar.status()->text(), "1 de 111");
        EXPECT_EQ(viewer.highlights().size(), 111u);
        // A match counts its page from 0 and the viewer from 1.
        EXPECT_EQ(viewer.absolutePageNo(), matches.front().page + 1);
        const QRect shown = viewer.matchRect(matches.front());
        ASSERT_FALSE(shown.isEmpty()) << "the match is in view";
        const QImage view = viewer.viewport()->grab().toImage();
        int marked = 0;
        for (int y = shown.top(); y <= shown.bottom(); ++y)
            for (int x = shown.left(); x <= shown.right(); ++x) {
                // The rectangle is in widget coordinates, and the picture may hold more pixels
                // than that on a high-density screen, so positions are scaled by the ratio of the
                // two sizes.
                const QColor c = view.pixelColor(x * view.width() / viewer.viewport()->width(),
                                                 y * view.height() / viewer.viewport()->height());
                // Counts pixels between yellow and orange. White paper fails on green, which must
                // stay below 230, and black text fails on red, so what is left can be put down to
                // the mark.
                marked += c.red() > 200 && c.green() > 120 && c.green() < 230 && c.blue() < 160;
            }
        EXPECT_GT(marked, 0) << "the current match is marked";

        press(Qt::Key_F3);
        EXPECT_EQ(bar.status()->text(), "2 de 111");
        press(Qt::Key_Return, Qt::ShiftModifier);
        EXPECT_EQ(bar.status()->text(), "1 de 111");
        press(Qt::Key_F3, Qt::ShiftModifier);
        // The position wraps: Shift+F3 on match 1 goes to 111, and the view has to follow to that
        // match's page.
        EXPECT_EQ(bar.status()->text(), "111 de 111") << "back from the first goes round to the last";
        EXPECT_EQ(viewer.absolutePageNo(), matches.back().page + 1);
        EXPECT_FALSE(viewer.matchRect(matches.back()).isEmpty());

        // The focus is in the find bar at this moment. Closing the bar also drops the highlights
        // and hands the focus back to the page box, where a further Esc would close the preview.
        press(Qt::Key_Escape);
        EXPECT_FALSE(bar.isVisible());
        EXPECT_TRUE(preview.isVisible()) << "Esc in the find bar closes the bar only";
        EXPECT_TRUE(viewer.highlights().empty());
        EXPECT_EQ(focused(), preview.NumEdit1);

        press(Qt::Key_F, Qt::ControlModifier);
        QTest::keyClicks(bar.edit(), QStringLiteral("inexistente"));
        press(Qt::Key_Return);
        // A search without a match says so in the status and leaves nothing highlighted from the
        // search before.
        EXPECT_EQ(bar.status()->text(), "Não encontrado");
        EXPECT_TRUE(viewer.highlights().empty());
    });
}

// F9 shows a picture of every page; a click on one turns to that page, and
// the page in view is the one marked.
TEST_F(PreviewTest, F9ShowsThePagePicturesAndAClickTurnsToThatPage) {
    SampleReport sample(2000);
    showPreview(sample.report, [&](TF_Preview& preview) {
        output::ReportViewer& viewer = *preview.ppViewer1;
        // The rest of the pages is laid out first, so the list of pictures can be compared with a
        // final page count.
        viewer.finishGeneration();
        EXPECT_FALSE(preview.Miniaturas->isVisible());
        press(Qt::Key_F9);
        ASSERT_TRUE(preview.Miniaturas->isVisible());
        EXPECT_TRUE(preview.B_Miniaturas->isChecked());
        QAbstractItemModel* pages = preview.Miniaturas->model();
        ASSERT_EQ(pages->rowCount(), viewer.pageCount());
        // Rows count from 0, so row 2 is page 3, and page 5 further down is row 4.
        const QModelIndex third = pages->index(2, 0);
        EXPECT_FALSE(qvariant_cast<QPixmap>(pages->data(third, Qt::DecorationRole)).isNull());
        // visualRect() is relative to the visible part of the list, so the picture is scrolled
        // into sight first; otherwise the click could fall outside it.
        preview.Miniaturas->scrollTo(third);
        QTest::mouseClick(preview.Miniaturas->viewport(), Qt::LeftButton, Qt::NoModifier,
                          preview.Miniaturas->visualRect(third).center());
        EXPECT_EQ(viewer.absolutePageNo(), 3);
        EXPECT_EQ(focused(), preview.NumEdit1) << "the keyboard stays with the page box";
        typePage(preview, 5);
        // The link works the other way too: going to a page from the box moves the mark in the
        // list.
        EXPECT_EQ(preview.Miniaturas->currentIndex().row(), 4);
        press(Qt::Key_F9);
        EXPECT_FALSE(preview.Miniaturas->isVisible());
    });
}
