#include "forms/search/search_window.h"

#include "forms/data/db_grid.h"
#include "forms/search/search_controls.h"
#include "platform/db/query.h"
#include "platform/ui/guard.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace forms::search {

namespace {
class KeyDownFilter : public QObject {
public:
    KeyDownFilter(QWidget* control, std::function<void(int&, Qt::KeyboardModifiers)> handler)
            : QObject(control), handler_(std::move(handler)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        int code = key->key();
        platform::ui::guarded(watched, [&] { handler_(code, key->modifiers()); });
        return code == 0;
    }

private:
    std::function<void(int&, Qt::KeyboardModifiers)> handler_;
};
}  // namespace

void layOutSearchPanel(QWidget* panel, const SearchControls& c, int height) {
    panel->setFixedHeight(height);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(6, 4, 6, 4);
    row->setSpacing(6);
    c.ComboBox1->setFixedWidth(145);
    c.ComboBox2->setFixedWidth(81);
    c.Word_Search->setMinimumWidth(196);
    row->addWidget(c.ComboBox1, 0, Qt::AlignVCenter);
    row->addWidget(c.ComboBox2, 0, Qt::AlignVCenter);
    row->addWidget(c.Word_Search, 1, Qt::AlignVCenter);
    auto* options = new QVBoxLayout;
    options->setSpacing(0);
    options->setContentsMargins(4, 0, 0, 0);
    options->addWidget(c.RadioMaiuscula);
    options->addWidget(c.RadioMinuscula);
    options->addWidget(c.RadioIdentico);
    row->addLayout(options);
}

void stackWindow(QWidget* window, std::initializer_list<QWidget*> widgets) {
    auto* column = new QVBoxLayout(window);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    int i = 0;
    for (QWidget* w : widgets) column->addWidget(w, ++i == int(widgets.size()) ? 1 : 0);
}

void onKeyDown(QWidget* control, std::function<void(int&, Qt::KeyboardModifiers)> handler) {
    control->installEventFilter(new KeyDownFilter(control, std::move(handler)));
}

QueryCloser::~QueryCloser() {
    if (platform::db::Query* query = grid_.query()) query->close();
    grid_.refresh();
}

}  // namespace forms::search
