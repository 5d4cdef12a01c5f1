// erp-host as a person uses it, in a process of its own: the whole program
// (runErpHost, as its main() runs it) with someone at the keyboard. Once the
// main window shows, the person opens R203 in a free window and types in it,
// opens R203 modally, types in the main window, and chooses "Sair". Any
// modal window (a message, the modal R203) is closed as soon as it shows.
// Each step is printed; the exit status is the program's own.
#include "erp_host_program.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QTest>
#include <QTimer>

#include <functional>
#include <iostream>
#include <memory>
#include <vector>

namespace {

QWidget* visibleWindow(const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible()) return w;
    return nullptr;
}

QAction* action(const QString& name) {
    QWidget* main = visibleWindow("ERPMainWindow");
    return main ? main->findChild<QAction*>(name) : nullptr;
}

void typeInto(QWidget* window) {
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    QTest::keyClicks(target, "12");
    QTest::keyClick(target, Qt::Key_Tab);
    QTest::keyClick(target, Qt::Key_Return);
}

// One step runs when it is ready (returns true); the next waits for the
// following tick of the event loop, so each sees what the one before left.
struct Step {
    const char* says;
    std::function<bool()> run;
};

const std::vector<Step>& steps() {
    static const std::vector<Step> all = {
        {"main window shown", [] { return visibleWindow("ERPMainWindow") != nullptr; }},
        {"R203 opened in a free window",
         [] {
             QAction* free = action("actionR203Free");
             if (free) free->trigger();
             return free != nullptr;
         }},
        {"typed in the R203 window",
         [] {
             QWidget* r203 = visibleWindow("F_RRelatorioCarregamentoRastreabilidade");
             if (!r203) return false;
             typeInto(r203);
             return true;
         }},
        {"R203 opened modally and closed",
         [] {
             QAction* modal = action("actionR203Modal");
             if (modal) modal->trigger();  // returns once the modal window is closed
             return modal != nullptr;
         }},
        {"typed in the main window",
         [] {
             QWidget* main = visibleWindow("ERPMainWindow");
             if (main) typeInto(main);
             return main != nullptr;
         }},
        {"chose Sair",
         [] {
             QWidget* main = visibleWindow("ERPMainWindow");
             if (!main) return false;
             for (QAction* a : main->findChildren<QAction*>())
                 if (a->text() == "&Sair") a->trigger();
             return true;
         }},
    };
    return all;
}

void startTheUser() {
    // Two timers: a timer does not fire again while its own handler runs,
    // and a step that shows a modal window runs the window's loop inside it.
    auto* closer = new QTimer(QCoreApplication::instance());
    QObject::connect(closer, &QTimer::timeout, [] {
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            std::cout << "user: closed the modal " << modal->metaObject()->className() << " "
                      << modal->objectName().toStdString() << std::endl;
            modal->reject();
        }
    });
    closer->start(10);
    auto* stepper = new QTimer(QCoreApplication::instance());
    auto next = std::make_shared<std::size_t>(0);
    auto busy = std::make_shared<bool>(false);  // a step still runs (a modal window's loop inside it)
    QObject::connect(stepper, &QTimer::timeout, [stepper, next, busy] {
        if (*busy) return;
        if (*next == steps().size()) return stepper->stop();
        const Step& step = steps()[*next];
        *busy = true;
        const bool done = step.run();
        *busy = false;
        if (!done) return;
        std::cout << "user: " << step.says << std::endl;
        ++*next;
    });
    stepper->start(10);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(startTheUser)

int main(int argc, char** argv) {
    const int status = runErpHost(argc, argv);
    std::cout << "erp-host ended with " << status << std::endl;
    return status;
}
