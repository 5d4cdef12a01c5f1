/*
 * Runs the host with a window: loads the module, hands it the session, offers its report in a menu
 * and stays in Qt's event loop until the application ends. The module is declared before the
 * window, so its functions stay loaded for as long as a menu action could call them.
 */
#include "host_main_window.h"

#include "erp_session.h"
#include "module_library.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>

namespace {
// Runs a module call; an error that escapes it is shown, never lost.
template <class F>
void callModule(QWidget* parent, F&& call) {
    // Qt does not support exceptions leaving a slot, so they stop here and the event loop goes on.
    try {
        call();
    } catch (const std::exception& e) {
        QMessageBox::critical(parent, "ERP", QString::fromUtf8(e.what()));
    }
}
}  // namespace

int runMainWindow(const HostOptions& options, ErpSession& session) {
    ModuleLibrary module(options.module);
    // DBSync reads these rows, so they must be written first.
    session.writeHandoff();
    module.DBSync(0, session.handle(), 0);

    QMainWindow window;
    window.setObjectName("ERPMainWindow");
    window.setWindowTitle(
        QString("ERP - %1 - empresa %2").arg(QString::fromStdString(options.user).toUpper()).arg(session.company()));
    auto* menu = window.menuBar()->addMenu("&Relatórios");
    auto* modal = menu->addAction("R203 - Relatório de Carregamento");
    modal->setObjectName("actionR203Modal");
    // The lambdas hold references to locals of this function, which is sound because exec()
    // returns before they go. The two report entries differ only in the last argument: 1 here, 0
    // for the free window.
    QObject::connect(modal, &QAction::triggered, &window, [&] { callModule(&window, [&] { module.ShowR203(0, 1); }); });
    auto* free = menu->addAction("R203 - Relatório de Carregamento (janela livre)");
    free->setObjectName("actionR203Free");
    QObject::connect(free, &QAction::triggered, &window, [&] { callModule(&window, [&] { module.ShowR203(0, 0); }); });
    menu->addSeparator();
    QObject::connect(menu->addAction("&Sair"), &QAction::triggered, &window, &QMainWindow::close);

    auto* info =
        new QLabel(QString("Banco de dados: %1\nUsuário: %2")
                       .arg(QString::fromStdString(options.database), QString::fromStdString(options.user).toUpper()));
    info->setMargin(24);
    window.setCentralWidget(info);
    window.resize(640, 360);
    window.show();
    const int result = qApp->exec();
    // Must run before the function returns, when ModuleLibrary's destructor closes the library.
    module.LibExit();
    return result;
}
