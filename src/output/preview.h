#pragma once
#include "platform/ui/form.h"

#include <QPointer>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QToolButton;
class TNumEdit;

namespace output {
class FindBar;
class PageThumbnails;
class PrintableReport;
class ReportViewer;
}  // namespace output

// The module's report preview: a maximised window "Visualização" that shows
// a report page by page, with page navigation, a page-number box, a zoom
// list, printing and closing, all reachable from the keyboard. It does not
// build the report: it asks it for its pages once per showing, as the
// page-number box takes the focus when the window opens.
//
// Use: create, Execute(report), release the window.
class TF_Preview : public platform::ui::Form {
    Q_OBJECT
public:
    explicit TF_Preview(QWidget* parent = nullptr);
    ~TF_Preview() override;

    // Shows the report modally (through the modal seam) and returns when the
    // window closes. The report must outlive the call; the window lets go of
    // it when the call returns.
    int Execute(output::PrintableReport& report);

    QFrame* ToolBar1 = nullptr;
    QToolButton* B_Sair = nullptr;
    QToolButton* B_Imprime = nullptr;
    QFrame* ToolButton7 = nullptr;
    QFrame* Panel4 = nullptr;
    QFrame* Panel2 = nullptr;
    QLabel* Label1 = nullptr;  // "Paginação"
    QToolButton* SpeedButton3 = nullptr;
    QToolButton* SpeedButton4 = nullptr;
    TNumEdit* NumEdit1 = nullptr;
    QToolButton* SpeedButton5 = nullptr;
    QToolButton* SpeedButton6 = nullptr;
    QFrame* Panel3 = nullptr;
    QLabel* Label2 = nullptr;  // "Zoom"
    QComboBox* AdrockComboBox1 = nullptr;
    output::ReportViewer* ppViewer1 = nullptr;
    QFrame* Panel1 = nullptr;
    QLabel* L_Status = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Imprime1 = nullptr;
    QAction* N1 = nullptr;
    QAction* Irparapgina1 = nullptr;
    QAction* Zoom1 = nullptr;
    QAction* Aproximar1 = nullptr;  // Ctrl+plus
    QAction* Afastar1 = nullptr;    // Ctrl+minus
    QAction* N3 = nullptr;
    QAction* Sair1 = nullptr;

    // Beyond the window's designed controls: finding text (Ctrl+F, F3,
    // Shift+F3) and a side panel of page pictures (F9).
    QToolButton* B_Localizar = nullptr;
    QToolButton* B_Miniaturas = nullptr;
    output::FindBar* BarraLocalizar = nullptr;
    output::PageThumbnails* Miniaturas = nullptr;
    QAction* Localizar1 = nullptr;          // Ctrl+F
    QAction* LocalizarProximo1 = nullptr;   // F3
    QAction* LocalizarAnterior1 = nullptr;  // Shift+F3
    QAction* Miniaturas1 = nullptr;         // F9

    // True once the report has been generated for this showing.
    bool Executed = false;

    void NumEdit1Enter(QObject* Sender);
    void NumEdit1Exit(QObject* Sender);
    void NumEdit1KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void ppViewer1PageChange(QObject* Sender);
    void ppViewer1StatusChange(QObject* Sender);
    void AdrockComboBox1Change(QObject* Sender);
    void SpeedButton3Click(QObject* Sender);
    void SpeedButton4Click(QObject* Sender);
    void SpeedButton5Click(QObject* Sender);
    void SpeedButton6Click(QObject* Sender);
    void B_ImprimeClick(QObject* Sender);
    void B_SairClick(QObject* Sender);
    void Imprime1Click(QObject* Sender);
    void Irparapgina1Click(QObject* Sender);
    void Zoom1Click(QObject* Sender);
    void Sair1Click(QObject* Sender);

protected:
    void FormShow() override;

private:
    void buildToolBar();
    void buildPopupMenu();
    // Widens the page-number box (and its panel) to take every page number
    // of the report.
    void fitPageBox(int pageCount);
    // Ctrl+wheel, Ctrl+plus, Ctrl+minus: the zoom list's next percentage.
    void zoomStep(int steps);
    void showThumbnails(bool shown);
};

// The preview window being shown, if any.
extern QPointer<TF_Preview> F_Preview;
