#pragma once
#include <array>
#include <string>
#include <vector>

namespace forms::search {

// The eleven column slots of the multi-select dialog's grid: slot 0 the tick
// column, slots 1 to 9 data, slot 10 the hidden active flag.
constexpr int kSlotCount = 11;
constexpr int kTickSlot = 0;
constexpr int kActiveSlot = 10;

// How the query's fields are bound to the slots and what the column list
// offers, worked out from the field names:
//  - with multiple selection field i goes to slot i (SEL, the first field,
//    to the tick slot); without it field i goes to slot i + 1;
//  - the active-flag field (named nomeCampoAtivo, compared in upper case)
//    is also bound to slot 10 and left out of the column list, as is SEL;
//  - slots 1 .. visibleUpTo - 1 are shown, the others hidden.
// Throws when a field would need a slot beyond the eleventh.
struct SlotLayout {
    std::array<int, kSlotCount> slotField{};  // field index per slot, -1 unbound
    int selectionField = -1;                  // SEL
    int activeField = -1;
    int visibleUpTo = 1;                  // first hidden data slot
    bool fitToContents = false;           // more than three entries before SEL left the list
    std::vector<std::string> columnList;  // the search column list
};

SlotLayout layOutSlots(const std::vector<std::string>& fieldNames, bool multipleSelection,
                       const std::string& nomeCampoAtivo);

// The active-flag column the dialog uses: the one set by the caller, or
// "ATIVO" when none is set and the query's text names ATIVO anywhere.
std::string activeFlagColumn(const std::string& nomeCampoAtivo, const std::string& sql);

}  // namespace forms::search
