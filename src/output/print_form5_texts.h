#pragma once
#include "platform/i18n/translation_table.h"

namespace output {

// The report-form base's texts in Portuguese, Spanish and English, keyed by
// component name; the window's own caption is keyed "TF_Print_Form5".
platform::i18n::TranslationTable printFormTranslations();

// The key of the window's own caption in that table.
inline constexpr const char* kPrintFormWindowKey = "TF_Print_Form5";

}  // namespace output
