// Renders the manifest look-up of the R203 window over the demo database to
// a PNG (SEARCH_DIALOG_PNG names the file; the temporary folder otherwise)
// and checks what the picture shows.
#include "db/demo/demo_data.h"
#include "db/erp_database.h"
#include "forms/data/db_grid.h"
#include "forms/search/pesquisa_global5.h"
#include "forms/search/pesquisa_global5_report.h"
#include "forms/search/slot_model.h"
#include "platform/db/connection.h"
#include "platform/ui/testing/scripted_modal.h"
#include "qt_app.h"
#include "search_test_support.h"
#include "temp_dir.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QTableView>

namespace {
// Every manifest of the demo database, newest first.
const std::string kManifests =
    "select r.sequencial_romaneio \"Romaneio\", TRUNC(r.data) \"Data\", r.placa_veiculo \"Placa\", "
    "r.motorista \"Motorista\", r.situacao \"Situação\" from dorvel_ven.romaneio r order by r.data desc";
// The manifest search text of the R203 window, company 1, first half of 2026.
const std::string kManifestSearch =
    "select /*PRG# 351*/ r.sequencial_romaneio \"Romaneio\",        TRUNC(r.data) \"Data\"   from dorvel_ven.romaneio "
    "r  "
    "where r.codigo_empresa =   1   and r.data_saida between '01/01/2026' and '30/06/2026'    and r.situacao = 'A'    "
    "order by r.data desc       ";

// Counts the pixels of area that pass test, each true adding 1. QRect's bottom and right are the
// last row and column inside the area, hence the inclusive bounds; an empty area gives 0.
int countColoured(const QImage& image, const QRect& area, const std::function<bool(QColor)>& test) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) n += test(image.pixelColor(x, y));
    return n;
}
}  // namespace

// testApp comes first because Qt widgets need an application object. The temporary folder is
// declared before the connection and the dialogs, so it outlives them.
TEST(SearchDialogSnapshot, ManifestLookUpOverTheDemoDatabase) {
    testApp();
    testsupport::TempDir dir;
    dorvel::embedded::DemoOptions options;
    options.lots = 20000;
    dorvel::embedded::buildDemoDatabase(dir.path(), options);
    dorvel::registerDatabaseEngines();
    platform::db::Connection connection("Data_Base");
    platform::db::ParameterList params;
    params.set("SERVER NAME", dir.path().string());
    params.set("USER NAME", dorvel::embedded::kDemoUser);
    // The password has to be the one the database was built with, so both come from the same
    // options.
    params.set("PASSWORD", options.password);
    connection.setParams(params);
    connection.openOwn();

    TF_PesquisaGlobal5 dialog;
    platform::ui::ScriptedModal modal;
    // Filled by the script, as the rows are gone once Open has closed the query.
    QImage picture;
    QStringList titles;
    int rows = 0;
    QString firstDate;
    modal.then([&](QDialog&) {
        rows = dialog.DBGrid1->dataModel().rowCount();
        for (int c = 0; c < dialog.DBGrid1->model()->columnCount(); ++c)
            titles << dialog.DBGrid1->model()->headerData(c, Qt::Horizontal).toString();
        firstDate = dialog.DBGrid1->model()->index(0, 1).data().toString();
        // Handles pending layout and paint events, so that the grab shows the finished window.
        QCoreApplication::processEvents();
        picture = dialog.grab().toImage();
    });
    // Field 4 preselects "Motorista" and operator 3 is "Contendo", both counted from 1.
    dialog.Open(kManifests, 1, 4, 3, pgWordSearch, {});

    const QString file = qEnvironmentVariableIsSet("SEARCH_DIALOG_PNG")
                             ? qEnvironmentVariable("SEARCH_DIALOG_PNG")
                             : QString::fromStdString((dir.path() / "search_dialog.png").string());
    // If the script never ran, the picture is null and save returns false, which ends the test
    // here.
    ASSERT_TRUE(picture.save(file)) << file.toStdString();

    EXPECT_EQ(titles, (QStringList{"Romaneio", "Data", "Placa", "Motorista", "Situação"}));
    EXPECT_GT(rows, 20) << "the demo database's manifests";
    // The anchors also rule out a time of day: TRUNC leaves only the date to show.
    EXPECT_TRUE(QRegularExpression("^\\d\\d/\\d\\d/2026$").match(firstDate).hasMatch()) << firstDate.toStdString();
    EXPECT_EQ(picture.size(), dialog.size());
    const QRect strip(0, 0, picture.width(), 30);
    const int white = countColoured(picture, strip, [](QColor c) { return c.lightness() > 245; });
    const int navy =
        countColoured(picture, strip, [](QColor c) { return c.blue() > 90 && c.red() < 60 && c.green() < 60; });
    // More than half of the top 30 pixel rows must be nearly white; at a width of 600 that is over
    // 9000 of 18000 pixels.
    EXPECT_GT(white, strip.width() * strip.height() / 2) << "a white tool strip";
    // Caption edges blended with white have too much red and green to count, so a low limit is
    // enough.
    EXPECT_GT(navy, 20) << "navy button captions";
    const QRect grid = dialog.DBGrid1->geometry();
    const int ink = countColoured(picture, grid, [](QColor c) { return c.lightness() < 90; });
    EXPECT_GT(ink, 200) << "the grid shows its rows";

    // The R203 window's own manifest search text runs through the dialog too.
    int openManifests = -1;
    QStringList searchTitles;
    modal.then([&](QDialog&) {
        openManifests = dialog.DBGrid1->dataModel().rowCount();
        for (int c = 0; c < dialog.DBGrid1->model()->columnCount(); ++c)
            searchTitles << dialog.DBGrid1->model()->headerData(c, Qt::Horizontal).toString();
        // The look-up opens with a single row and still waits for OK; closing by itself belongs to
        // a search.
        dialog.B_OKClick(nullptr);
    });
    const platform::db::Value chosen = dialog.Open(kManifestSearch, 1, 1, 1, pgWordSearch, {});
    EXPECT_EQ(searchTitles, (QStringList{"Romaneio", "Data"}));
    // A value of -1 would mean that the script never ran, as opposed to 0 for an empty result.
    EXPECT_EQ(openManifests, 1) << "company 1 has one open manifest in the demo data";
    EXPECT_FALSE(chosen.isNull());

    // The multi-select look-up over the same manifests, open ones active.
    TF_PesquisaGlobal5Report report;
    // ATIVO is 1 for situacao 'A' and 0 for any other; the rows with 0 are the ones expected in
    // red.
    report.parametrosPesquisa.Sql =
        "select 0 SEL, r.sequencial_romaneio \"Romaneio\", TRUNC(r.data) \"Data\", r.motorista \"Motorista\", "
        "case when r.situacao = 'A' then 1 else 0 end ATIVO from dorvel_ven.romaneio r order by r.data desc";
    report.parametrosPesquisa.utilizaMultiplasSelecao = true;
    QImage reportPicture;
    modal.then([&](QDialog&) {
        QTest::mouseClick(report.chkInativos, Qt::LeftButton);
        report.b_InverterSelecaoClick(nullptr);
        // The index must come from the model the grid displays; it makes the second column of the
        // third row current.
        report.cxGrid1->setCurrentIndex(report.slotModel().index(2, 1));
        QCoreApplication::processEvents();
        reportPicture = report.grab().toImage();
    });
    report.Open();
    // Unlike the first picture, this one is written only on request.
    if (qEnvironmentVariableIsSet("SEARCH_REPORT_PNG")) reportPicture.save(qEnvironmentVariable("SEARCH_REPORT_PNG"));
    // Strong red with little green or blue: (200, 0, 0) counts, while white fails on green and
    // black on red. A null picture has an empty rectangle, so the count stays 0 and the check
    // below fails.
    const int red = countColoured(reportPicture, reportPicture.rect(),
                                  [](QColor c) { return c.red() > 150 && c.green() < 90 && c.blue() < 90; });
    EXPECT_GT(red, 100) << "closed manifests drawn in red";
}
