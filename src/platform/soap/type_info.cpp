/*
 * Answers questions about type descriptions by walking the data they hold. A class description
 * links to its base through parent, and the member and ancestry queries follow that chain until it
 * is null, so the chain must not loop. Nothing here changes a description, and lookups hand back
 * pointers into its vectors, which stay valid only while those vectors are left alone.
 */
#include "platform/soap/type_info.h"

#include <algorithm>
#include <cctype>

namespace soap {

const char* valueKindName(ValueKind kind) {
    switch (kind) {
        case ValueKind::String:
            return "string";
        // Both text kinds give the same name, so a kind can't be recovered from its name.
        case ValueKind::WideString:
            return "string";
        case ValueKind::Int:
            return "int";
        case ValueKind::Long:
            return "long";
        case ValueKind::Short:
            return "short";
        case ValueKind::UnsignedByte:
            return "unsignedByte";
        case ValueKind::Double:
            return "double";
        case ValueKind::Boolean:
            return "boolean";
        case ValueKind::Decimal:
            return "decimal";
        case ValueKind::DateTime:
            return "dateTime";
        case ValueKind::Variant:
            return "anyType";
        case ValueKind::XmlDocument:
            return "schema";
        case ValueKind::Enumeration:
            return "enumeration";
        case ValueKind::Object:
            return "complex";
        case ValueKind::Array:
            return "array";
        case ValueKind::Bytes:
            return "base64Binary";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "?";
}

bool isOwnedObject(ValueKind kind) {
    return kind == ValueKind::Object || kind == ValueKind::Decimal || kind == ValueKind::DateTime;
}

// The size test comes first because std::equal reads as many bytes from b as a has. The lambda
// takes unsigned char because std::tolower is undefined for negative values.
bool equalsIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

// Recursion puts the root class's members first. A name declared again in a derived class appears
// twice, whereas findMember returns the most derived one.
std::vector<const MemberInfo*> TypeInfo::allMembers() const {
    std::vector<const MemberInfo*> result;
    if (parent) result = parent->allMembers();
    for (const MemberInfo& m : members) result.push_back(&m);
    return result;
}

const MemberInfo* TypeInfo::findMember(const std::string& name) const {
    for (const TypeInfo* t = this; t; t = t->parent)
        for (const MemberInfo& m : t->members)
            if (m.name == name) return &m;
    return nullptr;
}

bool TypeInfo::allMembersCatalogued() const {
    for (const TypeInfo* t = this; t; t = t->parent)
        if (!t->membersComplete) return false;
    return true;
}

// Compares addresses, so a copy of a description is not the same type.
bool TypeInfo::isA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->parent)
        if (t == &other) return true;
    return false;
}

// Case-sensitive: with values {"Low", "High"}, "High" gives 1 and "high" gives -1.
int TypeInfo::enumIndex(const std::string& value) const {
    const auto it = std::find(enumValues.begin(), enumValues.end(), value);
    return it == enumValues.end() ? -1 : int(it - enumValues.begin());
}

// The first match wins if two names differ only in case.
const OperationInfo* InterfaceInfo::findOperation(const std::string& opName) const {
    for (const OperationInfo& op : operations)
        if (equalsIgnoringCase(op.name, opName)) return &op;
    return nullptr;
}

}  // namespace soap
