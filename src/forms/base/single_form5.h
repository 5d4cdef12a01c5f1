#pragma once
#include "forms/base/global_form5.h"

class QAction;
class QMenu;
class QToolButton;

// An ordinary window: the Exit button at the left of the strip, Esc through
// the window's pop-up menu (which clicks Exit, so a descendant that rebinds
// Exit also changes what Esc does) and Enter moving on as Tab.
class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget* parent = nullptr);
    ~TF_Single_Form5() override;

    QToolButton* B_Sair = nullptr;
    QMenu* PopupMenu3 = nullptr;
    QAction* Sair1 = nullptr;

    void B_SairClick(QObject* Sender);
    void Sair1Click(QObject* Sender);
    // Key preview: Enter-as-Tab.
    void FormKeyPress(QObject* Sender, QChar& Key);

protected:
    void FormCreate();
    void FormShow() override;
    void FormDestroy();
};
