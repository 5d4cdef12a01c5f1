#pragma once
#include <QChar>
#include <QDate>
#include <QString>
#include <array>
#include <optional>

namespace forms::dateedit {

// The typing rules of the date edit, without a window. The edit shows the
// mask "dd/mm/yyyy": eight digit places in three sections (day, month,
// year) with the separators at text positions 2 and 5. Positions below are
// text positions (0 to 10), as the line edit's caret and selection count.
//
// What a person types is what the field holds:
//  - a digit typed over a selection replaces it; typed at the caret in a
//    section not yet edited since the field was entered, it starts that
//    section afresh from its first place; otherwise it overwrites the place
//    at the caret;
//  - finishing a section moves on to the next one and selects it, so
//    "31/01/2026", "31012026" and "5/3/2026" all give that date;
//  - a separator ('/', '.', '-') ends the section being typed ("5" becomes
//    "05", a year "26" becomes 2026) and moves to the next one; right after
//    a section was finished it does nothing;
//  - a digit that makes an impossible day, month or year, or a date that
//    cannot exist with a section the person typed (31/02, 29/02/2025), is
//    refused and nothing changes; a section the person did not touch that no
//    longer fits is emptied instead (typing 31 over the day of 20/02/2026
//    leaves the month to be typed);
//  - dates before 1900 are refused (the module's day count starts there).
// A complete mask is therefore always a real date; an incomplete one is no
// date, like an empty one.
class DateTyping {
public:
    static constexpr int kLength = 10;  // "dd/mm/yyyy"
    static constexpr int kFirstYear = 1900;
    enum class Section { Day, Month, Year };

    DateTyping() { clear(); }

    // --- value
    void setDate(const QDate& date);  // an invalid date or one before 1900 empties
    void clear();
    std::optional<QDate> date() const;  // a complete (and so real) date
    bool isEmpty() const;               // no digit at all
    // The mask with `blank` for the places not typed ("3_/__/____").
    QString text(QChar blank = QLatin1Char('_')) const;

    // --- caret and selection
    int selStart() const { return selStart_; }
    int selLength() const { return selLength_; }
    void setSelection(int start, int length);
    void setCaret(int position) { setSelection(position, 0); }
    void selectAll() { setSelection(0, kLength); }
    void selectSection(Section section);
    Section sectionAt(int position) const;

    // Entering the field: every section counts as not yet edited.
    void enter();
    // Leaving it: a section begun is ended as a separator would end it.
    void leave();

    // --- keys; each returns false when refused (the edit beeps; nothing changed)
    bool type(QChar key);  // a digit or a separator
    bool backspace();
    bool deleteForward();
    // Left/Right: the previous or next section, selected (a section begun is
    // ended first); from a selection of several sections, its first or last.
    void moveSection(int direction);
    // Up/Down: one day, month or year more or less at the caret's section.
    bool step(int direction);
    // A pasted date: dd/mm/yyyy with or without separators ('/', '.', '-'),
    // d/m/yyyy, or yyyy-mm-dd; anything else is refused.
    bool paste(const QString& text);

private:
    static constexpr int kPlaces = 8;
    struct Place {
        QChar digit;          // QChar() when empty
        bool edited = false;  // typed or erased since the field was entered
    };
    using Places = std::array<Place, kPlaces>;

    static int placeAt(int position);  // the place a position stands before (-1 at a separator or the end)
    static int positionOf(int place);
    static int firstPlace(Section section);
    static int placeCount(Section section);
    static Section sectionOf(int place);

    bool sectionEdited(Section section) const;
    bool sectionComplete(Section section) const;
    bool sectionEmpty(Section section) const;
    int sectionValue(Section section) const;
    void clearPlaces(int fromPosition, int toPosition);
    void clearSection(Section section);
    void setSection(Section section, int value);
    // After `section` was completed by the person: its own range, then the
    // other complete sections; a section not edited that no longer fits is
    // emptied. False when the person's own sections cannot form a date.
    bool settle(Section section);
    // Ends a section begun (pads it); false when that is refused.
    bool endSection(Section section);
    bool typeDigit(int digit);
    bool typeSeparator();

    Places places_;
    int selStart_ = 0;
    int selLength_ = 0;
    bool justAdvanced_ = false;  // a section was just finished and the next one selected
};

}  // namespace forms::dateedit
