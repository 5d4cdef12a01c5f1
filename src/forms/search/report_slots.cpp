/*
 * Works out, from field names alone, which query field each grid column shows and which names can
 * be searched. layOutSlots first binds every field, then derives the visible range and the column
 * list from what remains without the active flag.
 */
#include "forms/search/report_slots.h"

#include "forms/sql/sql_lines.h"

#include <stdexcept>

namespace forms::search {

SlotLayout layOutSlots(const std::vector<std::string>& fieldNames, bool multipleSelection,
                       const std::string& nomeCampoAtivo) {
    SlotLayout layout;
    layout.slotField.fill(-1);
    // An empty name leaves activeField at -1, so no field is treated as the flag.
    const std::string active = sql::asciiUpper(nomeCampoAtivo);
    for (int i = 0; i < int(fieldNames.size()); ++i) {
        const std::string upper = sql::asciiUpper(fieldNames[std::size_t(i)]);
        if (!active.empty() && upper == active) layout.activeField = i;
        const int slot = multipleSelection ? i : i + 1;
        if (slot >= kSlotCount)
            throw std::runtime_error("The query returns " + std::to_string(fieldNames.size()) +
                                     " columns; the selection grid has room for " +
                                     std::to_string(multipleSelection ? kSlotCount : kSlotCount - 1));
        layout.slotField[std::size_t(slot)] = i;
        if (multipleSelection && upper == "SEL") layout.selectionField = i;
    }
    if (layout.activeField >= 0) layout.slotField[kActiveSlot] = layout.activeField;

    std::vector<int> listed;  // field indices offered for searching
    for (int i = 0; i < int(fieldNames.size()); ++i)
        if (i != layout.activeField) listed.push_back(i);
    // For SEL, COD, NOME, ATIVO with multiple selection and ATIVO as the flag, three fields are
    // listed, so visibleUpTo is 3: slots 1 and 2 show COD and NOME, and both names form the column
    // list.
    layout.visibleUpTo = int(listed.size()) + (multipleSelection ? 0 : 1);
    layout.fitToContents = listed.size() > 3;
    std::vector<std::string> list;
    for (int i : listed)
        if (i != layout.selectionField) list.push_back(fieldNames[std::size_t(i)]);
    layout.columnList = std::move(list);
    return layout;
}

std::string activeFlagColumn(const std::string& nomeCampoAtivo, const std::string& sql) {
    if (nomeCampoAtivo.empty() && sql::asciiUpper(sql).find("ATIVO") != std::string::npos) return "ATIVO";
    return nomeCampoAtivo;
}

}  // namespace forms::search
