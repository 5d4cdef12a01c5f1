#pragma once
#include "forms/numedit/num_edit_keys.h"

#include <optional>

namespace forms::numedit {

// The number a pasted text holds, written as the numeric edit writes it
// ("-1234,56"), or nullopt when it holds none the edit can take. Read as a
// person writes a number, not key by key: blanks, currency signs and other
// letters around it are dropped ("R$ -12,5" is -12,5); of two different marks
// the last is the decimal one and the other groups thousands ("1,234.56" and
// "1.234,56" are both 1234,56); one mark repeated groups thousands; a single
// thousands mark of the settings before exactly three digits groups them
// ("1.234" is 1234 with a comma decimal separator), any other single mark is
// the decimal one. A "-" before the first digit makes it negative. Refused:
// no digit, a "-" after a digit, a mark after the decimal one, or more decimal
// digits (trailing zeros aside) than `rules.decimals`.
std::optional<QString> pastedNumber(const QString& pasted, const KeyRules& rules);

// Pastes a text into the edit's state: its number replaces the selection (or
// goes in at the caret) when the result is still a text the edit lets a
// person type: one decimal separator at most, no more than `rules.decimals`
// decimals, a minus sign only in front. False (state unchanged) otherwise.
bool pasteInto(EditorState& state, const QString& pasted, const KeyRules& rules);

}  // namespace forms::numedit
