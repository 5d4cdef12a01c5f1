// Logic of the output layer that needs no window: reading numbers and dates
// from texts, field texts, zoom sizes, the preview's keys, PDF paths.
#include "output/preview_keys.h"
#include "output/relatorio_exportar.h"
#include "output/text_sniffing.h"
#include "output/zoom.h"
#include "platform/core/day_count.h"
#include "platform/i18n/format_settings.h"
#include "report_data/field_text.h"

#include <gtest/gtest.h>
#include <optional>

using namespace output;
using platform::i18n::FormatSettings;
using platform::i18n::ScopedFormatSettings;
using report_data::fieldText;
using report_data::toVariant;

namespace {
// The tests below rely on the defaults of FormatSettings being a decimal comma and day-first
// dates. With them 1234.5 shows as "1234,5" and 01/02/2024 is 1 February, so a change of those
// defaults changes the expected values here.
FormatSettings brazilian() { return FormatSettings{}; }
// Three fields are overridden and the rest keep their defaults. The month comes first here, so the
// same text 01/02/2024 means 2 January.
FormatSettings american() {
    FormatSettings s;
    s.decimalSeparator = QLatin1Char('.');
    s.thousandSeparator = QLatin1Char(',');
    s.shortDateFormat = QStringLiteral("mm/dd/yyyy");
    return s;
}
}  // namespace

TEST(ReadNumber, FollowsTheModuleSeparators) {
    struct Case {
        const char* text;
        QChar separator;
        std::optional<double> expected;
    };
    const QChar comma(QLatin1Char(',')), dot(QLatin1Char('.'));
    // The other separator is refused, not skipped: with a comma, "12.5" gives no number instead of
    // 125, and "1.234,5" fails for its grouping dot. Digits may be missing on one side of the
    // separator, but a lone sign or an exponent without digits is no number. Leading zeros and
    // outer blanks are accepted, while a currency sign or a trailing letter refuses the whole
    // text.
    const Case cases[] = {
        {"00123", comma, 123},
        {"12,5", comma, 12.5},
        {"12.5", comma, std::nullopt},
        {"12.5", dot, 12.5},
        {"12,5", dot, std::nullopt},
        {" -7 ", comma, -7},
        {"+3", comma, 3},
        {",5", comma, 0.5},
        {"5,", comma, 5},
        {"1,5E3", comma, 1500},
        {"2e-2", comma, 0.02},
        {"1.234,5", comma, std::nullopt},
        {"", comma, std::nullopt},
        {"-", comma, std::nullopt},
        {"12a", comma, std::nullopt},
        {"1e", comma, std::nullopt},
        {"R$ 5", comma, std::nullopt},
        {"01/02/2024", comma, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto read = readNumber(QString::fromUtf8(c.text), c.separator);
        // This must be an ASSERT: if a text were read that should be refused, the comparison below
        // would dereference an empty expected value.
        ASSERT_EQ(read.has_value(), c.expected.has_value()) << c.text;
        if (read) {
            EXPECT_DOUBLE_EQ(*read, *c.expected) << c.text;
        }
    }
}

TEST(ReadDate, FollowsTheShortDateFormat) {
    // These are the two readings of the one text 01/02/2024, told apart by the settings alone.
    const double feb1 = platform::toDayCount(QDate(2024, 2, 1));
    const double jan2 = platform::toDayCount(QDate(2024, 1, 2));
    struct Case {
        const char* text;
        FormatSettings settings;
        std::optional<double> expected;
    };
    // The time is the fraction of the day: 12:00 adds 0.5 and 06:00:00 adds 0.25. A year of two
    // digits gets its century (24 is 2024), one of three digits is refused. 31/02 is refused
    // instead of rolling over into March, and an hour of 25 or a word before the date refuses the
    // whole text.
    const Case cases[] = {
        {"01/02/2024", brazilian(), feb1},
        {"1/2/2024", brazilian(), feb1},
        {"01/02/24", brazilian(), feb1},
        {"01/02/2024 12:00", brazilian(), feb1 + 0.5},
        {"01/02/2024 06:00:00", brazilian(), feb1 + 0.25},
        {"01/02/2024", american(), jan2},
        {"31/02/2024", brazilian(), std::nullopt},
        {"2024-02-01", brazilian(), std::nullopt},
        {"01/02", brazilian(), std::nullopt},
        {"01/02/2024 25:00", brazilian(), std::nullopt},
        {"lote 01/02/2024", brazilian(), std::nullopt},
        {"01/02/124", brazilian(), std::nullopt},
    };
    for (const Case& c : cases) {
        // readDate takes no format argument, so the case's settings have to be in force before the
        // call. The object lives for one pass of the loop.
        ScopedFormatSettings scoped(c.settings);
        const auto read = readDate(QString::fromUtf8(c.text));
        ASSERT_EQ(read.has_value(), c.expected.has_value()) << c.text;
        if (read) {
            // A billionth of a day is under a tenth of a millisecond, so the tolerance absorbs the
            // rounding of fractions but not a wrong second.
            EXPECT_NEAR(*read, *c.expected, 1e-9) << c.text;
        }
    }
}

TEST(FieldText, ShowsValuesWithTheModuleFormats) {
    using platform::db::Blob;
    using platform::db::DateTime;
    using platform::db::Value;
    // The calls below name no separator or date format, so these settings decide both the texts
    // shown and how they are read back.
    ScopedFormatSettings scoped(brazilian());
    const double day = platform::toDayCount(QDate(2024, 2, 1));
    // Qt compares a null and an empty QString as equal, so this accepts either one for a null
    // value.
    EXPECT_EQ(fieldText(Value()), QString());
    EXPECT_EQ(fieldText(Value(std::int64_t(-42))), QStringLiteral("-42"));
    // The text carries no thousands separator. That matters for the reading back below, since
    // readNumber refuses "1.234,5".
    EXPECT_EQ(fieldText(Value(1234.5)), QStringLiteral("1234,5"));
    EXPECT_EQ(fieldText(Value(std::string("São Paulo"))), QStringLiteral("São Paulo"));
    EXPECT_EQ(fieldText(Value(DateTime{day})), QStringLiteral("01/02/2024"));
    // The time is shown when the day count has a fraction: 0.75 of a day is 18:00:00, while the
    // whole day above shows its date alone.
    EXPECT_EQ(fieldText(Value(DateTime{day + 0.75})), QStringLiteral("01/02/2024 18:00:00"));
    EXPECT_EQ(fieldText(Value(Blob{1, 2, 3})), QStringLiteral("(BLOB)"));
    // What the text shows reads back to the same number or date.
    EXPECT_EQ(readNumber(fieldText(Value(1234.5))), 1234.5);
    EXPECT_NEAR(*readDate(fieldText(Value(DateTime{day + 0.75}))), day + 0.75, 1e-9);

    // The type is checked as well as the value's origin: a 64-bit integer must stay one and not
    // become a double or a text.
    EXPECT_EQ(toVariant(Value(std::int64_t(7))).metaType().id(), QMetaType::LongLong);
    EXPECT_EQ(toVariant(Value(DateTime{day})).toDate(), QDate(2024, 2, 1));
    EXPECT_EQ(toVariant(Value(DateTime{day + 0.5})).toDateTime(), QDateTime(QDate(2024, 2, 1), QTime(12, 0)));
    EXPECT_TRUE(toVariant(Value()).isNull());
    // Text goes over as the database's UTF-8, embedded nulls and all.
    EXPECT_EQ(toVariant(Value("Contrafilé Ω")).toString(), QStringLiteral("Contrafilé Ω"));
    // The length is given because a constructor from the bare literal would stop at the null and
    // hold just "a".
    EXPECT_EQ(toVariant(Value(std::string("a\0b", 3))).toString(), QString::fromUtf8("a\0b", 3));
    // An empty text keeps the type QString, which sets it apart from the null value above, whose
    // variant is null.
    EXPECT_EQ(toVariant(Value(std::string())).metaType().id(), QMetaType::QString);
}

TEST(Zoom, TheListHasItsNineEntriesInOrder) {
    const QStringList expected{
        "Largura da Página", "Página Inteira", "Tamanho Normal", "10%", "25%", "50%", "75%", "100%", "150%"};
    EXPECT_EQ(zoomEntries(), expected);
    // The two fitting modes carry 100 as their percentage, and it takes part in the comparison, so
    // zoomForEntry has to fill it in for them too.
    EXPECT_EQ(zoomForEntry(QStringLiteral("Largura da Página")), (Zoom{ZoomMode::PageWidth, 100}));
    EXPECT_EQ(zoomForEntry(QStringLiteral("Página Inteira")), (Zoom{ZoomMode::WholePage, 100}));
    // Both entries give an equal Zoom, so the entry chosen cannot be told from the Zoom alone.
    EXPECT_EQ(zoomForEntry(QStringLiteral("Tamanho Normal")), zoomForEntry(QStringLiteral("100%")));
    EXPECT_EQ(zoomForEntry(QStringLiteral("75%")), (Zoom{ZoomMode::Percentage, 75}));
    // A well-formed percentage is not enough: a text outside the list gives no zoom.
    EXPECT_FALSE(zoomForEntry(QStringLiteral("200%")).has_value());
}

TEST(Zoom, SizesThePageForItsArea) {
    // The calls pass the zoom, the page in millimetres, this area, the space on one side and the
    // two resolutions. For page width, 1000 - 2 * 30 = 940 and 940 * 297 / 210 = 1329.4, so the
    // height may exceed the area.
    const QSize area(1000, 600);
    // Page width: the area's width less the space on both sides.
    EXPECT_EQ(pageSizeOnScreen({ZoomMode::PageWidth, 100}, 210, 297, area, 30, 96, 96), QSize(940, 1329));
    // Whole page: the height limits an A4 portrait page in a wide area.
    const QSize whole = pageSizeOnScreen({ZoomMode::WholePage, 100}, 210, 297, area, 30, 96, 96);
    // The space comes off twice here as well: 600 - 2 * 30 = 540. The width follows as 540 * 210 /
    // 297 = 381.8, which is rounded to 382 and not cut to 381.
    EXPECT_EQ(whole.height(), 540);
    EXPECT_EQ(whole.width(), 382);
    // Percentages of the real size at the screen's resolution.
    EXPECT_EQ(pageSizeOnScreen({ZoomMode::Percentage, 100}, 254, 127, area, 30, 96, 96), QSize(960, 480));
    // 254 mm are 10 inches, or 960 pixels at 96 per inch, and half of that is 480. The area plays
    // no part in this mode, as the next case shows with a page larger than it.
    EXPECT_EQ(pageSizeOnScreen({ZoomMode::Percentage, 50}, 254, 127, area, 30, 96, 96), QSize(480, 240));
    // 10 inches * 192 * 1.5 = 2880, and 5 inches * 192 * 1.5 = 1440.
    EXPECT_EQ(pageSizeOnScreen({ZoomMode::Percentage, 150}, 254, 127, area, 30, 192, 192), QSize(2880, 1440));
    // The space is larger than the area (10 - 60 = -50), and the width is held at 1 instead of
    // turning negative.
    EXPECT_EQ(pageSizeOnScreen({ZoomMode::PageWidth, 100}, 210, 297, QSize(10, 10), 30, 96, 96).width(), 1);
}

TEST(PreviewKeys, NavigationTable) {
    using Page = PreviewKeyAction::Page;
    using Vertical = PreviewKeyAction::Vertical;
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        int position;
        Page page;
        Vertical vertical;
        int verticalIncrements;
        int horizontalIncrements;
    };
    // The lowest scroll position, as the window would pass it. A position of 0 is the top and one
    // equal to this is the bottom; 40 lies in between.
    const int bottom = 500;
    // Page Up and Page Down turn the page just at the edge they move towards, and land on the near
    // edge of the new page: its bottom after Page Up, its top after Page Down. Elsewhere they
    // scroll within the page. Home and End change the page with Control alone; Control and Shift
    // together act as plain End.
    const Case cases[] = {
        {Qt::Key_Return, Qt::NoModifier, 40, Page::Typed, Vertical::Keep, 0, 0},
        {Qt::Key_Enter, Qt::KeypadModifier, 40, Page::Typed, Vertical::Keep, 0, 0},
        {Qt::Key_PageUp, Qt::NoModifier, 0, Page::Prior, Vertical::Bottom, 0, 0},
        {Qt::Key_PageUp, Qt::NoModifier, 40, Page::Stay, Vertical::Screen, 0, 0},
        {Qt::Key_PageDown, Qt::NoModifier, bottom, Page::Next, Vertical::Top, 0, 0},
        {Qt::Key_PageDown, Qt::NoModifier, 40, Page::Stay, Vertical::Screen, 0, 0},
        {Qt::Key_End, Qt::ControlModifier, 40, Page::Last, Vertical::Keep, 0, 0},
        {Qt::Key_End, Qt::NoModifier, 40, Page::Stay, Vertical::Bottom, 0, 0},
        {Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier, 40, Page::Stay, Vertical::Bottom, 0, 0},
        {Qt::Key_Home, Qt::ControlModifier, 40, Page::First, Vertical::Keep, 0, 0},
        {Qt::Key_Home, Qt::NoModifier, 40, Page::Stay, Vertical::Top, 0, 0},
        {Qt::Key_Left, Qt::NoModifier, 40, Page::Stay, Vertical::Keep, 0, -1},
        {Qt::Key_Right, Qt::NoModifier, 40, Page::Stay, Vertical::Keep, 0, 1},
        {Qt::Key_Up, Qt::NoModifier, 40, Page::Stay, Vertical::Scroll, -1, 0},
        {Qt::Key_Down, Qt::NoModifier, 40, Page::Stay, Vertical::Scroll, 1, 0},
        {Qt::Key_5, Qt::NoModifier, 40, Page::Stay, Vertical::Keep, 0, 0},
    };
    for (const Case& c : cases) {
        const PreviewKeyAction action = previewKeyAction(c.key, c.modifiers, c.position, bottom);
        EXPECT_EQ(action.page, c.page) << "key " << c.key;
        EXPECT_EQ(action.vertical, c.vertical) << "key " << c.key;
        EXPECT_EQ(action.verticalIncrements, c.verticalIncrements) << "key " << c.key;
        EXPECT_EQ(action.horizontalIncrements, c.horizontalIncrements) << "key " << c.key;
    }
    // The table has no column for verticalScreens, so its sign is checked here: positive moves
    // down, negative moves up.
    EXPECT_EQ(previewKeyAction(Qt::Key_PageDown, Qt::NoModifier, 40, bottom).verticalScreens, output::kPageKeyScreens);
    EXPECT_EQ(previewKeyAction(Qt::Key_PageUp, Qt::NoModifier, 40, bottom).verticalScreens, -output::kPageKeyScreens);
    EXPECT_TRUE(previewKeyAction(Qt::Key_A, Qt::NoModifier, 0, 0).doesNothing());
    // A page that fits: Page Down turns, as its top is also its bottom.
    EXPECT_EQ(previewKeyAction(Qt::Key_PageDown, Qt::NoModifier, 0, 0).page, Page::Next);
}

TEST(PdfPath, AppendsTheExtensionOnlyWhenMissing) {
    // The extension is matched without regard to case and the typed path is kept as it is. Another
    // extension stays and .pdf follows it, and a file named just "pdf" has no extension yet.
    const std::pair<const char*, const char*> cases[] = {
        {"/tmp/relatorio", "/tmp/relatorio.pdf"},
        {"/tmp/relatorio.pdf", "/tmp/relatorio.pdf"},
        {"/tmp/RELATORIO.PDF", "/tmp/RELATORIO.PDF"},
        {"/tmp/planilha.xlsx", "/tmp/planilha.xlsx.pdf"},
        {"/tmp/pdf", "/tmp/pdf.pdf"},
    };
    for (const auto& [typed, written] : cases)
        EXPECT_EQ(pdfPathFor(QString::fromUtf8(typed)), QString::fromUtf8(written));
}

TEST(Zoom, AStepGoesToTheNextPercentageOfTheList) {
    struct Case {
        double shown;
        int steps;
        const char* entry;
    };
    // The percentage shown may lie between entries: from 87.3 a step up gives 100% and a step down
    // 75%. 99.8 counts as already being at 100, so its step goes on to 150% and does not appear to
    // do nothing. Steps past either end stay on the last entry there.
    const Case cases[] = {
        {87.3, 1, "100%"}, {100, 1, "150%"}, {150, 1, "150%"}, {99.8, 1, "150%"},
        {87.3, -1, "75%"}, {100, -1, "75%"}, {10, -1, "10%"},  {4, 1, "10%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zoomEntryAfterStep(c.shown, c.steps), QString::fromUtf8(c.entry)) << c.shown << " " << c.steps;
}
