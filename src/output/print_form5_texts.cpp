/*
 * Builds the table of captions and hints, in three languages, that the report window and its tool
 * strip show.
 */
#include "output/print_form5_texts.h"

namespace output {

using platform::i18n::TranslatedProperty;
using platform::i18n::TranslationEntry;

platform::i18n::TranslationTable printFormTranslations() {
    const auto caption = TranslatedProperty::Caption;
    const auto hint = TranslatedProperty::Hint;
    // The texts are stored by position, Portuguese, Spanish, then English, so swapped arguments
    // would show the wrong language.
    auto entry = [](const char* key, TranslatedProperty property, const char* pt, const char* es, const char* en) {
        return TranslationEntry{
            QString::fromUtf8(key), property, {QString::fromUtf8(pt), QString::fromUtf8(es), QString::fromUtf8(en)}};
    };
    // The keys must equal the object names given in the TF_Print_Form5 constructor. B_Exportar has
    // no entry here, so this table offers no translation for it.
    return platform::i18n::TranslationTable({
        entry(kPrintFormWindowKey, caption, "Relatorio", "Reporte", "Report"),
        entry("B_Visualiza", caption, "&Visualiza", "&Ver", "&View"),
        entry("B_Imprime", caption, "&Imprime", "&Imprime", "&Print"),
        entry("B_Envia", caption, "&Envia", "&Envia", "&Send"),
        entry("B_Sair", caption, "&Sair", "&Salir", "E&xit"),
        entry("B_Visualiza", hint, "Exibir o relatório em vídeo", "Vea el informe en video",
              "View the report on video"),
        entry("B_Imprime", hint, "Imprimir o relatório", "Imprimir el informe", "Print the report"),
        entry("B_Envia", hint, "Enviar E-mail", "Enviar correo", "Send E-mail"),
        entry("B_Sair", hint, "Fechar a janela", "Cierre la ventana", "Close the window"),
    });
}

}  // namespace output
