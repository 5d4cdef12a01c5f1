/*
 * Shows an error to the user in a frameless window with a readable text, and keeps the technical
 * text for copying. Translate sorts the exception: an Abort ends silently, an accounting error
 * goes to its own window, and the rest passes through showTranslated into Memo1 and a modal show.
 * The copy command draws on the text shown, the raw message and the failure of the translation, so
 * these must be set before the window opens.
 */
#include "errors/error_dialog.h"

#include "errors/accounting_error_path.h"
#include "errors/error_dialog_art.h"
#include "errors/error_text.h"
#include "errors/message_translation.h"
#include "platform/core/abort.h"
#include "platform/ui/fonts.h"
#include "platform/ui/guard.h"
#include "platform/ui/popup_menu.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolButton>

TF_Erro* F_Erro = nullptr;

namespace {

// Sets the three text roles together, so one helper colours both the edit and the button.
void setTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Text, colour);
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    widget->setPalette(palette);
}

QLabel* makePicture(QWidget* parent, const QString& name, const QRect& place, const QPixmap& picture) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(place);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Clicks pass through the picture to the form below, so decoration never takes input.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setFocusPolicy(Qt::NoFocus);
    label->setPixmap(picture);
    return label;
}

}  // namespace

TF_Erro::TF_Erro(QWidget* parent) : platform::ui::Form(parent) {
    setObjectName(QStringLiteral("F_Erro"));
    setWindowTitle(QStringLiteral("Mensagem"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(479, 208);
    setScreenCentred(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);

    // Made first because Qt stacks later siblings on top: the background fills the form and would
    // otherwise cover the text and the button.
    Image1 = makePicture(this, QStringLiteral("Image1"), rect(), errors::errorBackground());
    Image2 = makePicture(this, QStringLiteral("Image2"), QRect(164, 14, 53, 57), errors::errorIcon());

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(159, 71, 305, 90);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setReadOnly(true);
    Memo1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Memo1->setFocusPolicy(Qt::StrongFocus);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setTextColour(Memo1, platform::ui::navy());

    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setGeometry(270, 169, 100, 25);
    SpeedButton1->setText(QStringLiteral("&OK"));
    SpeedButton1->setAutoRaise(true);
    // Without focus of its own, the button leaves the keyboard and the selection with Memo1 when
    // clicked.
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    SpeedButton1->setFont(platform::ui::toolButtonFont());
    setTextColour(SpeedButton1, platform::ui::navy());
    platform::ui::connectGuarded(SpeedButton1, &QToolButton::clicked, this,
                                 [this](bool) { SpeedButton1Click(SpeedButton1); });

    PopupMenu1 = platform::ui::createPopupMenu(this, QStringLiteral("PopupMenu1"));
    Copiarinformaestcnicas1 = platform::ui::addMenuItem(PopupMenu1, QStringLiteral("Copiarinformaestcnicas1"),
                                                        QStringLiteral("Copiar informações técnicas"));
    Fechar1 = platform::ui::addMenuItem(PopupMenu1, QStringLiteral("Fechar1"), QStringLiteral("Fechar"),
                                        QKeySequence(Qt::Key_Return));
    platform::ui::connectGuarded(Copiarinformaestcnicas1, &QAction::triggered, this,
                                 [this](bool) { Copiarinformaestcnicas1Click(Copiarinformaestcnicas1); });
    // The menu item and the button share one handler, so both close with Accepted.
    platform::ui::connectGuarded(Fechar1, &QAction::triggered, this, [this](bool) { SpeedButton1Click(Fechar1); });
    platform::ui::attachPopupMenu(Memo1, PopupMenu1);
}

TF_Erro::~TF_Erro() {
    // Clears the global only if it still points here; another dialog may have taken its place.
    if (F_Erro == this) F_Erro = nullptr;
}

void TF_Erro::Translate(QObject* Sender, const std::exception& E) {
    Q_UNUSED(Sender);
    if (dynamic_cast<const platform::Abort*>(&E)) return;
    const std::string message = E.what();
    // Tested before sMensagemTecnica is set, so an accounting error leaves the stored technical
    // text alone and does not open this window. An exception from that path goes on to the caller.
    if (errors::isAccountingError(message)) {
        errors::showAccountingInconsistencies();
        return;
    }
    sMensagemTecnica = QString::fromStdString(message);
    showTranslated(message);
}

void TF_Erro::showTranslated(const std::string& technical) {
    const errors::MessageForUser message = errors::messageForUser(technical);
    translationFailure_ = message.translationFailure;
    Memo1->setPlainText(errors::textLines(message.text).join(QLatin1Char('\n')));
    showModal();
}

void TF_Erro::FormShow() { Memo1->setFocus(Qt::OtherFocusReason); }

void TF_Erro::SpeedButton1Click(QObject*) { setModalResult(QDialog::Accepted); }

// Memo1 holds its lines joined by a bare newline, so the line ends are converted on the way out.
QString TF_Erro::shownText() const { return errors::withCrLf(Memo1->toPlainText()); }

void TF_Erro::Copiarinformaestcnicas1Click(QObject*) {
    QGuiApplication::clipboard()->setText(
        errors::technicalInformation(shownText(), sMensagemTecnica, translationFailure_));
}
