/*
 * Builds the surroundings the error tests run in: a seeded database with an open connection, the
 * error dialog installed as the application's handler, and a window that raises errors from a real
 * click. The queries here name no connection, so they need an ErrorsDatabase whose connection is
 * still open. An exception thrown by a window's action passes through the guard to the handler and
 * on to F_Erro, so the dialog must be installed before the click.
 */
#include "errors_fixture.h"

#include "errors/error_dialog.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/error_handler.h"
#include "platform/ui/guard.h"
#include "platform/ui/testing/scripted_modal.h"

#include <QApplication>
#include <QEvent>
#include <QTest>

namespace errors_test {

QApplication& app() { return platform::ui::Application::instance().ensureQApplication(); }

ErrorsDatabase::ErrorsDatabase() {
    // Order 500 is complete. Order 501 has three gaps: no invoicing date, a product without an
    // account (4), and an item without a price (111).
    db_.sql(R"SQL(
UPDATE dorvel_fis.empresa SET conta_clientes = '1.1.2.01.001' WHERE codigo_empresa = 1;
INSERT INTO dorvel_ven.produto (sequencial_produto, codigo_produto, descricao, conta_contabil) VALUES
    (1, 1001, 'Picanha bovina resfriada', '3.1.1.01.001'),
    (4, 1014, 'Cupim bovino congelado', NULL);
INSERT INTO dorvel_ven.pedido (sequencial_pedido, codigo_empresa, numero_pedido, cliente, data_pedido, data_faturamento) VALUES
    (10, 1, 500, 'Supermercado Bom Preço', '2026-03-01', '2026-03-03'),
    (11, 1, 501, 'Casa de Carnes Estrela', '2026-03-02', NULL);
INSERT INTO dorvel_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, quantidade_caixas, peso, valor_unitario) VALUES
    (100, 10, 1, 10, 180.0, 68.90),
    (110, 11, 4, 3, 60.0, 31.90), (111, 11, 1, 1, 18.0, NULL);
)SQL");
    // Must precede setCompany, which already runs its block over this connection.
    host_ = std::make_unique<testsupport::HostConnection>(db_, "Data_Base");
    setCompany(1);
}

ErrorsDatabase::~ErrorsDatabase() = default;

void ErrorsDatabase::closeConnection() { host_.reset(); }

void ErrorsDatabase::execute(const std::string& sql) {
    platform::db::Query q;
    q.setText(sql);
    q.execute();
}

std::string ErrorsDatabase::value(const std::string& sql) {
    platform::db::Query q;
    q.setText(sql);
    q.open();
    return q.field(0).toString();
}

long ErrorsDatabase::count(const std::string& fromWhere) {
    // The caller passes what follows "from", so a where clause may be included.
    return std::stol(value("select count(*) from " + fromWhere));
}

void ErrorsDatabase::setCompany(double company) {
    platform::db::Query q;
    q.setText("BEGIN DORVEL.PKG_DORVEL.SET_EMPRESA(:empresa); END;");
    q.bind("empresa", company);
    q.execute();
}

void ErrorsDatabase::failAccounting(const std::string& order) {
    platform::db::Query q;
    q.setText("select dorvel_fis.pkg_contabilizacao.contabiliza_documento(:empresa, :especie, :documento) from dual");
    q.bind("empresa", 1.0);
    q.bind("especie", std::string("PEDIDO"));
    q.bind("documento", order);
    q.open();
}

InstalledErrorDialog::InstalledErrorDialog() {
    // Qt needs the QApplication to exist before any widget is created.
    app();
    F_Erro = new TF_Erro(platform::ui::Application::instance().ownerWindow());
    platform::ui::setErrorHandler([](QObject* s, const std::exception& e) { F_Erro->Translate(s, e); });
}

InstalledErrorDialog::~InstalledErrorDialog() {
    // The handler goes first because it dereferences F_Erro. The global is then cleared before the
    // delete, so it never points to a destroyed dialog.
    platform::ui::setErrorHandler({});
    TF_Erro* dialog = F_Erro;
    F_Erro = nullptr;
    delete dialog;
}

TriggerWindow::TriggerWindow(std::function<void()> action) {
    setObjectName(QStringLiteral("F_Trigger"));
    button = new QPushButton(QStringLiteral("Executar"), this);
    button->setObjectName(QStringLiteral("B_Executar"));
    button->setGeometry(10, 10, 100, 30);
    resize(200, 60);
    // The action is captured by value, so it outlives the constructor's argument.
    platform::ui::connectGuarded(button, &QPushButton::clicked, this, [action](bool) { action(); });
    platform::ui::showActive(*this);
}

void TriggerWindow::click() { QTest::mouseClick(button, Qt::LeftButton); }

// Delivers only deferred deletes, for all objects, without running an event loop.
void runDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

}  // namespace errors_test
