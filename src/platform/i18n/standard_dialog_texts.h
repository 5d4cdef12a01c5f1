#pragma once
#include <QString>

namespace platform::i18n {

// Captions and button texts of the standard message dialogs in one language.
// Spanish has its own; Portuguese and English keep the English words.
struct StandardDialogTexts {
    QString warning, error, information, confirm;
    QString yes, no, ok, cancel;
    QString abort, retry, ignore;
    QString all, noToAll, yesToAll, help;
};

StandardDialogTexts standardDialogTexts(int language);

}  // namespace platform::i18n
