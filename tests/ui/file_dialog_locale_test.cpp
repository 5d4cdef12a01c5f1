// Qt's file chooser writes sizes and dates in the module's locale, not in the
// process's (this test runs with LANG=C and LC_ALL=C).
#include "platform/ui/file_dialog_locale.h"
#include "platform/core/application_changes.h"
#include "qt_app.h"

#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLocale>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// The texts the chooser's detail view shows in the row of `name`.
QStringList rowTexts(QFileDialog& dialog, const QString& name) {
    // "treeView" is the object name inside Qt's own dialog. A native dialog has no such widget,
    // and the result is then an empty list.
    auto* view = dialog.findChild<QAbstractItemView*>(QStringLiteral("treeView"));
    if (!view || !view->model()) return {};
    QAbstractItemModel* model = view->model();
    // Rows are counted below the view's root index, which is the folder on display; the model's
    // top level is not that folder.
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < model->rowCount(root); ++row) {
        if (model->index(row, 0, root).data().toString() != name) continue;
        QStringList texts;
        for (int column = 0; column < model->columnCount(root); ++column)
            texts << model->index(row, column, root).data().toString();
        return texts;
    }
    // An empty list also means that no row has this name; the caller's check of the size catches
    // it.
    return {};
}

}  // namespace

TEST(FileDialogLocale, SizesAndDatesFollowTheModulesLocaleNotTheProcesss) {
    testApp();
    // 44667 / 1024 is 43.62, so the decimal sign alone tells the locales apart: a point here, a
    // comma in the chooser.
    ASSERT_EQ(QLocale::system().formattedDataSize(44667), "43.62 KiB") << "the process runs in the C locale";
    platform::application_changes::setDefaultLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    platform::ui::localizeFileDialogs();

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile file(folder.filePath(QStringLiteral("r203.pdf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(44667, 'x'));
    // setFileTime() needs an open file, so it comes before close(), and after the write, which
    // would change the time again.
    ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2026, 12, 18), QTime(10, 30)), QFileDevice::FileModificationTime));
    file.close();

    QFileDialog dialog;
    // Only Qt's own dialog is made of widgets and models the test can search.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setViewMode(QFileDialog::Detail);
    auto* files = dialog.findChild<QFileSystemModel*>();
    ASSERT_TRUE(files);
    // The folder is read in the background, so the spy must listen before setDirectory() starts
    // the reading.
    QSignalSpy loaded(files, &QFileSystemModel::directoryLoaded);
    dialog.setDirectory(folder.path());
    dialog.show();
    // The count is checked first because wait() waits for a new signal: one that had already
    // arrived would leave it waiting until the 30 seconds run out.
    ASSERT_TRUE(loaded.count() > 0 || loaded.wait(30000)) << "the folder is read";
    // Lets the view and its model handle what is still queued before the row is read.
    QCoreApplication::processEvents();

    const QStringList row = rowTexts(dialog, QStringLiteral("r203.pdf"));
    // The columns are name, size, type and date, so index 3 needs at least four texts.
    ASSERT_GE(row.size(), 4) << row.join(" | ").toStdString();
    EXPECT_EQ(row[1], "43,62 KiB");
    EXPECT_EQ(row[3], "18/12/2026 10:30");
    dialog.hide();

    // Once the module is gone, a host's chooser is Qt's again.
    platform::application_changes::undoAll();
    // Created after undoAll(), so it shows what a host gets from then on. A null proxy model is
    // QFileDialog's default.
    QFileDialog hosts;
    hosts.setOption(QFileDialog::DontUseNativeDialog, true);
    hosts.setDirectory(folder.path());
    hosts.show();
    EXPECT_EQ(hosts.proxyModel(), nullptr);
}
