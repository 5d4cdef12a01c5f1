/*
 * Checks how texts follow the active language, from a table of translations up to Qt's own
 * dialogs. A TranslationTable writes texts to the widgets and menu items it finds by object name,
 * and a LanguageDispatcher applies such tables to its linked windows whenever the language
 * changes. LanguageDispatcher::main() also sets the language of the module's messages, of message
 * boxes and of Qt's texts. That dispatcher is shared by the whole process, so tests that change it
 * put the previous language back.
 */
#include "platform/core/message_language.h"
#include "platform/i18n/language_dispatcher.h"
#include "platform/i18n/toolkit_translations.h"
#include "platform/ui/message_box.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/testing/scripted_modal.h"
#include "qt_app.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>

using namespace platform::i18n;

namespace {
// The three texts stand in the order Portuguese, Spanish, English. A component has one entry per
// property, which is why B_Visualiza appears twice.
TranslationTable printFormTable() {
    return TranslationTable({
        {"TF_Print_Form5", TranslatedProperty::Caption, {"Relatorio", "Reporte", "Report"}},
        {"B_Visualiza", TranslatedProperty::Caption, {"&Visualiza", "&Ver", "&View"}},
        {"B_Visualiza",
         TranslatedProperty::Hint,
         {"Exibir o relatório em vídeo", "Vea el informe en video", "View the report on video"}},
        {"B_Sair", TranslatedProperty::Caption, {"&Sair", "&Salir", "E&xit"}},
        {"Sair1", TranslatedProperty::Caption, {"Sair", "Salir", "Exit"}},
        {"B_Envia", TranslatedProperty::Caption, {"&Envia", "&Envia", "&Send"}},  // not on the window
    });
}

// Holds the components that the table names, except B_Envia. The widget itself gets no object
// name, so its title is found only through the name passed to applyTo or link.
struct Window {
    QWidget widget;
    QToolButton* visualiza = new QToolButton(&widget);
    QToolButton* sair = new QToolButton(&widget);
    QAction* sairItem = nullptr;
    Window() {
        visualiza->setObjectName("B_Visualiza");
        sair->setObjectName("B_Sair");
        QMenu* menu = platform::ui::createPopupMenu(&widget, "PopupMenu3");
        sairItem = platform::ui::addMenuItem(menu, "Sair1", "Sair");
    }
};
}  // namespace

TEST(TranslationTable, WritesCaptionsHintsAndTheWindowTitleByName) {
    testApp();
    const TranslationTable table = printFormTable();
    Window w;
    struct Case {
        int language;
        const char* title;
        const char* visualiza;
        const char* hint;
        const char* sair;
        const char* item;
    };
    const Case cases[] = {
        {kPortuguese, "Relatorio", "&Visualiza", "Exibir o relatório em vídeo", "&Sair", "Sair"},
        {kSpanish, "Reporte", "&Ver", "Vea el informe en video", "&Salir", "Salir"},
        {kEnglish, "Report", "&View", "View the report on video", "E&xit", "Exit"},
    };
    for (const Case& c : cases) {
        // The result counts the texts written: of six entries the title, two button captions, one
        // hint and one menu item are found, which makes 5.
        EXPECT_EQ(table.applyTo(&w.widget, "TF_Print_Form5", c.language), 5) << "B_Envia is not on the window";
        EXPECT_EQ(w.widget.windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(w.visualiza->text(), QString::fromUtf8(c.visualiza));
        EXPECT_EQ(w.visualiza->toolTip(), QString::fromUtf8(c.hint));
        EXPECT_EQ(w.sair->text(), QString::fromUtf8(c.sair));
        EXPECT_EQ(w.sairItem->text(), QString::fromUtf8(c.item));
    }
    // The English texts of the last round must still be there, so an unknown language neither
    // clears them nor falls back to another.
    EXPECT_EQ(table.applyTo(&w.widget, "TF_Print_Form5", 4), 0) << "a language outside 1..3 changes nothing";
    EXPECT_EQ(w.sair->text(), "E&xit");
}

TEST(LanguageDispatcher, LinkedWindowsFollowTheActiveLanguageWhileTheyLive) {
    testApp();
    // Declared before the dispatcher, which is given its address, so the table is destroyed after
    // it.
    const TranslationTable table = printFormTable();
    LanguageDispatcher dispatcher;
    dispatcher.setActiveLanguage(kSpanish);
    // On the heap so that it can be destroyed in mid-test while the dispatcher and the second
    // window live on.
    auto first = std::make_unique<Window>();
    Window second;
    dispatcher.link(&first->widget, &table, "TF_Print_Form5");
    dispatcher.link(&second.widget, &table, "TF_Print_Form5");
    EXPECT_EQ(first->sair->text(), "&Salir") << "linking applies the active language at once";
    EXPECT_EQ(dispatcher.linkedWindowCount(), 2);

    // The next language change must skip the destroyed window; touching its widgets would be a use
    // after free.
    first.reset();
    dispatcher.setActiveLanguage(kEnglish);
    EXPECT_EQ(second.sair->text(), "E&xit");
    EXPECT_EQ(second.widget.windowTitle(), "Report");
    EXPECT_EQ(dispatcher.linkedWindowCount(), 1) << "a destroyed window is dropped";

    // The dispatcher stores the 7, but the table has no text for it, so the window stays English.
    dispatcher.setActiveLanguage(7);
    EXPECT_EQ(dispatcher.activeLanguage(), 7) << "the range is not checked";
    EXPECT_EQ(second.sair->text(), "E&xit");
    EXPECT_EQ(LanguageDispatcher::languageName(2), "Spanish");
    EXPECT_EQ(LanguageDispatcher::languageName(7), "");
}

TEST(LanguageDispatcher, TheMainDispatcherAloneSetsTheLanguageOfTheModulesMessages) {
    auto& dispatcher = LanguageDispatcher::main();
    const int previous = dispatcher.activeLanguage();
    // Portuguese comes last on purpose: the other dispatcher is then set to English, and a leak
    // into the module's language would show as a difference.
    for (int language : {kSpanish, kEnglish, kPortuguese}) {
        dispatcher.setActiveLanguage(language);
        EXPECT_EQ(platform::messageLanguage(), language);
    }
    LanguageDispatcher other;
    other.setActiveLanguage(kEnglish);
    EXPECT_EQ(platform::messageLanguage(), kPortuguese) << "a window's own dispatcher leaves it";
    // The language belongs to the process, so the value found at the start goes back for the tests
    // that follow.
    dispatcher.setActiveLanguage(previous);
}

TEST(StandardDialogTexts, SpanishHasItsOwnOthersKeepTheEnglishWords) {
    const auto es = standardDialogTexts(kSpanish);
    EXPECT_EQ(es.warning, "Advertencia");
    EXPECT_EQ(es.information, "Información");
    EXPECT_EQ(es.yes, "&Sí");
    EXPECT_EQ(es.ignore, "&Pasar por alto");
    EXPECT_EQ(es.yesToAll, "Sí &a todo");
    // Portuguese has no texts of its own here and shares the English ones.
    for (int language : {kPortuguese, kEnglish}) {
        const auto t = standardDialogTexts(language);
        EXPECT_EQ(t.warning, "Warning");
        EXPECT_EQ(t.confirm, "Confirm");
        EXPECT_EQ(t.cancel, "Cancel");
    }
}

TEST(MessageBox, RealBoxShowsCaptionsAndButtonsOfTheActiveLanguageAndReturnsTheClickedOne) {
    testApp();
    auto& dispatcher = LanguageDispatcher::main();
    const int previous = dispatcher.activeLanguage();
    dispatcher.setActiveLanguage(kSpanish);
    QString title, text;
    QStringList buttons;
    platform::ui::ScriptedModal modal;
    modal.then([&](QDialog& dialog) {
        auto& box = dynamic_cast<QMessageBox&>(dialog);
        title = box.windowTitle();
        text = box.text();
        // The labels are read in a loop of their own before any click, since clicking a button
        // ends the box.
        for (QAbstractButton* b : box.buttons()) buttons << b->text();
        for (QAbstractButton* b : box.buttons())
            if (b->text() == "&No") b->click();
    });
    const auto answer = platform::ui::showMessage(platform::ui::MessageKind::Confirmation, "Continuar?",
                                                  platform::ui::MessageButton::Yes | platform::ui::MessageButton::No);
    // Can be restored before the checks because the script has already copied the title, text and
    // labels.
    dispatcher.setActiveLanguage(previous);
    EXPECT_EQ(answer, platform::ui::MessageButton::No);
    EXPECT_EQ(title, "Confirmar");
    EXPECT_EQ(text, "Continuar?");
    EXPECT_TRUE(buttons.contains("&Sí") && buttons.contains("&No") && buttons.size() == 2)
        << buttons.join(",").toStdString();

    // The empty script still counts as one display and takes its place in the queue.
    modal.then({});  // left open: cancelled, which a Yes/No box answers with No
    EXPECT_EQ(platform::ui::showMessage(platform::ui::MessageKind::Warning, "x",
                                        platform::ui::MessageButton::Yes | platform::ui::MessageButton::No),
              platform::ui::MessageButton::No);
    // A title passed by the caller replaces the caption that the kind of message would give.
    modal.then([&](QDialog& dialog) { title = dialog.windowTitle(); });
    platform::ui::showMessage(platform::ui::MessageKind::Error, "x", platform::ui::MessageButton::Ok, "Meu título");
    EXPECT_EQ(title, "Meu título");
    // One for each showMessage above: the confirmation, the warning and the error.
    EXPECT_EQ(modal.count(), 3);
}

TEST(ToolkitTranslations, QtsOwnDialogsSpeakTheModulesLanguage) {
    testApp();
    auto& dispatcher = LanguageDispatcher::main();
    const int before = dispatcher.activeLanguage();
    struct Case {
        int language;
        const char* paste;        // the edit context menu
        const char* printDialog;  // the print dialog's title
    };
    const Case cases[] = {
        {1, "C&olar", "Imprimir"},
        {2, "&Pegar", "Imprimir"},
        {3, "&Paste", "Print"},
    };
    for (const Case& c : cases) {
        dispatcher.setActiveLanguage(c.language);
        // Asks Qt's translation lookup directly by context and source text, so no edit menu or
        // print dialog has to be opened.
        EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Paste"), QString::fromUtf8(c.paste)) << c.language;
        EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Print"), QString::fromUtf8(c.printDialog)) << c.language;
        // Qt's source texts are already English, so for language 3 no toolkit translation is
        // installed and the answer is 0.
        EXPECT_EQ(installedToolkitLanguage(), c.language == 3 ? 0 : c.language);
    }
    dispatcher.setActiveLanguage(before);
}
