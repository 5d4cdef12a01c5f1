#pragma once
#include "forms/data/db_grid.h"

#include <QApplication>
#include <QTest>
#include <string>
#include <vector>

// Keys go where a user's keys go: to the focused control.
inline void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}
inline void typeText(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }

// One column of every row the grid holds (all rows fetched).
inline std::vector<std::string> gridColumn(forms::DBGrid& grid, int column) {
    grid.dataModel().fetchAll();
    std::vector<std::string> values;
    for (int r = 0; r < grid.dataModel().rowCount(); ++r)
        values.push_back(grid.dataModel().value(r, column).toString());
    return values;
}

inline int linesContaining(const std::vector<std::string>& lines, const std::string& text) {
    int n = 0;
    for (const auto& line : lines) n += line.find(text) != std::string::npos;
    return n;
}
inline int linesStartingWith(const std::vector<std::string>& lines, const std::string& text) {
    int n = 0;
    for (const auto& line : lines) n += line.rfind(text, 0) == 0;
    return n;
}
