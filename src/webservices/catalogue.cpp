#include "webservices/catalogue.h"

#include <stdexcept>
#include <unordered_map>

namespace webservices {

using soap::ParamMode;
using soap::TypeCategory;
using soap::TypeInfo;
using soap::ValueKind;

const TypeInfo* UnitCatalogue::findType(std::string_view identifier) const {
    for (const TypeInfo& t : types)
        if (t.identifier == identifier) return &t;
    return nullptr;
}

const soap::InterfaceInfo* UnitCatalogue::findInterface(std::string_view name) const {
    for (const soap::InterfaceInfo& i : interfaceInfos)
        if (soap::equalsIgnoringCase(i.name, std::string(name))) return &i;
    return nullptr;
}

namespace {

std::vector<std::string_view> wordsOf(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && line[at] == ' ') ++at;
        const std::size_t end = std::min(line.find(' ', at), line.size());
        if (end > at) words.push_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

// Reads one unit's text into its catalogue.
class UnitReader {
public:
    UnitReader(const NamespaceRoots& roots, UnitCatalogue& unit, std::string_view text)
        : roots_(roots), unit_(unit) {
        int number = 0;
        std::size_t at = 0;
        while (at <= text.size()) {
            const std::size_t end = std::min(text.find('\n', at), text.size());
            ++number;
            auto words = wordsOf(text.substr(at, end - at));
            if (!words.empty() && words[0][0] != '#') lines_.push_back({number, std::move(words)});
            at = end + 1;
        }
    }

    void read() {
        for (const Line& line : lines_) declareType(line);
        for (const Line& line : lines_) {
            describe(line);
        }
    }

private:
    struct Line {
        int number;
        std::vector<std::string_view> words;
    };

    [[noreturn]] void fail(const Line& line, const std::string& what) const {
        throw std::runtime_error("web-service catalogue " + unit_.name + ", line " + std::to_string(line.number) +
                                 ": " + what);
    }

    std::string_view word(const Line& line, std::size_t index) const {
        if (index >= line.words.size()) fail(line, "missing a word after \"" + std::string(line.words.back()) + "\"");
        return line.words[index];
    }

    // "key=value" -> value, empty when absent.
    static std::string option(const Line& line, std::string_view key) {
        for (std::string_view w : line.words)
            if (w.size() > key.size() && w.substr(0, key.size()) == key && w[key.size()] == '=')
                return std::string(w.substr(key.size() + 1));
        return {};
    }
    static bool hasWord(const Line& line, std::string_view w) {
        for (std::string_view x : line.words)
            if (x == w) return true;
        return false;
    }

    std::string namespaceOf(const Line& line, std::string_view ref) const {
        if (ref.substr(0, 3) == "dc:") return roots_.dataContract(std::string(ref.substr(3)));
        if (ref.substr(0, 4) == "lit:") return std::string(ref.substr(4));
        if (ref == "dc-customer") return roots_.customerNamespace();
        if (ref == "arrays") return roots_.serializationArrays();
        if (ref == "message") return roots_.messageNamespace();
        if (ref == "fleet") return roots_.fleetNamespace();
        if (ref == "tns") return roots_.targetNamespace();
        if (ref == "trace") return roots_.traceNamespace();
        fail(line, "unknown namespace \"" + std::string(ref) + "\"");
    }

    void declareType(const Line& line) {
        const std::string_view command = line.words[0];
        TypeCategory category;
        if (command == "class" || command == "element") category = TypeCategory::Class;
        else if (command == "enum") category = TypeCategory::Enumeration;
        else if (command == "array") category = TypeCategory::Array;
        else return;
        TypeInfo& t = unit_.types.emplace_back();
        t.unit = unit_.name;
        t.identifier = word(line, 1);
        t.xmlName = word(line, 2);
        t.namespaceUri = namespaceOf(line, word(line, 3));
        t.category = category;
        if (!byIdentifier_.emplace(t.identifier, &t).second) fail(line, "identifier " + t.identifier + " declared twice");
    }

    TypeInfo* typeNamed(const Line& line, std::string_view identifier) {
        const auto it = byIdentifier_.find(std::string(identifier));
        if (it == byIdentifier_.end()) fail(line, "no type " + std::string(identifier) + " in this unit");
        return it->second;
    }

    std::pair<ValueKind, const TypeInfo*> kindOf(const Line& line, std::string_view text) {
        static const std::unordered_map<std::string_view, ValueKind> plain = {
            {"string", ValueKind::String},   {"widestring", ValueKind::WideString}, {"int", ValueKind::Int},
            {"long", ValueKind::Long},       {"short", ValueKind::Short},           {"ubyte", ValueKind::UnsignedByte},
            {"double", ValueKind::Double},   {"boolean", ValueKind::Boolean},       {"decimal", ValueKind::Decimal},
            {"dateTime", ValueKind::DateTime}, {"variant", ValueKind::Variant},     {"xml", ValueKind::XmlDocument},
        };
        if (const auto it = plain.find(text); it != plain.end()) return {it->second, nullptr};
        const auto colon = text.find(':');
        if (colon != std::string_view::npos) {
            const std::string_view prefix = text.substr(0, colon);
            const TypeInfo* type = typeNamed(line, text.substr(colon + 1));
            const auto expect = [&](TypeCategory c, ValueKind k) -> std::pair<ValueKind, const TypeInfo*> {
                if (type->category != c) fail(line, type->identifier + " is not a " + std::string(prefix));
                return {k, type};
            };
            if (prefix == "class") return expect(TypeCategory::Class, ValueKind::Object);
            if (prefix == "enum") return expect(TypeCategory::Enumeration, ValueKind::Enumeration);
            if (prefix == "array") return expect(TypeCategory::Array, ValueKind::Array);
            if (prefix == "bytes") return expect(TypeCategory::Array, ValueKind::Bytes);
        }
        fail(line, "unknown type \"" + std::string(text) + "\"");
    }

    void describe(const Line& line) {
        const std::string_view command = line.words[0];
        if (command == "unit") {
            if (word(line, 1) != unit_.name) fail(line, "text of unit " + std::string(word(line, 1)));
        } else if (command == "interface") {
            soap::InterfaceInfo& info = unit_.interfaceInfos.emplace_back();
            info.unit = unit_.name;
            info.name = word(line, 1);
            InterfaceDeclaration d;
            d.info = &info;
            d.namespaceUri = namespaceOf(line, option(line, "ns"));
            d.encoding = option(line, "encoding");
            const std::string action = option(line, "action");
            d.defaultSoapAction = !action.empty() && action[0] == '@' ? d.namespaceUri + action.substr(1) : action;
            d.documentStyle = option(line, "invoke") == "document";
            d.registersOperations = option(line, "operations") == "registered";
            unit_.interfaces.push_back(d);
            operation_ = nullptr;
        } else if (command == "op") {
            if (unit_.interfaceInfos.empty()) fail(line, "an operation outside an interface");
            operation_ = &unit_.interfaceInfos.back().operations.emplace_back();
            operation_->name = word(line, 1);
            operation_->parametersKnown = !hasWord(line, "unknown");
            if (const std::string result = option(line, "result"); !result.empty()) {
                operation_->hasResult = true;
                std::tie(operation_->result.kind, operation_->result.type) = kindOf(line, result);
            }
        } else if (command == "param") {
            if (!operation_) fail(line, "a parameter outside an operation");
            soap::ParamInfo& p = operation_->params.emplace_back();
            std::size_t at = 1;
            if (word(line, 1) == "inout" || word(line, 1) == "out") {
                p.mode = word(line, 1) == "inout" ? ParamMode::InOut : ParamMode::Out;
                ++at;
            }
            p.name = word(line, at);
            std::tie(p.kind, p.type) = kindOf(line, word(line, at + 1));
            p.nillable = hasWord(line, "nillable");
        } else if (command == "enum") {
            TypeInfo* t = typeNamed(line, word(line, 1));
            t->enumValueCount = std::stoi(std::string(word(line, 4)));
            for (std::size_t i = 5; i < line.words.size(); ++i) t->enumValues.emplace_back(line.words[i]);
            if (!t->enumValues.empty() && int(t->enumValues.size()) != t->enumValueCount)
                fail(line, t->identifier + " lists another number of values than it declares");
            unit_.declarations.push_back({TypeDeclaration::Info, t, {}, {}});
        } else if (command == "array") {
            TypeInfo* t = typeNamed(line, word(line, 1));
            std::tie(t->itemKind, t->itemType) = kindOf(line, word(line, 4));
            if (t->itemKind == ValueKind::Enumeration || t->itemKind == ValueKind::Array)
                fail(line, "array items must be values or objects");
            t->itemName = word(line, 5);
            unit_.declarations.push_back({TypeDeclaration::Info, t, {}, {}});
        } else if (command == "class") {
            class_ = typeNamed(line, word(line, 1));
            unit_.declarations.push_back({TypeDeclaration::Class, class_, {}, {}});
        } else if (command == "member") {
            if (!class_) fail(line, "a member outside a class");
            soap::MemberInfo& m = class_->members.emplace_back();
            m.name = word(line, 1);
            std::tie(m.kind, m.type) = kindOf(line, word(line, 2));
            m.optional = !hasWord(line, "required");
            if (m.kind == ValueKind::Array && !hasWord(line, "ownarray"))
                unit_.declarations.push_back({TypeDeclaration::ItemName, class_, m.name, m.type->itemName});
        } else if (command == "element") {
            TypeInfo* t = typeNamed(line, word(line, 1));
            t->parent = typeNamed(line, word(line, 4));
            if (t->parent->xmlName != t->xmlName || t->parent->namespaceUri != t->namespaceUri)
                fail(line, "element " + t->identifier + " and its type class differ in XML name or namespace");
            class_ = nullptr;
            unit_.declarations.push_back({TypeDeclaration::Class, t, {}, {}});
        } else {
            fail(line, "unknown declaration \"" + std::string(command) + "\"");
        }
    }

    const NamespaceRoots& roots_;
    UnitCatalogue& unit_;
    std::vector<Line> lines_;
    std::unordered_map<std::string, TypeInfo*> byIdentifier_;
    soap::OperationInfo* operation_ = nullptr;
    TypeInfo* class_ = nullptr;
};

}  // namespace

Catalogue::Catalogue(const NamespaceRoots& roots) : roots_(roots) {
    for (const CatalogueText& text : catalogueTexts()) {
        UnitCatalogue& unit = units_.emplace_back();
        unit.name = text.unit;
        UnitReader(roots_, unit, text.text).read();
    }
}

const UnitCatalogue* Catalogue::findUnit(std::string_view name) const {
    for (const UnitCatalogue& u : units_)
        if (u.name == name) return &u;
    return nullptr;
}

const soap::InterfaceInfo* Catalogue::findInterface(std::string_view name) const {
    for (const UnitCatalogue& u : units_)
        if (const auto* i = u.findInterface(name)) return i;
    return nullptr;
}

const InterfaceDeclaration* Catalogue::declarationOf(const soap::InterfaceInfo& info) const {
    for (const UnitCatalogue& u : units_)
        for (const InterfaceDeclaration& d : u.interfaces)
            if (d.info == &info) return &d;
    return nullptr;
}

}  // namespace webservices
