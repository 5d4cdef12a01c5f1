/*
 * Holds a day/month/year mask as eight digit places and decides, key by key, what a typed
 * character does to them. A key enters through type(), which takes a snapshot, calls typeDigit()
 * or typeSeparator(), and puts everything back when they refuse. Both rely on settle() to test a
 * completed section against the others; the per-place edited flag tells it which sections may be
 * emptied. enter() has to run before a visit's typing, since it resets those flags, and leave()
 * after it, to pad what was begun. Stepping and pasting build a QDate and write all places at
 * once.
 */
#include "forms/dateedit/date_edit_keys.h"

#include <QRegularExpression>
#include <algorithm>

namespace forms::dateedit {

namespace {
constexpr DateTyping::Section kSections[] = {DateTyping::Section::Day, DateTyping::Section::Month,
                                             DateTyping::Section::Year};

bool isSeparator(QChar key) { return key == QLatin1Char('/') || key == QLatin1Char('.') || key == QLatin1Char('-'); }

// The days a month can have: with the year when it is known, else the most it
// ever has (29 for February).
int daysInMonth(int month, std::optional<int> year) {
    if (year) return QDate(*year, month, 1).daysInMonth();
    return month == 2 ? 29 : QDate(2001, month, 1).daysInMonth();
}

bool usable(const QDate& date) {
    return date.isValid() && date.year() >= DateTyping::kFirstYear && date.year() <= 9999;
}
}  // namespace

// --- places and sections -----------------------------------------------------

int DateTyping::placeAt(int position) {
    // Positions 2 and 5 hold the separators, so position 3, just past the first one, is place 2.
    // Anything outside 0 to 9, the end position 10 included, gives -1.
    static constexpr int places[kLength] = {0, 1, -1, 2, 3, -1, 4, 5, 6, 7};
    return position >= 0 && position < kLength ? places[position] : -1;
}

int DateTyping::positionOf(int place) {
    static constexpr int positions[kPlaces] = {0, 1, 3, 4, 6, 7, 8, 9};
    return positions[place];
}

int DateTyping::firstPlace(Section section) { return section == Section::Day ? 0 : section == Section::Month ? 2 : 4; }

int DateTyping::placeCount(Section section) { return section == Section::Year ? 4 : 2; }

DateTyping::Section DateTyping::sectionOf(int place) {
    return place < 2 ? Section::Day : place < 4 ? Section::Month : Section::Year;
}

// A separator's position counts with the section before it: a caret at 2, after the two day
// digits, is still in the day. typeDigit() differs, as a digit typed there goes to the month.
DateTyping::Section DateTyping::sectionAt(int position) const {
    return position < 3 ? Section::Day : position < 6 ? Section::Month : Section::Year;
}

bool DateTyping::sectionEdited(Section section) const {
    for (int p = firstPlace(section); p < firstPlace(section) + placeCount(section); ++p)
        if (places_[p].edited) return true;
    return false;
}

bool DateTyping::sectionComplete(Section section) const {
    for (int p = firstPlace(section); p < firstPlace(section) + placeCount(section); ++p)
        if (places_[p].digit.isNull()) return false;
    return true;
}

bool DateTyping::sectionEmpty(Section section) const {
    for (int p = firstPlace(section); p < firstPlace(section) + placeCount(section); ++p)
        if (!places_[p].digit.isNull()) return false;
    return true;
}

// Meant for complete sections: QChar::digitValue() is -1 for an empty place, which would spoil the
// sum.
int DateTyping::sectionValue(Section section) const {
    int value = 0;
    for (int p = firstPlace(section); p < firstPlace(section) + placeCount(section); ++p)
        value = value * 10 + places_[p].digit.digitValue();
    return value;
}

void DateTyping::clearPlaces(int fromPosition, int toPosition) {
    // The end is exclusive and both bounds are cut to the mask; separators are passed over. An
    // erased place counts as edited, so settle() treats the erasing as the person's own act.
    for (int position = std::max(fromPosition, 0); position < std::min(toPosition, kLength); ++position)
        if (const int p = placeAt(position); p >= 0) places_[p] = {QChar(), true};
}

// Leaves the edited flags alone, unlike clearPlaces(): a section that settle() empties still
// counts as untouched, so typing in it starts at its first place.
void DateTyping::clearSection(Section section) {
    for (int p = firstPlace(section); p < firstPlace(section) + placeCount(section); ++p) places_[p].digit = QChar();
}

void DateTyping::setSection(Section section, int value) {
    // Fills from the last place backwards, so short values get leading zeros: 5 as a day writes 5,
    // then 0, and reads 05.
    for (int p = firstPlace(section) + placeCount(section) - 1; p >= firstPlace(section); --p) {
        places_[p] = {QChar(u'0' + value % 10), true};
        value /= 10;
    }
}

// --- value -------------------------------------------------------------------

void DateTyping::setDate(const QDate& date) {
    clear();
    if (!usable(date)) return;
    const int values[] = {date.day(), date.month(), date.year()};
    for (int i = 0; i < 3; ++i) setSection(kSections[i], values[i]);
    // setSection() marks what it writes as edited, but a date set from outside is not the person's
    // typing and must be able to give way in settle().
    for (Place& place : places_) place.edited = false;
}

void DateTyping::clear() {
    places_ = {};
    selStart_ = selLength_ = 0;
    justAdvanced_ = false;
}

std::optional<QDate> DateTyping::date() const {
    for (Section s : kSections)
        if (!sectionComplete(s)) return std::nullopt;
    const QDate date(sectionValue(Section::Year), sectionValue(Section::Month), sectionValue(Section::Day));
    return usable(date) ? std::optional<QDate>(date) : std::nullopt;
}

bool DateTyping::isEmpty() const {
    return std::all_of(places_.begin(), places_.end(), [](const Place& p) { return p.digit.isNull(); });
}

QString DateTyping::text(QChar blank) const {
    QString out(kLength, QLatin1Char('/'));
    for (int p = 0; p < kPlaces; ++p) out[positionOf(p)] = places_[p].digit.isNull() ? blank : places_[p].digit;
    return out;
}

// --- caret and selection -------------------------------------------------------

void DateTyping::setSelection(int start, int length) {
    selStart_ = std::clamp(start, 0, kLength);
    selLength_ = std::clamp(length, 0, kLength - selStart_);
    justAdvanced_ = false;
}

void DateTyping::selectSection(Section section) { setSelection(positionOf(firstPlace(section)), placeCount(section)); }

void DateTyping::enter() {
    for (Place& place : places_) place.edited = false;
    justAdvanced_ = false;
}

void DateTyping::leave() {
    for (Section s : kSections) endSection(s);
    justAdvanced_ = false;
}

// --- the rules -------------------------------------------------------------------

bool DateTyping::settle(Section section) {
    // The section must be complete here. Its own range is tested first, so a month 13 is refused
    // even while the day is blank.
    const int value = sectionValue(section);
    if (section == Section::Day && (value < 1 || value > 31)) return false;
    if (section == Section::Month && (value < 1 || value > 12)) return false;
    if (section == Section::Year && value < kFirstYear) return false;
    if (!sectionComplete(Section::Day) || !sectionComplete(Section::Month)) return true;

    const int day = sectionValue(Section::Day);
    const int month = sectionValue(Section::Month);
    const std::optional<int> year =
        sectionComplete(Section::Year) ? std::optional<int>(sectionValue(Section::Year)) : std::nullopt;
    if (day <= daysInMonth(month, year)) return true;

    // Which sections take part: day and month, and the year when the day fits
    // the month in some other year (29/02). The sections after the one typed
    // give way first: they are what the person types next.
    const bool yearMatters = day <= daysInMonth(month, std::nullopt);
    // Sections are numbered 0 to 2, so the offsets wrap round. Typing day 31 over 20/02/2026: 31
    // exceeds even 29, so the year is out of the question; offset 1 is the month, untouched, and
    // it is emptied. With 29/02/2024 untouched and the year typed as 2025, offset 1 wraps to the
    // day, which is emptied.
    const int typed = int(section);
    for (int offset = 1; offset < 3; ++offset) {
        const auto other = Section((typed + offset) % 3);
        if (other == Section::Year && !yearMatters) continue;
        if (!sectionEdited(other)) {
            clearSection(other);
            return true;
        }
    }
    return false;  // the person's own sections cannot form a date
}

bool DateTyping::endSection(Section section) {
    // An untouched, full or empty section needs no ending and counts as accepted, so a separator
    // can pass over a blank section.
    if (!sectionEdited(section) || sectionComplete(section) || sectionEmpty(section)) return true;
    const Places before = places_;
    const int first = firstPlace(section);
    const auto digit = [&](int i) { return places_[first + i].digit; };
    bool padded = false;
    // A digit in the second place alone, such as "_5", or a three-digit year is not padded and is
    // refused below.
    if (section != Section::Year && !digit(0).isNull() && digit(1).isNull()) {
        setSection(section, digit(0).digitValue());  // "5" is the fifth
        padded = true;
    } else if (section == Section::Year && !digit(0).isNull() && !digit(1).isNull() && digit(2).isNull() &&
               digit(3).isNull()) {
        setSection(section, 2000 + digit(0).digitValue() * 10 + digit(1).digitValue());  // "26" is 2026
        padded = true;
    }
    if (padded && settle(section)) return true;
    // settle() can refuse the padded value, as with "0" padded to 00; the digits go back as typed.
    places_ = before;
    return false;
}

bool DateTyping::typeDigit(int digit) {
    int position = selStart_;
    const bool overSelection = selLength_ > 0;
    if (overSelection) clearPlaces(selStart_, selStart_ + selLength_);
    if (placeAt(position) < 0 && position < kLength) ++position;  // over a separator
    if (position >= kLength) return false;
    int place = placeAt(position);
    const Section section = sectionOf(place);
    if (!overSelection && !sectionEdited(section)) {
        // A section not edited yet is typed afresh from its first place.
        clearSection(section);
        place = firstPlace(section);
    }
    const int last = firstPlace(section) + placeCount(section) - 1;
    if (place == firstPlace(section)) {
        if (section == Section::Year && digit == 0) return false;
        // A day from 4 or a month from 2 can only be that one digit: "5" is 05.
        if ((section == Section::Day && digit > 3) || (section == Section::Month && digit > 1)) {
            places_[place] = {QLatin1Char('0'), true};
            ++place;
        }
    }
    places_[place] = {QChar(u'0' + digit), true};
    // Tested as soon as the last gap is filled, whichever place that was. A refusal leaves places_
    // half changed, which type() undoes.
    if (sectionComplete(section) && !settle(section)) return false;
    if (place == last && sectionComplete(section) && section != Section::Year) {
        selectSection(Section(int(section) + 1));
        // selectSection() goes through setSelection(), which clears justAdvanced_, so the flag is
        // set after it.
        justAdvanced_ = true;
    } else {
        setCaret(positionOf(place) + 1);
    }
    return true;
}

bool DateTyping::typeSeparator() {
    if (justAdvanced_) {  // "31/": the day's end already moved on to the month
        justAdvanced_ = false;
        return true;
    }
    const Section section = sectionAt(selStart_);
    if (!endSection(section)) return false;
    if (section == Section::Year) {
        setCaret(kLength);
    } else {
        selectSection(Section(int(section) + 1));
    }
    return true;
}

bool DateTyping::type(QChar key) {
    const Places before = places_;
    const int start = selStart_, length = selLength_;
    const bool advanced = justAdvanced_;
    bool accepted = false;
    if (key.isDigit() && key.unicode() < 128) {
        accepted = typeDigit(key.digitValue());
    } else if (isSeparator(key)) {
        accepted = typeSeparator();
    }
    if (!accepted) {
        // Restored field by field, since setSelection() would clear justAdvanced_.
        places_ = before;
        selStart_ = start;
        selLength_ = length;
        justAdvanced_ = advanced;
    }
    return accepted;
}

bool DateTyping::backspace() {
    if (selLength_ > 0) {
        clearPlaces(selStart_, selStart_ + selLength_);
        setCaret(selStart_);
        return true;
    }
    // From position 3 this steps over the separator at 2 and erases the second day digit at 1,
    // where the caret then stands.
    int position = selStart_ - 1;
    while (position >= 0 && placeAt(position) < 0) --position;
    if (position < 0) return false;
    clearPlaces(position, position + 1);
    setCaret(position);
    return true;
}

bool DateTyping::deleteForward() {
    if (selLength_ > 0) return backspace();
    int position = selStart_;
    while (position < kLength && placeAt(position) < 0) ++position;
    if (position >= kLength) return false;
    clearPlaces(position, position + 1);
    setCaret(selStart_);
    return true;
}

void DateTyping::moveSection(int direction) {
    const Section first = sectionAt(selStart_);
    const Section last = sectionAt(std::max(selStart_, selStart_ + selLength_ - 1));
    if (first != last) {  // from a wider selection: its first or last section
        selectSection(direction > 0 ? first : last);
        return;
    }
    endSection(first);
    selectSection(Section(std::clamp(int(first) + (direction > 0 ? 1 : -1), 0, 2)));
}

bool DateTyping::step(int direction) {
    const std::optional<QDate> current = date();
    if (!current) return false;
    QDate moved;
    switch (sectionAt(selStart_)) {
        case Section::Day:
            moved = current->addDays(direction);
            break;
        case Section::Month:
            // QDate keeps the day within the new month: 31/01/2026 one month on is 28/02/2026, and
            // a further step gives 28/03/2026.
            moved = current->addMonths(direction);
            break;
        case Section::Year:
            moved = current->addYears(direction);
            break;
    }
    if (!usable(moved)) return false;
    // setDate() resets the selection, so it is kept and put back; the same section stays selected
    // for the next step.
    const int start = selStart_, length = selLength_;
    setDate(moved);
    // A stepped date counts as the person's, so settle() may not empty parts of it later in this
    // visit.
    for (Place& place : places_) place.edited = true;
    setSelection(start, length);
    return true;
}

bool DateTyping::paste(const QString& pasted) {
    // Both day-first patterns capture day, month and year in that order, so one loop reads them;
    // the anchors let at most one of the three patterns match. A single digit needs separators:
    // "532026" is refused.
    static const QRegularExpression dayFirst(QStringLiteral("^(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{4})$"));
    static const QRegularExpression digitsOnly(QStringLiteral("^(\\d{2})(\\d{2})(\\d{4})$"));
    static const QRegularExpression yearFirst(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
    const QString text = pasted.trimmed();
    QDate date;
    for (const auto* pattern : {&dayFirst, &digitsOnly}) {
        if (const auto m = pattern->match(text); m.hasMatch())
            date = QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    }
    if (const auto m = yearFirst.match(text); m.hasMatch())
        date = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!usable(date)) return false;
    setDate(date);
    for (Place& place : places_) place.edited = true;
    setCaret(kLength);
    return true;
}

}  // namespace forms::dateedit
