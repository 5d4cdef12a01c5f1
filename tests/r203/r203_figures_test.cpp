// No figure of the R203 layout loses a character, however large: weights of
// 1,000 t and 100,000 t in detail lines, production-date and manifest sums and
// the TOTAL print whole, and no two texts of a line run into each other.
#include "reports/r203/r203_layout.h"

#include "platform/i18n/format_settings.h"
#include "platform/report/figure_fit.h"
#include "platform/report/font_face.h"
#include "platform/report/generator.h"
#include "platform/report/report.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QGuiApplication>

#include <algorithm>

using namespace platform::report;

namespace {

QStringList r203Columns() {
    return {"SEQUENCIAL_ROMANEIO",
            "LACRE_INSPECAO",
            "CODIGO_PRODUTO",
            "DESCRICAO",
            "QUANTIDADE_CAIXA",
            "SIF",
            "ID_RECEPCAO_PRODUTO",
            "ID_RECEPCAO_ITEM_RASTREADO",
            "TIPO_CERTIFICADO",
            "CERTIFICADO_SANITARIO",
            "DATA_PRODUCAO",
            "DT_PRODUCAO_MIN",
            "DT_PRODUCAO_MAX",
            "PRODUZIDO",
            "EXPEDIDO",
            "SALDO"};
}

// One manifest, one product, `dates` production dates with `perDate` rows each
// shipping `weight` kg in `boxes` boxes; the dates at `time` of the day when given.
std::unique_ptr<MemoryPipeline> rows(double weight, qint64 boxes, int dates, int perDate, QTime time = {}) {
    auto pipeline = std::make_unique<MemoryPipeline>(r203Columns());
    const QDate first(2026, 3, 1);
    const auto day = [&](int d) {
        return time.isValid() ? QVariant(QDateTime(first.addDays(d), time)) : QVariant(first.addDays(d));
    };
    for (int d = 0; d < dates; ++d)
        for (int r = 0; r < perDate; ++r)
            pipeline->addRow({qint64(123456), QStringLiteral("0012345"), qint64(1001),
                              QStringLiteral("Traseiro bovino"), boxes, QStringLiteral("4021"), qint64(77),
                              qint64(880000 + r), QStringLiteral("GTA"), QStringLiteral("GTA PR-000123"), day(d),
                              day(0), day(dates - 1), weight, weight, 0.0});
    return pipeline;
}

struct PrintedText {
    QString text;
    double left, right;  // mm
    int baseline;
};

// The texts of every page with their horizontal extent by the engine's metrics.
std::vector<std::vector<PrintedText>> printedTexts(const Document& document) {
    std::vector<std::vector<PrintedText>> pages;
    FontRegistry& fonts = FontRegistry::instance();
    for (int p = 0; p < document.pageCount(); ++p) {
        std::vector<PrintedText> texts;
        const Page& page = document.page(p);
        for (const TextRun& run : page.texts) {
            const TextStyle& style = document.style(run.style);
            FontFace& face = fonts.face(style.face);
            const QString text = page.text(run).toString();
            const double width = face.toMicrometres(face.widthUnits(text), style.pointSize) / 1000.0;
            texts.push_back({text, run.x / 1000.0, run.x / 1000.0 + width, run.baseline});
        }
        pages.push_back(std::move(texts));
    }
    return pages;
}

// No two texts of one line run into each other, and every text stays inside
// the printable width (6.35 mm margins on A4).
void expectNoOverlaps(const std::vector<PrintedText>& page) {
    for (std::size_t i = 0; i < page.size(); ++i)
        for (std::size_t j = i + 1; j < page.size(); ++j)
            if (std::abs(page[i].baseline - page[j].baseline) < 1500)
                EXPECT_TRUE(page[i].right <= page[j].left || page[j].right <= page[i].left)
                    << page[i].text.toStdString() << " runs into " << page[j].text.toStdString();
    for (const PrintedText& t : page) {
        EXPECT_GE(t.left, 6.35) << t.text.toStdString();
        EXPECT_LE(t.right, 6.35 + 197.38) << t.text.toStdString();
    }
}

}  // namespace

TEST(R203Figures, LargeWeightsPrintWholeInEveryBandWithoutRunningIntoTheirNeighbours) {
    const platform::i18n::ScopedFormatSettings brazilian{platform::i18n::FormatSettings{}};
    struct Case {
        double weight;
        qint64 boxes;
        int dates, perDate;
        QString detail, dateSum, manifestSum, total;
    };
    const Case cases[] = {
        // 1,000 t over the report, 500 t per production date.
        {125000.0, 5000, 2, 4, "125.000,000", "500.000,000", "1.000.000,000", "1.000.000,000"},
        // One detail line of 1,000 t; 2,000 t per date, 10,000 t per manifest.
        {1000000.0, 40000, 5, 2, "1.000.000,000", "2.000.000,000", "10.000.000,000", "10.000.000,000"},
        // 100,000 t per production date and over the report.
        {25000000.0, 1000000, 1, 4, "25.000.000,000", "100.000.000,000", "100.000.000,000", "100.000.000,000"},
        // Figures beyond any plant: still whole.
        {123456789012.5, 987654321, 1, 3, "123.456.789.012,500", "370.370.367.037,500", "370.370.367.037,500",
         "370.370.367.037,500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total.toStdString());
        auto report = CriaRelatorioR203();
        auto pipeline = rows(c.weight, c.boxes, c.dates, c.perDate);
        const auto document = generate(*report, *pipeline);
        std::vector<QString> all;
        for (const auto& page : printedTexts(*document)) {
            for (const PrintedText& t : page) all.push_back(t.text);
            expectNoOverlaps(page);
        }
        const auto count = [&](const QString& text) { return std::count(all.begin(), all.end(), text); };
        EXPECT_EQ(count(c.detail), c.dates * c.perDate + (c.detail == c.dateSum ? c.dates : 0));
        EXPECT_GE(count(c.dateSum), c.dates);
        EXPECT_GE(count(c.manifestSum), 2) << "manifest footer and TOTAL";
        EXPECT_GE(count(c.total), 1);
        const QString boxes = QString::number(c.boxes * c.dates * c.perDate);
        EXPECT_GE(count(boxes), 2) << boxes.toStdString();
    }
}

// Production dates stored with a time of day print as dates in the
// production-date footer, between "Data de Produção", "a" and the weight.
TEST(R203Figures, ProductionDatesWithATimeOfDayKeepTheFooterReadable) {
    const platform::i18n::ScopedFormatSettings brazilian{platform::i18n::FormatSettings{}};
    auto report = CriaRelatorioR203();
    auto pipeline = rows(1234.5, 10, 3, 2, QTime(14, 37, 5));
    const auto document = generate(*report, *pipeline);
    int footers = 0;
    for (const auto& page : printedTexts(*document)) {
        expectNoOverlaps(page);
        for (const PrintedText& caption : page) {
            if (caption.text != QStringLiteral("Data de Produção")) continue;
            ++footers;
            QStringList line;
            for (const PrintedText& t : page)
                if (std::abs(t.baseline - caption.baseline) < 1500) line << t.text;
            EXPECT_TRUE(line.contains("01/03/2026") && line.contains("a") && line.contains("03/03/2026"))
                << line.join(" | ").toStdString();
            EXPECT_FALSE(line.join(' ').contains(':')) << "no time of day: " << line.join(" | ").toStdString();
        }
    }
    EXPECT_EQ(footers, 3);
}

TEST(FigureFit, AWideFigureGrowsTowardsItsFreeSideOrPrintsSmaller) {
    struct Case {
        const char* what;
        Micrometres width;
        Alignment alignment;
        Micrometres freeLeft, freeRight;
        Micrometres left;
        double scale;
    };
    // Box from 100 mm, 10 mm wide.
    const Case cases[] = {
        {"right-aligned, room on the left", 14000, Alignment::Right, 50000, 110000, 96000, 1.0},
        {"right-aligned, room up to its neighbour", 14000, Alignment::Right, 98000, 110000, 98000, 12.0 / 14},
        {"right-aligned, neighbour reaching into the box", 14000, Alignment::Right, 103000, 110000, 100000, 10.0 / 14},
        {"left-aligned, room on the right", 14000, Alignment::Left, 100000, 150000, 100000, 1.0},
        {"left-aligned, room up to its neighbour", 20000, Alignment::Left, 0, 115000, 100000, 15.0 / 20},
        {"centred, room on both sides", 14000, Alignment::Center, 90000, 120000, 98000, 1.0},
        {"centred, the nearer neighbour bounds both sides", 20000, Alignment::Center, 97000, 150000, 97000, 16.0 / 20},
    };
    for (const Case& c : cases) {
        const FigurePlacement placed = placeFigure(c.width, 100000, 10000, c.alignment, c.freeLeft, c.freeRight);
        EXPECT_NEAR(placed.scale, c.scale, 1e-9) << c.what;
        EXPECT_NEAR(placed.left, c.left, 1) << c.what;
    }
}

TEST(FigureFit, FiguresAreNumbersDatesAndTimes) {
    for (const char* figure : {"1.059.751,094", "-12,5", "(3.000)", "24/06/2026", "08:55:00", "12 %", "4021"})
        EXPECT_TRUE(isFigureText(QString::fromUtf8(figure))) << figure;
    for (const char* text : {"", "-", "GTA PR-000123", "Lote 12", "R$ 10,00", "1e5"})
        EXPECT_FALSE(isFigureText(QString::fromUtf8(text))) << text;
}

// The engine measures text through Qt's font database, which needs a
// QGuiApplication; ctest runs the tests on the offscreen platform.
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
