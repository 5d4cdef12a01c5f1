// The web-service message reader: any document is read into a data contract
// or refused with a MessageError, within its limits, strictly and leniently.
// What was read is written back and read again, and must come out the same:
// the writer takes whatever the reader accepts, and nothing changes on the
// way round.
#include "platform/soap/soap_message.h"

#include <cstdint>
#include <memory>

namespace {
// A contract with a member of every kind, an array of objects, a class the
// catalogue knows in part and a self-nesting member.
struct Contract {
    soap::TypeInfo person, people, texts, kind, attachment, note;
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
        attachment.identifier = attachment.xmlName = "Anexo";  // a class the catalogue knows in part
        attachment.namespaceUri = "urn:fuzz";
        attachment.members = {{"Nome", ValueKind::String, nullptr, true}};
        attachment.membersComplete = false;
        note.identifier = note.xmlName = "Nota";
        note.namespaceUri = "urn:fuzz";
        note.members = {
            {"Chave", ValueKind::String, nullptr, true},        {"Data", ValueKind::DateTime, nullptr, true},
            {"Emitente", ValueKind::Object, &person, true},     {"Numero", ValueKind::Int, nullptr, true},
            {"Peso", ValueKind::Decimal, nullptr, true},        {"Ativo", ValueKind::Boolean, nullptr, true},
            {"Pessoas", ValueKind::Array, &people, true},       {"Chaves", ValueKind::Array, &texts, true},
            {"Tipo", ValueKind::Enumeration, &kind, true},      {"Fator", ValueKind::Double, nullptr, true},
            {"Valor", ValueKind::Long, nullptr, false},         {"Extra", ValueKind::Variant, nullptr, true},
            {"Esquema", ValueKind::XmlDocument, nullptr, true}, {"Corpo", ValueKind::Bytes, nullptr, true},
            {"Anexo", ValueKind::Object, &attachment, true},    {"Proxima", ValueKind::Object, &note, true}};
        registry.RegisterXSClass(note, "urn:fuzz", "Nota");
    }
};

const Contract& contract() {
    static const Contract c;
    return c;
}

std::unique_ptr<soap::DataObject> read(const QByteArray& xml, bool envelope, soap::ReadMode mode,
                                       const soap::MessageLimits& limits) {
    return envelope ? soap::readEnvelope(xml, contract().note, contract().registry, limits, mode)
                    : soap::readElement(xml, contract().note, contract().registry, limits, mode);
}

QByteArray write(const soap::DataObject& note, bool envelope) {
    return envelope ? soap::writeEnvelope(note, "Nota", "urn:fuzz", contract().registry)
                    : soap::writeElement(note, "Nota", "urn:fuzz", contract().registry);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray xml = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    soap::MessageLimits limits;
    limits.maxTextLength = 4096;
    limits.maxItems = 1000;
    for (const bool envelope : {false, true})
        for (const soap::ReadMode mode : {soap::ReadMode::Strict, soap::ReadMode::Lenient}) {
            std::unique_ptr<soap::DataObject> first;
            try {
                first = read(xml, envelope, mode, limits);
            } catch (const soap::MessageError&) {  // refused, with the place and the reason
                continue;
            }
            if (!first) continue;  // a nil body
            // Neither may fail now: an escaping exception is a finding.
            const QByteArray written = write(*first, envelope);
            const QByteArray again = write(*read(written, envelope, mode, limits), envelope);
            if (again != written) __builtin_trap();  // the round trip changed the message
        }
    return 0;
}
