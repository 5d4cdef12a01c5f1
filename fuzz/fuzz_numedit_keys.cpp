// The numeric edit's key and paste rules: any sequence of keys on any text
// keeps the caret and selection inside the text. Ctrl+V (byte 0x16) pastes
// the next bytes, up to 16 of them, as a text.
#include "forms/numedit/num_edit_keys.h"
#include "forms/numedit/num_edit_paste.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace forms::numedit;
    if (size < 3) return 0;
    KeyRules rules;
    rules.decimals = data[0] % 8;
    rules.decimalSeparator = data[1] & 1 ? QLatin1Char('.') : QLatin1Char(',');
    const std::size_t textLength = data[2] % 24;
    if (size < 3 + textLength) return 0;
    EditorState state;
    state.text = QString::fromLatin1(reinterpret_cast<const char*>(data) + 3, qsizetype(textLength));
    state.selStart = 0;
    state.selLength = 0;
    for (std::size_t i = 3 + textLength; i < size; ++i) {
        if (data[i] == 0x16) {
            const std::size_t length = std::min<std::size_t>(16, size - i - 1);
            const QString pasted = QString::fromLatin1(reinterpret_cast<const char*>(data) + i + 1, qsizetype(length));
            pastedNumber(pasted, rules);
            pasteInto(state, pasted, rules);
            if (state.selStart < 0 || state.selStart + state.selLength > state.text.size()) std::abort();
            i += length;
            continue;
        }
        const QChar key{char16_t(data[i])};
        const KeyOutcome outcome = processKey(state, key, rules);
        if (state.selStart < 0 || state.selStart + state.selLength > state.text.size()) std::abort();
        if (!outcome.key.isNull()) {  // type it as the edit would
            state.text.replace(state.selStart, state.selLength, outcome.key);
            state.selStart += 1;
            state.selLength = 0;
        }
        ParseValue(state.text, rules.decimalSeparator);
    }
    return 0;
}
