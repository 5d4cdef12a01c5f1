/*
 * Builds a fresh set of captions and button words for a language number, with one branch for
 * Spanish and one for everything else.
 */
#include "platform/i18n/standard_dialog_texts.h"

#include "platform/i18n/translation_table.h"

namespace platform::i18n {

StandardDialogTexts standardDialogTexts(int language) {
    if (language == kSpanish) {
        // The values fill the struct by position, so their order must follow the declaration of
        // its fields; a swapped pair would still compile. The '&' marks a button's shortcut
        // letter.
        return {QStringLiteral("Advertencia"),
                QStringLiteral("Error"),
                QStringLiteral("Información"),
                QStringLiteral("Confirmar"),
                QStringLiteral("&Sí"),
                QStringLiteral("&No"),
                QStringLiteral("OK"),
                QStringLiteral("Cancelar"),
                QStringLiteral("&Abortar"),
                QStringLiteral("&Reintente"),
                QStringLiteral("&Pasar por alto"),
                QStringLiteral("&Todo"),
                QStringLiteral("N&o a todo"),
                QStringLiteral("Sí &a todo"),
                QStringLiteral("&Ayudar")};
    }
    // Reached for Portuguese, English and any unknown number. "&No" uses the N, so "N&o to All"
    // takes the o.
    return {QStringLiteral("Warning"),    QStringLiteral("Error"),       QStringLiteral("Information"),
            QStringLiteral("Confirm"),    QStringLiteral("&Yes"),        QStringLiteral("&No"),
            QStringLiteral("OK"),         QStringLiteral("Cancel"),      QStringLiteral("&Abort"),
            QStringLiteral("&Retry"),     QStringLiteral("&Ignore"),     QStringLiteral("&All"),
            QStringLiteral("N&o to All"), QStringLiteral("Yes to &All"), QStringLiteral("&Help")};
}

}  // namespace platform::i18n
