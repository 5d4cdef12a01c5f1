/*
 * Builds the symbol sets for formatting: brazilian() fills in the month and day names, and
 * fromProcessSettings() starts from that set and lays the process-wide separators and short date
 * format over it.
 */
#include "platform/report/format_symbols.h"

#include "platform/i18n/format_settings.h"

namespace platform::report {

FormatSymbols FormatSymbols::brazilian() {
    FormatSymbols symbols;
    symbols.shortMonthNames = {"jan", "fev", "mar", "abr", "mai", "jun", "jul", "ago", "set", "out", "nov", "dez"};
    symbols.longMonthNames = {"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                              "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
    symbols.shortDayNames = {"dom", "seg", "ter", "qua", "qui", "sex", "sáb"};
    symbols.longDayNames = {"domingo",      "segunda-feira", "terça-feira", "quarta-feira",
                            "quinta-feira", "sexta-feira",   "sábado"};
    return symbols;
}

FormatSymbols FormatSymbols::fromProcessSettings() {
    FormatSymbols symbols = brazilian();
    const i18n::FormatSettings& settings = i18n::formatSettings();
    symbols.decimalSeparator = settings.decimalSeparator;
    symbols.thousandSeparator = settings.thousandSeparator;
    // An empty setting would leave dates with no pattern, so the default "dd/mm/yyyy" stays. The
    // two separators are taken over without such a check.
    if (!settings.shortDateFormat.isEmpty()) symbols.shortDateFormat = settings.shortDateFormat;
    return symbols;
}

}  // namespace platform::report
