/*
 * Turns line-based descriptions of web-service units into catalogues of types, interfaces and
 * operations that can be searched. Each text is first cut into lines of words and options; shared
 * texts are indexed by category, XML name and namespace, and then each unit is read in two passes,
 * one creating its types and one filling them in. Much of the parsing state consists of views and
 * pointers into the texts, the line arrays and the resolved namespaces, so these must stay in
 * place while reading goes on. A malformed declaration throws an error naming the text and the
 * line.
 */
#include "webservices/catalogue.h"

#include <map>
#include <span>
#include <stdexcept>
#include <tuple>
#include <unordered_map>

namespace webservices {

using soap::ParamMode;
using soap::TypeCategory;
using soap::TypeInfo;
using soap::ValueKind;

// Identifiers must match exactly, including case, whereas findInterface below ignores case. Both
// return a pointer into the unit's own storage, or null when nothing matches.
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

using Option = std::pair<std::string_view, std::string_view>;

// One line of a text: positional words and KEY=VALUE options.
struct Line {
    // A line owns no characters: its views point into the source text and its spans into the
    // arrays of its Text, so it must not outlive either.
    std::string_view textName;
    int number = 0;
    std::span<const std::string_view> words;
    std::span<const Option> options;
    // Still the short reference as written in the text; Namespaces turns it into the full name.
    std::string_view namespaceRef;  // the namespace block it stands in

    [[noreturn]] void fail(const std::string& what) const {
        throw std::runtime_error("web-service catalogue " + std::string(textName) + ", line " + std::to_string(number) +
                                 ": " + what);
    }
    std::string_view word(std::size_t index) const {
        // Calling words.back() is allowed because Text drops lines without words, so each stored
        // line has at least one.
        if (index >= words.size()) fail("missing a word after \"" + std::string(words.back()) + "\"");
        return words[index];
    }
    std::string_view option(std::string_view key) const {
        for (const auto& [k, v] : options)
            if (k == key) return v;
        // A missing key and a key with nothing after its "=" look the same to the caller: both
        // give an empty view.
        return {};
    }
    bool hasWord(std::string_view w) const {
        for (std::string_view x : words)
            if (x == w) return true;
        return false;
    }
};

// A text split into lines; the words of all lines are kept in two arrays,
// so that reading allocates per text, not per line.
class Text {
public:
    // Works in two steps. While the word and option arrays still grow they may be reallocated, so
    // the first step records only index ranges; the spans are made once both arrays are complete.
    Text(std::string_view name, std::string_view text) {
        struct Extent {
            int number;
            std::size_t firstWord, words, firstOption, options;
            std::string_view namespaceRef;
        };
        std::vector<Extent> extents;
        std::string_view namespaceRef;
        int number = 0;
        // A last line without a line break is read too. For "a\nb" the ends are 1 and 3, after
        // which the position is 4 and the loop stops. A text that ends in a line break yields one
        // more empty line, which is dropped below.
        for (std::size_t at = 0; at <= text.size();) {
            const std::size_t end = std::min(text.find('\n', at), text.size());
            const std::string_view raw = text.substr(at, end - at);
            at = end + 1;
            ++number;
            // The ranges start at the present array sizes and begin empty. The namespace is copied
            // before the line is read, so a namespace line takes effect from the line after it.
            Extent e{number, words_.size(), 0, options_.size(), 0, namespaceRef};
            for (std::size_t i = 0; i < raw.size();) {
                while (i < raw.size() && raw[i] == ' ') ++i;
                const std::size_t stop = std::min(raw.find(' ', i), raw.size());
                const std::string_view w = raw.substr(i, stop - i);
                i = stop;
                // Spaces at the end of a line leave an empty word, which must not be counted.
                if (w.empty()) continue;
                // The first word is never taken as an option, even with "=" in it. In "class Foo
                // id=TFoo" the words are "class" and "Foo", and the option is id with TFoo. Only
                // the first "=" splits, so a value may contain others.
                const std::size_t eq = e.words == 0 ? std::string_view::npos : w.find('=');
                if (eq == std::string_view::npos) {
                    words_.push_back(w);
                    ++e.words;
                } else {
                    options_.emplace_back(w.substr(0, eq), w.substr(eq + 1));
                    ++e.options;
                }
            }
            // A blank line or one starting with "#" is undone by cutting both arrays back to where
            // it began. The word count is tested first, because a blank line has no first word to
            // look at.
            if (e.words == 0 || words_[e.firstWord][0] == '#') {
                words_.resize(e.firstWord);
                options_.resize(e.firstOption);
            } else if (words_[e.firstWord] == "namespace" && e.words > 1) {
                // Applies until the next namespace line. The line itself is not stored, so later
                // passes do not meet it.
                namespaceRef = words_[e.firstWord + 1];
            } else {
                extents.push_back(e);
            }
        }
        lines_.reserve(extents.size());
        for (const Extent& e : extents)
            lines_.push_back({name, e.number, std::span(words_).subspan(e.firstWord, e.words),
                              std::span(options_).subspan(e.firstOption, e.options), e.namespaceRef});
    }
    // A copy would get new arrays while its lines still pointed into the old ones.
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;
    Text(Text&&) = default;  // the lines keep pointing into the moved arrays

    const std::vector<Line>& lines() const { return lines_; }

private:
    std::vector<std::string_view> words_;
    std::vector<Option> options_;
    std::vector<Line> lines_;
};

bool isTypeLine(const Line& line) {
    const std::string_view w = line.words[0];
    return w == "class" || w == "enum" || w == "array";
}

// Whatever is neither "class" nor "enum" counts as an array, so isTypeLine must have accepted the
// word first.
TypeCategory categoryOf(std::string_view word) {
    return word == "class" ? TypeCategory::Class : word == "enum" ? TypeCategory::Enumeration : TypeCategory::Array;
}

// The namespaces the texts name, each resolved once (they repeat on most
// lines). The names stay put while the catalogue is read.
class Namespaces {
public:
    explicit Namespaces(const NamespaceRoots& roots) : roots_(roots) {}

    // Returns a reference that callers keep as a pointer or a view. That works because an
    // unordered_map does not move its elements when it grows. The line serves only to place an
    // error message.
    const std::string& of(const Line& line, std::string_view ref) {
        if (const auto it = resolved_.find(ref); it != resolved_.end()) return it->second;
        return resolved_.emplace(ref, resolve(line, ref)).first->second;
    }

private:
    std::string resolve(const Line& line, std::string_view ref) const {
        // The prefixes take the rest as an argument: "dc:Foo" asks the roots for the data contract
        // of "Foo", and "lit:urn:x" gives "urn:x" unchanged. The other references are whole words.
        if (ref.substr(0, 3) == "dc:") return roots_.dataContract(std::string(ref.substr(3)));
        if (ref.substr(0, 4) == "lit:") return std::string(ref.substr(4));
        if (ref == "dc-customer") return roots_.customerNamespace();
        if (ref == "arrays") return roots_.serializationArrays();
        if (ref == "message") return roots_.messageNamespace();
        if (ref == "fleet") return roots_.fleetNamespace();
        if (ref == "tns") return roots_.targetNamespace();
        if (ref == "trace") return roots_.traceNamespace();
        if (ref.empty()) line.fail("a type outside a namespace block");
        line.fail("unknown namespace \"" + std::string(ref) + "\"");
    }

    const NamespaceRoots& roots_;
    std::unordered_map<std::string_view, std::string> resolved_;
};

// A type by category, XML name and namespace; the views point into the
// texts, the type descriptions and the resolved namespaces.
using TypeKey = std::tuple<TypeCategory, std::string_view, std::string_view>;

// A shared text: per type its line and its member lines, and in which
// namespaces each XML name is declared.
class SharedText {
public:
    // Member lines belong to the type line above them, which `entry` remembers. Keeping that
    // pointer while more types are added is possible because a std::map leaves its elements in
    // place.
    SharedText(Namespaces& namespaces, const CatalogueText& text) : name_(text.name), text_(text.name, text.text) {
        Entry* entry = nullptr;
        for (const Line& line : text_.lines()) {
            if (line.words[0] == "member") {
                if (!entry || entry->category != TypeCategory::Class) line.fail("a member outside a class");
                entry->members.push_back(&line);
                continue;
            }
            if (!isTypeLine(line)) line.fail("\"" + std::string(line.words[0]) + "\" in a shared text");
            // Identifiers and element classes are chosen by each unit on its own type line, so
            // they are refused here.
            if (!line.options.empty()) line.fail("a shared type names no identifier or element");
            const TypeCategory category = categoryOf(line.words[0]);
            const std::string& ns = namespaces.of(line, line.namespaceRef);
            // The namespace is part of the key, so one XML name may occur in several namespaces
            // but only once per category in each.
            const auto [it, added] = entries_.try_emplace({category, line.word(1), ns}, Entry{category, &line, {}});
            if (!added) line.fail(std::string(line.word(1)) + " is described twice in this namespace");
            entry = &it->second;
            // Kept beside the main map so that a reference without a namespace can find its
            // candidates by name alone.
            namespacesOf_[{category, line.word(1)}].push_back(&ns);
        }
    }

    struct Entry {
        TypeCategory category;
        const Line* line;
        std::vector<const Line*> members;
    };

    std::string_view name() const { return name_; }

    // A missing type is reported at the unit's line, since that is where the type was asked for.
    const Entry& entry(const Line& unitLine, const TypeKey& key) const {
        const auto it = entries_.find(key);
        if (it == entries_.end())
            unitLine.fail(std::string(std::get<1>(key)) + " of \"" + std::string(std::get<2>(key)) +
                          "\" is not described in " + std::string(name_));
        return it->second;
    }

    // The namespace a reference by XML name means in a line of namespace
    // `here`: that one when it has the name, else the only one that has it.
    const std::string& namespaceOfName(const Line& line, TypeCategory category, std::string_view xmlName,
                                       const std::string& here) const {
        const auto it = namespacesOf_.find({category, xmlName});
        if (it == namespacesOf_.end()) line.fail("no type " + std::string(xmlName) + " in " + std::string(name_));
        // A name declared in A and B means A when referred to from A. From C it is ambiguous and
        // fails, while a name declared only in A is found from C as well.
        for (const std::string* ns : it->second)
            if (*ns == here) return *ns;
        if (it->second.size() > 1)
            line.fail(std::string(xmlName) + " is in several namespaces; name one with " + std::string(xmlName) +
                      "@NS");
        return *it->second.front();
    }

private:
    std::string_view name_;
    Text text_;
    std::map<TypeKey, Entry> entries_;
    std::map<std::pair<TypeCategory, std::string_view>, std::vector<const std::string*>> namespacesOf_;
};

// Reads one unit's text into its catalogue.
class UnitReader {
public:
    UnitReader(Namespaces& namespaces, const std::vector<SharedText>& shared, UnitCatalogue& unit,
               std::string_view text)
            : namespaces_(namespaces), sharedTexts_(shared), unit_(unit), text_(unit.name, text) {}

    // All types are created before any is described, so a line may refer to a type declared
    // further down. The last flush is needed when the text ends with a class that has an element
    // class, as no later line would trigger it.
    void read() {
        for (const Line& line : text_.lines()) declareType(line);
        for (const Line& line : text_.lines()) describe(line);
        flushElement();
    }

private:
    // Creates the type of a type line (and its element class), so that any
    // line may name it.
    void declareType(const Line& line) {
        // The shared text is chosen in the first pass and stays set for the second, where this
        // line needs no more work. It must stand above the type lines, because they are entered by
        // key only once it is known.
        if (line.words[0] == "types") {
            shared_ = sharedNamed(line, line.word(1));
            return;
        }
        if (!isTypeLine(line)) return;
        // Pointers to this element are kept in the indexes, in parents and in members while more
        // types are appended, so the container must not move its elements when it grows.
        TypeInfo& t = unit_.types.emplace_back();
        t.unit = unit_.name;
        t.xmlName = line.word(1);
        const std::string_view id = line.option("id");
        // Without id= the identifier equals the XML name; "class Foo id=TFoo" is found as TFoo but
        // keeps the XML name Foo.
        t.identifier = id.empty() ? t.xmlName : std::string(id);
        t.namespaceUri = namespaces_.of(line, line.namespaceRef);
        t.category = categoryOf(line.words[0]);
        index(line, t);
        // When two types of the unit share category, name and namespace, the first one stays the
        // target of shared references.
        if (shared_) byKey_.try_emplace({t.category, t.xmlName, t.namespaceUri}, &t);
        if (const std::string_view element = line.option("element"); !element.empty()) {
            if (t.category != TypeCategory::Class) line.fail("only a class has an element class");
            // The element class shares the XML name and namespace of its type class but has its
            // own identifier, and points to that class as its parent.
            TypeInfo& e = unit_.types.emplace_back();
            e.unit = t.unit;
            e.identifier = element;
            e.xmlName = t.xmlName;
            e.namespaceUri = t.namespaceUri;
            e.parent = &t;
            index(line, e);
        }
    }

    void index(const Line& line, TypeInfo& t) {
        // The key is a view of the type's own identifier string, so the identifier must not change
        // once it is indexed.
        if (!byIdentifier_.emplace(t.identifier, &t).second)
            line.fail("identifier " + t.identifier + " declared twice");
    }

    const SharedText* sharedNamed(const Line& line, std::string_view name) const {
        for (const SharedText& s : sharedTexts_)
            if (s.name() == name) return &s;
        line.fail("no shared text " + std::string(name));
    }

    TypeInfo* typeNamed(const Line& line, std::string_view identifier) {
        const auto it = byIdentifier_.find(identifier);
        if (it == byIdentifier_.end()) line.fail("no type " + std::string(identifier) + " in this unit");
        return it->second;
    }

    // A type named by a line: by identifier in the unit's text; by XML name
    // (and namespace) in a shared text, as the unit declared it.
    const TypeInfo* referenced(const Line& line, TypeCategory category, std::string_view name, bool fromShared) {
        if (!fromShared) return typeNamed(line, name);
        // "Foo@arrays" names the namespace outright. Without "@" the position is npos, substr
        // returns the whole name, and the shared text works out the namespace from the line's own
        // block.
        const std::size_t at = name.find('@');
        const std::string_view xmlName = name.substr(0, at);
        const std::string& ns =
            at == std::string_view::npos
                ? shared_->namespaceOfName(line, category, xmlName, namespaces_.of(line, line.namespaceRef))
                : namespaces_.of(line, name.substr(at + 1));
        // Being described in the shared text is not enough: the unit must declare the type too,
        // because the result points to the unit's own type.
        const auto it = byKey_.find({category, xmlName, ns});
        if (it == byKey_.end())
            line.fail(unit_.name + " does not declare " + std::string(xmlName) + " of \"" + ns +
                      "\", which this type refers to");
        return it->second;
    }

    // Reads a type such as "int" or "class:Foo". A plain word gives a kind with a null type; a
    // prefixed one gives a kind and the type it names. "bytes:X" must name an array type but
    // yields the kind Bytes, which member treats differently from Array.
    std::pair<ValueKind, const TypeInfo*> kindOf(const Line& line, std::string_view text, bool fromShared = false) {
        static const std::unordered_map<std::string_view, ValueKind> plain = {
            {"string", ValueKind::String},   {"widestring", ValueKind::WideString},
            {"int", ValueKind::Int},         {"long", ValueKind::Long},
            {"short", ValueKind::Short},     {"ubyte", ValueKind::UnsignedByte},
            {"double", ValueKind::Double},   {"boolean", ValueKind::Boolean},
            {"decimal", ValueKind::Decimal}, {"dateTime", ValueKind::DateTime},
            {"variant", ValueKind::Variant}, {"xml", ValueKind::XmlDocument},
        };
        if (const auto it = plain.find(text); it != plain.end()) return {it->second, nullptr};
        static const std::unordered_map<std::string_view, std::pair<TypeCategory, ValueKind>> prefixes = {
            {"class", {TypeCategory::Class, ValueKind::Object}},
            {"enum", {TypeCategory::Enumeration, ValueKind::Enumeration}},
            {"array", {TypeCategory::Array, ValueKind::Array}},
            {"bytes", {TypeCategory::Array, ValueKind::Bytes}},
        };
        const auto colon = text.find(':');
        const auto prefix = prefixes.find(text.substr(0, colon));
        // The colon is checked as well because a bare "class" would match the prefix table:
        // without a colon, substr returns the whole text.
        if (colon == std::string_view::npos || prefix == prefixes.end())
            line.fail("unknown type \"" + std::string(text) + "\"");
        const auto [category, kind] = prefix->second;
        const TypeInfo* type = referenced(line, category, text.substr(colon + 1), fromShared);
        // Needed for references by identifier, which are looked up without regard to category;
        // shared references already search within one.
        if (type->category != category) line.fail(type->identifier + " is not a " + std::string(prefix->first));
        return {kind, type};
    }

    // Handles one line in the second pass. An operation stays open for the params that follow it
    // and a class for its members, so the order of lines in the text matters.
    void describe(const Line& line) {
        const std::string_view command = line.words[0];
        if (command != "member") {
            // Any line other than a member closes the open class, and its element class can now be
            // declared.
            flushElement();
            class_ = nullptr;
        }
        if (command == "unit") {
            if (line.word(1) != unit_.name) line.fail("text of unit " + std::string(line.word(1)));
        } else if (command == "types") {
        } else if (command == "interface") {
            interface(line);
        } else if (command == "op") {
            if (unit_.interfaceInfos.empty()) line.fail("an operation outside an interface");
            // The pointer is replaced at each op line, so a later growth of the list does not
            // affect the params, which go to the newest operation.
            operation_ = &unit_.interfaceInfos.back().operations.emplace_back();
            operation_->name = line.word(1);
            operation_->parametersKnown = !line.hasWord("unknown");
            if (const std::string_view result = line.option("result"); !result.empty()) {
                operation_->hasResult = true;
                std::tie(operation_->result.kind, operation_->result.type) = kindOf(line, result);
            }
        } else if (command == "param") {
            if (!operation_) line.fail("a parameter outside an operation");
            soap::ParamInfo& p = operation_->params.emplace_back();
            std::size_t at = 1;
            // A mode word moves the rest by one: in "param out X int" the name is word 2 and the
            // kind word 3, while in "param X int" they are words 1 and 2.
            if (line.word(1) == "inout" || line.word(1) == "out") {
                p.mode = line.word(1) == "inout" ? ParamMode::InOut : ParamMode::Out;
                ++at;
            }
            p.name = line.word(at);
            std::tie(p.kind, p.type) = kindOf(line, line.word(at + 1));
            p.nillable = line.hasWord("nillable");
        } else if (command == "member") {
            if (!class_) line.fail("a member outside a class");
            if (shared_) line.fail("the members of a shared type are in " + std::string(shared_->name()));
            member(line, false);
        } else if (isTypeLine(line)) {
            type(line);
        } else {
            line.fail("unknown declaration \"" + std::string(command) + "\"");
        }
    }

    void interface(const Line& line) {
        static const std::unordered_map<std::string_view, Binding> bindings = {
            {"document", Binding::SoapDocument},
            {"rpc", Binding::SoapRpc},
            {"http-get", Binding::HttpGet},
            {"http-post", Binding::HttpPost},
        };
        soap::InterfaceInfo& info = unit_.interfaceInfos.emplace_back();
        info.unit = unit_.name;
        info.name = line.word(1);
        InterfaceDeclaration d;
        d.info = &info;
        d.namespaceUri = namespaces_.of(line, line.option("ns"));
        d.encoding = line.option("encoding");
        const std::string_view action = line.option("action");
        // A leading "@" stands for the interface's namespace: with the namespace "urn:x/", "@Do"
        // becomes "urn:x/Do". Any other action is taken as written.
        d.defaultSoapAction =
            !action.empty() && action[0] == '@' ? d.namespaceUri + std::string(action.substr(1)) : std::string(action);
        const auto binding = bindings.find(line.option("binding"));
        if (binding == bindings.end()) line.fail("binding= must be document, rpc, http-get or http-post");
        d.binding = binding->second;
        d.registersOperations = line.option("operations") == "registered";
        if (const std::string_view other = line.option("operations-of"); !other.empty()) {
            const soap::InterfaceInfo* source = unit_.findInterface(other);
            // The new interface is already in the list, so the search can find it by its own name;
            // that case is refused like a missing one.
            if (!source || source == &info)
                line.fail("no interface " + std::string(other) + " before this one in the unit");
            // This is a copy, so op lines that follow extend this interface and leave the source
            // unchanged.
            info.operations = source->operations;
        }
        unit_.interfaces.push_back(d);
        // A param line must come after an op line of this interface, not continue the last
        // operation of the one before.
        operation_ = nullptr;
    }

    // A type line: its details from the line itself and the member lines
    // below it, or from the shared text.
    void type(const Line& line) {
        const std::string_view id = line.option("id");
        TypeInfo* t = typeNamed(line, id.empty() ? line.word(1) : id);
        const Line* details = &line;
        const SharedText::Entry* entry = nullptr;
        if (shared_) {
            if (line.words.size() > 2)
                line.fail("a type of a shared text takes its details from " + std::string(shared_->name()));
            // The unit's line supplies identifier and element class, while the shared entry
            // supplies the details. From here on, references in those details are read by XML
            // name.
            entry = &shared_->entry(line, {t->category, t->xmlName, t->namespaceUri});
            details = entry->line;
        }
        const bool fromShared = entry != nullptr;
        switch (t->category) {
            case TypeCategory::Enumeration:
                t->enumValueCount = std::stoi(std::string(details->word(2)));
                for (std::size_t i = 3; i < details->words.size(); ++i) t->enumValues.emplace_back(details->words[i]);
                // Listing the values is optional: "enum E 3" records just the count, and "enum E 3
                // A B C" passes because three names follow. A list of another length fails.
                if (!t->enumValues.empty() && int(t->enumValues.size()) != t->enumValueCount)
                    details->fail(t->identifier + " lists another number of values than it declares");
                unit_.declarations.push_back({TypeDeclaration::Info, t, {}, {}});
                break;
            case TypeCategory::Array:
                std::tie(t->itemKind, t->itemType) = kindOf(*details, details->word(2), fromShared);
                if (t->itemKind == ValueKind::Enumeration || t->itemKind == ValueKind::Array)
                    details->fail("array items must be values or objects");
                // The word after the item type is the item's name: "array L class:Foo Item" holds
                // objects of Foo named Item.
                t->itemName = details->word(3);
                unit_.declarations.push_back({TypeDeclaration::Info, t, {}, {}});
                break;
            case TypeCategory::Class:
                class_ = t;
                t->membersComplete = !details->hasWord("incomplete");
                // Pushed before the members are read, so the item-name declarations they add come
                // after their class.
                unit_.declarations.push_back({TypeDeclaration::Class, t, {}, {}});
                if (entry)
                    for (const Line* m : entry->members) member(*m, true);
                // Held back instead of declared at once, because member lines that follow in the
                // unit may still add item names for this class.
                if (const std::string_view element = line.option("element"); !element.empty())
                    pendingElement_ = typeNamed(line, element);
                break;
        }
    }

    // Adds one member to the open class. The flag says how its type reference is to be read: by
    // identifier in the unit's own text, by XML name in a shared one.
    void member(const Line& line, bool fromShared) {
        soap::MemberInfo& m = class_->members.emplace_back();
        m.name = line.word(1);
        std::tie(m.kind, m.type) = kindOf(line, line.word(2), fromShared);
        m.optional = !line.hasWord("required");
        // An array member also records the item name of its array type. That name is filled in
        // when the array's own line is described, so the array must stand above the classes that
        // use it. "ownarray" leaves the declaration out.
        if (m.kind == ValueKind::Array && !line.hasWord("ownarray"))
            unit_.declarations.push_back({TypeDeclaration::ItemName, class_, m.name, m.type->itemName});
    }

    // The element class comes right after its type class and item names.
    void flushElement() {
        // May be called at any time: with nothing pending it does nothing, and clearing the
        // pointer prevents a second declaration.
        if (!pendingElement_) return;
        unit_.declarations.push_back({TypeDeclaration::Class, pendingElement_, {}, {}});
        pendingElement_ = nullptr;
    }

    Namespaces& namespaces_;
    const std::vector<SharedText>& sharedTexts_;
    UnitCatalogue& unit_;
    Text text_;
    const SharedText* shared_ = nullptr;
    // Holds element classes as well as types, so an identifier must be unique across both.
    std::unordered_map<std::string_view, TypeInfo*> byIdentifier_;
    std::map<TypeKey, const TypeInfo*> byKey_;
    soap::OperationInfo* operation_ = nullptr;
    TypeInfo* class_ = nullptr;
    const TypeInfo* pendingElement_ = nullptr;
};

}  // namespace

Catalogue::Catalogue(const NamespaceRoots& roots) : roots_(roots) {
    // One resolver serves all texts, so a namespace is worked out once for the whole catalogue. It
    // and the shared texts end with this constructor.
    Namespaces namespaces(roots_);
    std::vector<SharedText> shared;
    shared.reserve(sharedCatalogueTexts().size());  // the entries point into each text's lines
    for (const CatalogueText& text : sharedCatalogueTexts()) shared.emplace_back(namespaces, text);
    // The shared texts are complete before the first unit is read, since a unit may name any of
    // them.
    for (const CatalogueText& text : catalogueTexts()) {
        UnitCatalogue& unit = units_.emplace_back();
        unit.name = text.name;
        UnitReader(namespaces, shared, unit, text.text).read();
    }
}

const UnitCatalogue* Catalogue::findUnit(std::string_view name) const {
    for (const UnitCatalogue& u : units_)
        if (u.name == name) return &u;
    return nullptr;
}

// With the same interface name in several units, the first unit in reading order wins.
const soap::InterfaceInfo* Catalogue::findInterface(std::string_view name) const {
    for (const UnitCatalogue& u : units_)
        if (const auto* i = u.findInterface(name)) return i;
    return nullptr;
}

// Compares addresses, not names, so the argument must be the catalogue's own object; a copy of it
// gives null.
const InterfaceDeclaration* Catalogue::declarationOf(const soap::InterfaceInfo& info) const {
    for (const UnitCatalogue& u : units_)
        for (const InterfaceDeclaration& d : u.interfaces)
            if (d.info == &info) return &d;
    return nullptr;
}

}  // namespace webservices
