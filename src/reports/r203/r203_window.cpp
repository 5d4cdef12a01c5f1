/*
 * Builds the R203 dialog, checks what the user enters and runs the report to the printer or a
 * preview. The manifest number and the period exclude each other: a non-zero manifest clears and
 * locks both dates, and zero unlocks them. A print click collects the fields into one choice
 * object, runs the query under a progress window and stores the resulting filter flags in the
 * window. The report's before-print hook later reads those flags and the same fields to fill the
 * page header, so the flags must be set before printing or previewing starts.
 */
#include "reports/r203/r203_window.h"

#include "reports/r203/r203_description.h"

#include "dbhelpers/query_helpers.h"
#include "forms/dateedit/date_edit.h"
#include "forms/numedit/num_edit.h"
#include "forms/search/pesquisa_global5.h"
#include "output/preview.h"
#include "platform/core/abort.h"
#include "platform/core/clock.h"
#include "platform/core/day_count.h"
#include "platform/db/errors.h"
#include "platform/i18n/format_settings.h"
#include "platform/ui/exit_handler.h"
#include "platform/ui/guard.h"
#include "platform/ui/message_box.h"
#include "platform/ui/progress.h"
#include "reports/r203/r203_query.h"

#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QScopeGuard>
#include <QToolButton>
#include <memory>

// A QPointer becomes null by itself when the window is destroyed, so a reader must test it before
// use.
QPointer<TF_RRelatorioCarregamentoRastreabilidade> F_RRelatorioCarregamentoRastreabilidade;

namespace {
using platform::ui::MessageKind;

// Positions of the window's resource are measured from the top of the
// client area, above the tool strip; the fields live below it.
constexpr int kToolStripHeight = 37;

// Gives a widget its object name and position and returns it with its own type, so creation and
// assignment fit on one line. A top of 83 in resource units lands at y = 46 in the client area.
// Without a positive width the widget takes its natural size.
template <class W>
W* place(W* widget, const char* name, int left, int top, int width = -1) {
    widget->setObjectName(QLatin1String(name));
    widget->move(left, top - kToolStripHeight);
    if (width > 0) widget->resize(width, widget->sizeHint().height());
    else widget->adjustSize();
    return widget;
}

QLabel* caption(QWidget* parent, const char* name, const QString& text, int left, int top, Qt::Alignment align) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(align | Qt::AlignVCenter);
    return place(label, name, left, top);
}

QIcon magnifierGlyph() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 128), 2));
    p.drawEllipse(QRectF(2, 2, 8, 8));
    p.setPen(QPen(QColor(0, 0, 128), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9.5, 9.5), QPointF(14, 14));
    return QIcon(pixmap);
}

// What the progress window says while the report's query runs.
QString textoConsulta(long linhasLidas) {
    if (linhasLidas <= 0) return QStringLiteral("Consultando o banco de dados...");
    return QStringLiteral("Consultando o banco de dados... (%1 linhas lidas)").arg(linhasLidas);
}

}  // namespace

TF_RRelatorioCarregamentoRastreabilidade::TF_RRelatorioCarregamentoRastreabilidade(QWidget* parent)
        : TF_Print_Form5(parent), Q_Empresa(AliasRelatorios()) {
    setObjectName(QStringLiteral("F_RRelatorioCarregamentoRastreabilidade"));
    setWindowTitle(QStringLiteral("R203 - Relatório de Carregamento"));
    Q_Empresa.setLines(R203EmpresaQueryLines());
    buildFields();
    // One handler serves both buttons; it tells them apart by the sender.
    bindVisualiza(&TF_Print_Form5::B_ImprimeClick);
    R203.RB_Relatorio->beforePrint = [this](platform::report::Report&) { RB_RelatorioBeforePrint(); };
    setFixedSize(490, 214);
}

TF_RRelatorioCarregamentoRastreabilidade::~TF_RRelatorioCarregamentoRastreabilidade() = default;

void TF_RRelatorioCarregamentoRastreabilidade::buildFields() {
    QWidget* area = clientArea();
    Label2 = caption(area, "Label2", QStringLiteral("Empresa"), 37, 83, Qt::AlignLeft);
    DBLookupComboBox1 = place(new QComboBox(area), "DBLookupComboBox1", 82, 80, 375);
    Label1 = caption(area, "Label1", QStringLiteral("Período"), 40, 109, Qt::AlignRight);
    edtDataInicial = place(new DateEdit(area), "edtDataInicial", 82, 106, 93);
    Label4 = caption(area, "Label4", QStringLiteral("a"), 178, 109, Qt::AlignHCenter);
    edtDataFinal = place(new DateEdit(area), "edtDataFinal", 197, 106, 93);
    Label3 = caption(area, "Label3", QStringLiteral("Romaneio"), 30, 134, Qt::AlignRight);

    edtRomaneio = place(new TNumEdit(area), "edtRomaneio", 82, 131, 70);
    edtRomaneio->setAlignment(TNumEdit::taRightJustify);
    edtRomaneio->setDecimals(0);
    edtRomaneio->setShowSeparator(true);
    edtRomaneio->setValue(0);
    platform::ui::onExit(edtRomaneio, [this](QObject* sender) { edtRomaneioExit(sender); });
    // F3 in the manifest field opens the manifest search, as the search button does.
    edtRomaneio->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers modifiers) {
        // The keypad flag is masked out before the test, so it does not matter; F3 with Shift,
        // Ctrl or Alt is left alone.
        if (key != Qt::Key_F3 || (modifiers & ~Qt::KeypadModifier) != Qt::NoModifier) return;
        key = 0;
        b_romaneio->click();
    };

    b_romaneio = place(new QToolButton(area), "b_romaneio", 154, 131);
    b_romaneio->setAutoRaise(true);
    // Without a focus policy, a click on the button does not pull the focus out of the field that
    // has it.
    b_romaneio->setFocusPolicy(Qt::NoFocus);
    b_romaneio->setIcon(magnifierGlyph());
    b_romaneio->setFixedSize(21, 21);
    b_romaneio->setToolTip(QStringLiteral("Pesquisar romaneio (F3)"));
    connect(b_romaneio, &QToolButton::clicked, this,
            [this] { platform::ui::guarded(b_romaneio, [this] { b_romaneioClick(b_romaneio); }); });

    lblRomaneio = place(new QLabel(QStringLiteral("< Todos >"), area), "lblRomaneio", 176, 134);
    QFont bold(QStringLiteral("MS Sans Serif"), 8, QFont::Bold);
    lblRomaneio->setFont(bold);
    lblRomaneio->setStyleSheet(QStringLiteral("color: navy"));
    lblRomaneio->setFixedWidth(157);

    setTabOrder(DBLookupComboBox1, edtDataInicial);
    setTabOrder(edtDataInicial, edtDataFinal);
    setTabOrder(edtDataFinal, edtRomaneio);
}

void TF_RRelatorioCarregamentoRastreabilidade::setToday() {
    const double today = platform::toDayCount(platform::localNow().date());
    edtDataInicial->setDate(today);
    edtDataFinal->setDate(today);
}

void TF_RRelatorioCarregamentoRastreabilidade::FormShow() {
    TF_Print_Form5::FormShow();
    Q_Empresa.open();
    // Emptying the list first keeps a second showing from adding the companies again.
    DBLookupComboBox1->clear();
    for (; !Q_Empresa.eof(); Q_Empresa.next())
        DBLookupComboBox1->addItem(QString::fromStdString(Q_Empresa.field("razao_social").toString()),
                                   qint64(Q_Empresa.field("codigo_empresa").toInt()));
    // findData gives -1 when the current company is not in the list. The combo box then shows
    // nothing, and codigoEmpresaSelecionada falls back to the first row. The codes are stored and
    // searched as qint64, so the types agree.
    DBLookupComboBox1->setCurrentIndex(DBLookupComboBox1->findData(qint64(GetEmpresaAtual())));
    setToday();
    DBLookupComboBox1->setFocus();
}

double TF_RRelatorioCarregamentoRastreabilidade::codigoEmpresaSelecionada() const {
    // With no company shown, the list stands on its first row.
    if (DBLookupComboBox1->currentIndex() >= 0) return DBLookupComboBox1->currentData().toDouble();
    // An empty list gives company code 0.
    return DBLookupComboBox1->count() > 0 ? DBLookupComboBox1->itemData(0).toDouble() : 0.0;
}

// Runs when the user leaves the manifest field and also after a pick in the search. A number
// without a description is refused before the dates are touched, so a wrong entry leaves the
// period as it was.
void TF_RRelatorioCarregamentoRastreabilidade::edtRomaneioExit(QObject*) {
    // NaN differs from 0 and so enters this branch; it then fails both range comparisons and ends
    // as an invalid manifest.
    if (const double typed = edtRomaneio->Value(); typed != 0) {
        // A number no manifest can have (beyond 64 bits, or not a number at
        // all) is as invalid as one that does not exist.
        const bool fits = typed > -9223372036854775808.0 && typed < 9223372036854775808.0;
        // The range is tested before the cast because converting an out-of-range double to a
        // 64-bit integer is undefined. An empty description is the one sign of an invalid number
        // used below.
        lblRomaneio->setText(fits ? QString::fromStdString(DescricaoRomaneioR203(std::int64_t(typed))) : QString());
        if (lblRomaneio->text().isEmpty()) {
            platform::ui::showMessage(MessageKind::Error, QStringLiteral("Romaneio Inválido"));
            edtRomaneio->setFocus();
            platform::abort();
        }
        edtDataInicial->clearDate();
        edtDataFinal->clearDate();
        edtDataInicial->setEnabled(false);
        edtDataFinal->setEnabled(false);
    } else {
        lblRomaneio->setText(QStringLiteral("< Todos >"));
        edtRomaneio->setValue(0);
        edtDataInicial->setEnabled(true);
        edtDataFinal->setEnabled(true);
        setToday();
    }
}

std::string TF_RRelatorioCarregamentoRastreabilidade::sqlPesquisaRomaneio() const {
    // The code goes through qint64 because to_string on a double would write 5 as "5.000000".
    return R203ManifestSearchSql(std::to_string(qint64(codigoEmpresaSelecionada())),
                                 edtDataInicial->dateText().toStdString(), edtDataFinal->dateText().toStdString());
}

void TF_RRelatorioCarregamentoRastreabilidade::b_romaneioClick(QObject*) {
    edtRomaneio->setFocus();
    // The shared look-up reads where this window reads, for this look-up.
    platform::db::Query& pesquisa = F_PesquisaGlobal5->Query;
    const std::string aliasAnterior = pesquisa.databaseName();
    pesquisa.setDatabaseName(AliasRelatorios());
    // The look-up form is shared, so its database name is put back on every way out, including the
    // early return and an exception.
    const auto restaura = qScopeGuard([&] { pesquisa.setDatabaseName(aliasAnterior); });
    const platform::db::Value chosen = F_PesquisaGlobal5->Open(sqlPesquisaRomaneio(), 1, 1, 1, pgWordSearch, "");
    // A null value means nothing was chosen; the manifest field and the dates keep their state.
    if (chosen.isNull()) return;
    edtRomaneio->setValue(chosen.toDouble());
    // Applies the same check and date locking as leaving the field, so a picked number and a typed
    // one end in the same state.
    edtRomaneioExit(b_romaneio);
}

void TF_RRelatorioCarregamentoRastreabilidade::focusFor(const R203Aviso& aviso) {
    if (aviso.foco == R203Aviso::Foco::DataInicial) edtDataInicial->setFocus();
    if (aviso.foco == R203Aviso::Foco::DataFinal) edtDataFinal->setFocus();
}

// Both outputs share the preparation: the base handler runs first, then the fields are gathered
// and the query is opened. Only after that does the sender decide between printer and screen. A
// refusal or a cancellation stops before anything is output.
void TF_RRelatorioCarregamentoRastreabilidade::B_ImprimeClick(QObject* Sender) {
    TF_Print_Form5::B_ImprimeClick(Sender);
    Relatorio = &R203.Relatorio;
    // Cleared first, so that a run which stops early does not keep the flags of the run before it.
    vFiltroPeriodo = 0;
    vFiltroRomaneio = 0;

    R203Escolha escolha;
    escolha.codigoEmpresa = codigoEmpresaSelecionada();
    escolha.textoRomaneio = edtRomaneio->text();
    escolha.romaneio = edtRomaneio->Value();
    escolha.dataInicial = edtDataInicial->date();
    escolha.dataFinal = edtDataFinal->date();
    escolha.dataInicialIncompleta = edtDataInicial->isIncomplete();
    escolha.dataFinalIncompleta = edtDataFinal->isIncomplete();
    // Declared outside the try block so that the handler for a refusal can still read the flags
    // set before the exception.
    R203Filtros filtros;
    try {
        // After half a second the query shows a progress window whose
        // "Cancelar" stops it; a cancelled run ends silently.
        platform::ui::Progress progress(QStringLiteral("Relatório"), this);
        progress.report(textoConsulta(0));
        PreparaRelatorioR203(R203.Q_RelatorioCarregamento, escolha, filtros, [&progress](long rows) {
            progress.report(textoConsulta(rows));
            // The returned value tells the running query whether to stop; true asks for
            // cancellation.
            return progress.cancelRequested();
        });
        // Cancelled as the last rows came in: nothing more is done either.
        if (progress.cancelRequested()) {
            // Here the preparation returned normally instead of throwing, so the query has to be
            // closed by hand.
            R203.Q_RelatorioCarregamento.close();
            platform::abort();
        }
    } catch (const platform::db::QueryCancelled&) {
        platform::abort();
    } catch (const R203Aviso& aviso) {
        vFiltroRomaneio = filtros.vFiltroRomaneio;
        vFiltroPeriodo = filtros.vFiltroPeriodo;
        platform::ui::showMessage(
            aviso.tipo == R203Aviso::Tipo::Informacao ? MessageKind::Information : MessageKind::Warning, aviso.texto);
        // The focus moves after the message has been shown, and only when the refusal concerns one
        // of the two dates.
        focusFor(aviso);
        platform::abort();
    }
    vFiltroRomaneio = filtros.vFiltroRomaneio;
    vFiltroPeriodo = filtros.vFiltroPeriodo;

    // Only the print button leads to the printer; any other sender gets the preview.
    if (Sender == B_Imprime) {
        Relatorio->allowPrintToFile = true;
        Relatorio->deviceType = output::OutputDevice::Printer;
        Relatorio->print(this);
    } else {
        Relatorio->deviceType = output::OutputDevice::Screen;
        // The unique_ptr destroys the preview when this block ends, even on an exception. Having
        // the window as Qt parent does no harm, since a deleted child removes itself from its
        // parent. F_Preview only borrows the pointer.
        std::unique_ptr<TF_Preview> preview(new TF_Preview(this));
        F_Preview = preview.get();
        preview->Execute(*Relatorio);
    }
}

void TF_RRelatorioCarregamentoRastreabilidade::RB_RelatorioBeforePrint() {
    auto& report = *R203.RB_Relatorio;
    auto& logo = report.element<platform::report::ImageElement>(QStringLiteral("ppLogo"));
    const QString usuario = QString::fromStdString(GetUsuarioBanco());
    // The tag is set only when the logo is visible, so a run with a hidden logo does not use up
    // the single loading.
    if (logo.visible && logoTag_ == 0) {
        logoTag_ = 1;
        PoeLogoR203(report, GetLogoEmpresa());
    }
    R203Filtros filtros;
    filtros.vFiltroRomaneio = int(vFiltroRomaneio);
    filtros.vFiltroPeriodo = int(vFiltroPeriodo);
    // The header shows the fields as they stand at print time, while the flags come from the last
    // prepared run.
    PreencheCabecalhoR203(report, R203Cabecalho{usuario, DBLookupComboBox1->currentText(), edtRomaneio->text(),
                                                edtDataInicial->dateText(), edtDataFinal->dateText(), filtros});
}

// The window belongs to its owner through Qt's parent link; with a null owner the caller must
// delete it. A second call makes the global point to the newer window.
QDialog* createR203Window(QWidget* owner) {
    auto* window = new TF_RRelatorioCarregamentoRastreabilidade(owner);
    F_RRelatorioCarregamentoRastreabilidade = window;
    return window;
}
