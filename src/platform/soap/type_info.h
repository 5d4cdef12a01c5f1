#pragma once
#include <string>
#include <vector>

// Run-time descriptions of the types a web-service unit declares: the
// classes of its data contracts, its enumerations and its array types, and
// its invokable interfaces with their operations. The registries of the
// web-service runtime key their entries by these descriptions, and the
// serialiser walks a data-contract instance by them.
namespace soap {

// How a member, an array item or a parameter is held.
enum class ValueKind {
    String,        // text (UTF-16)
    WideString,    // text, the wide-string flavour of the postal-code service
    Int,           // 32-bit signed
    Long,          // 64-bit signed
    Short,         // 16-bit signed
    UnsignedByte,  // 8-bit unsigned
    Double,
    Boolean,
    Decimal,      // owned TXSDecimal
    DateTime,     // owned TXSDateTime
    Variant,      // untyped value (anyType)
    XmlDocument,  // reference-counted XML document
    Enumeration,  // one value of an enumeration type
    Object,       // owned instance of a class
    Array,        // dynamic array of items, described by its array type
    Bytes,        // streamed byte body
};

const char* valueKindName(ValueKind kind);
// True for the kinds whose members are owned objects (complex, decimal, date-time).
bool isOwnedObject(ValueKind kind);

enum class TypeCategory { Class, Enumeration, Array };

struct TypeInfo;

struct MemberInfo {
    std::string name;  // property name, also its XML element name
    ValueKind kind = ValueKind::String;
    const TypeInfo* type = nullptr;  // the enumeration, class or array type
    bool optional = true;            // false: required, always stored
};

struct TypeInfo {
    std::string unit;        // the web-service unit that declares it
    std::string identifier;  // unique within the unit
    std::string xmlName;     // its name on the wire
    std::string namespaceUri;
    TypeCategory category = TypeCategory::Class;

    // Classes: the class it derives from (an element class names its type
    // class); the members it declares itself, in declaration order.
    const TypeInfo* parent = nullptr;
    std::vector<MemberInfo> members;

    // Enumerations: the values in declaration order, when known, and how
    // many values the enumeration has.
    std::vector<std::string> enumValues;
    int enumValueCount = 0;

    // Arrays: how each item is held, its type when it has one, and the XML
    // name of the element that wraps each item.
    ValueKind itemKind = ValueKind::String;
    const TypeInfo* itemType = nullptr;
    std::string itemName;

    // Classes: false when the catalogue names only some of the members the
    // outside service's description has, or none.
    bool membersComplete = true;

    std::string qualifiedName() const { return unit + "." + identifier; }
    // Every member of a class, those of its ancestors first.
    std::vector<const MemberInfo*> allMembers() const;
    const MemberInfo* findMember(const std::string& name) const;
    // True when this class and each class it derives from name all their members.
    bool allMembersCatalogued() const;
    // True when this type is `other` or derives from it.
    bool isA(const TypeInfo& other) const;
    int enumIndex(const std::string& value) const;  // -1 when not a value
};

enum class ParamMode { In, InOut, Out };

struct ParamInfo {
    std::string name;
    ValueKind kind = ValueKind::String;
    const TypeInfo* type = nullptr;
    ParamMode mode = ParamMode::In;
    bool nillable = false;  // a value parameter that may be nil
};

struct OperationInfo {
    std::string name;
    std::vector<ParamInfo> params;
    bool hasResult = false;
    ParamInfo result;             // its name is empty; kind and type describe the result
    bool parametersKnown = true;  // false: the catalogue does not list them
};

// An invokable interface: its name and its operations in interface order.
struct InterfaceInfo {
    std::string unit;
    std::string name;
    std::vector<OperationInfo> operations;
    const OperationInfo* findOperation(const std::string& name) const;  // case-insensitive
};

bool equalsIgnoringCase(const std::string& a, const std::string& b);

}  // namespace soap
