// The web-service message reader: any document is read into a data contract
// or refused with a MessageError, within its limits.
#include "platform/soap/soap_message.h"

#include <cstdint>
#include <stdexcept>

namespace {
// A contract with a member of every kind, an array of objects and a
// self-nesting member.
struct Contract {
    soap::TypeInfo person, people, texts, kind, note;
    soap::RemotableRegistry registry;
    Contract() {
        using soap::ValueKind;
        person.identifier = person.xmlName = "Pessoa";
        person.namespaceUri = "urn:fuzz";
        person.members = {{"Nome", ValueKind::String, nullptr, true}, {"Idade", ValueKind::Short, nullptr, true}};
        people.identifier = people.xmlName = "ArrayOfPessoa";
        people.category = soap::TypeCategory::Array;
        people.namespaceUri = "urn:fuzz";
        people.itemKind = ValueKind::Object;
        people.itemType = &person;
        people.itemName = "Pessoa";
        texts.identifier = texts.xmlName = "ArrayOfstring";
        texts.category = soap::TypeCategory::Array;
        texts.namespaceUri = "urn:fuzz";
        texts.itemKind = ValueKind::String;
        texts.itemName = "string";
        kind.identifier = kind.xmlName = "Tipo";
        kind.category = soap::TypeCategory::Enumeration;
        kind.enumValues = {"Entrada", "Saida"};
        kind.enumValueCount = 2;
        note.identifier = note.xmlName = "Nota";
        note.namespaceUri = "urn:fuzz";
        note.members = {{"Chave", ValueKind::String, nullptr, true},   {"Data", ValueKind::DateTime, nullptr, true},
                        {"Emitente", ValueKind::Object, &person, true}, {"Numero", ValueKind::Int, nullptr, true},
                        {"Peso", ValueKind::Decimal, nullptr, true},    {"Ativo", ValueKind::Boolean, nullptr, true},
                        {"Pessoas", ValueKind::Array, &people, true},   {"Chaves", ValueKind::Array, &texts, true},
                        {"Tipo", ValueKind::Enumeration, &kind, true},  {"Fator", ValueKind::Double, nullptr, true},
                        {"Valor", ValueKind::Long, nullptr, false},     {"Extra", ValueKind::Variant, nullptr, true},
                        {"Esquema", ValueKind::XmlDocument, nullptr, true}, {"Corpo", ValueKind::Bytes, nullptr, true},
                        {"Proxima", ValueKind::Object, &note, true}};
        registry.RegisterXSClass(note, "urn:fuzz", "Nota");
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Contract contract;
    const QByteArray xml = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    soap::MessageLimits limits;
    limits.maxTextLength = 4096;
    limits.maxItems = 1000;
    for (auto read : {&soap::readElement, &soap::readEnvelope}) {
        try {
            read(xml, contract.note, contract.registry, limits);
        } catch (const std::exception&) {  // refused, with the place and the reason
        }
    }
    return 0;
}
