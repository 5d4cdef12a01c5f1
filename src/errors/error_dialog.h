#pragma once
#include "platform/ui/form.h"

#include <QString>
#include <exception>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolButton;

// The module's error dialog, "Mensagem": a borderless window with the
// database's translation of an error text, an OK button, and a pop-up menu
// on the message that copies the shown and the technical text. Translate is
// the application-level error handler; an error that carries the database's
// accounting mark opens the accounting-inconsistency window instead.
class TF_Erro : public platform::ui::Form {
    Q_OBJECT
public:
    explicit TF_Erro(QWidget* parent = nullptr);
    ~TF_Erro() override;

    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Copiarinformaestcnicas1 = nullptr;
    QAction* Fechar1 = nullptr;

    // The error's own text, as the error dialog last showed it.
    QString sMensagemTecnica;

    // The application-level error handler. Only the error's text counts.
    // The silent abort is ignored. An error of the accounting path (or of
    // showing the dialog) leaves the handler; a failed translation does not:
    // the technical text is shown instead.
    void Translate(QObject* Sender, const std::exception& E);
    void SpeedButton1Click(QObject* Sender);
    void Copiarinformaestcnicas1Click(QObject* Sender);

    // The memo's text as shown: its lines joined with CR LF.
    QString shownText() const;
    // The error of the last translation query, empty when it answered.
    const QString& translationFailure() const { return translationFailure_; }

protected:
    void FormShow() override;

private:
    void showTranslated(const std::string& technical);

    QString translationFailure_;
};

// The shared instance, created hidden when the module starts and destroyed
// when it ends. Cleared when the dialog is destroyed.
extern TF_Erro* F_Erro;
