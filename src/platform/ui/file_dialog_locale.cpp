/*
 * Makes Qt's file choosers show sizes and times in the default locale. localizeFileDialogs puts
 * one FileDialogWatcher on the application; when a chooser is shown, the watcher gives it a
 * LocalizedFileModel, which rewrites two columns and passes the rest through.
 */
#include "platform/ui/file_dialog_locale.h"

#include "platform/core/application_changes.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QPointer>

namespace platform::ui {

namespace {

// The file system's sizes and times, written in the default locale.
class LocalizedFileModel : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || !index.isValid()) return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        // Default-constructed, so it follows QLocale::setDefault at the time of each call.
        const QLocale locale;
        switch (source.column()) {
            case 1:  // size; a folder has none
                if (files->isDir(source)) break;
                return locale.formattedDataSize(files->size(source));
            case 3:  // last modified
                return locale.toString(files->lastModified(source), QLocale::ShortFormat);
            default:
                break;
        }
        return QIdentityProxyModel::data(index, role);
    }
};

class FileDialogWatcher : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The filter sits on the application and sees the events of all its objects, so the cheap
        // test comes first.
        if (event->type() != QEvent::Show) return false;
        // Null for anything but a file chooser. One shown again already has the model and keeps
        // it.
        auto* dialog = qobject_cast<QFileDialog*>(watched);
        // A dialog of the desktop's own (native) shows no model of ours.
        if (dialog && !dynamic_cast<LocalizedFileModel*>(dialog->proxyModel()))
            dialog->setProxyModel(new LocalizedFileModel(dialog));
        return false;
    }
};

}  // namespace

void localizeFileDialogs() {
    // Becomes null when the application object deletes its child, so a later application object
    // gets a new watcher.
    static QPointer<FileDialogWatcher> watcher;
    QCoreApplication* app = QCoreApplication::instance();
    if (watcher || !app) return;
    watcher = new FileDialogWatcher;
    watcher->setParent(app);
    app->installEventFilter(watcher);
    application_changes::record("the file choosers' locale", [] {
        // With no application object left, the watcher went with it and the delete below acts on
        // null.
        if (QCoreApplication* current = QCoreApplication::instance()) current->removeEventFilter(watcher);
        delete watcher.data();
    });
}

}  // namespace platform::ui
