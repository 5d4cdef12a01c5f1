#pragma once
#include "platform/soap/type_info.h"
#include "webservices/namespace_roots.h"

#include <deque>
#include <string>
#include <string_view>
#include <vector>

// The catalogue of the seven web-service units, read from their catalogue
// texts: per unit its interfaces with their operations, and its types
// (classes, enumerations, array types) in declaration order, with the
// registrations each declaration makes.
namespace webservices {

struct InterfaceDeclaration {
    soap::InterfaceInfo* info = nullptr;
    std::string namespaceUri;
    std::string encoding;
    std::string defaultSoapAction;
    bool documentStyle = false;
    bool registersOperations = false;  // the TMS interfaces register operation and parameter data
};

// One registration of a unit's types, in declaration order.
struct TypeDeclaration {
    enum Kind { Info, Class, ItemName } kind = Class;
    const soap::TypeInfo* type = nullptr;
    std::string member;    // ItemName: the array member
    std::string itemName;  // ItemName: the XML name of each item
};

struct UnitCatalogue {
    std::string name;
    std::deque<soap::InterfaceInfo> interfaceInfos;
    std::vector<InterfaceDeclaration> interfaces;
    std::deque<soap::TypeInfo> types;
    std::vector<TypeDeclaration> declarations;

    const soap::TypeInfo* findType(std::string_view identifier) const;
    const soap::InterfaceInfo* findInterface(std::string_view name) const;
};

class Catalogue {
public:
    // Throws std::runtime_error naming the unit and line of a text it cannot read.
    explicit Catalogue(const NamespaceRoots& roots);
    Catalogue(const Catalogue&) = delete;
    Catalogue& operator=(const Catalogue&) = delete;

    const NamespaceRoots& roots() const { return roots_; }
    const std::deque<UnitCatalogue>& units() const { return units_; }
    const UnitCatalogue* findUnit(std::string_view name) const;
    // The interface of that name in any unit (case-insensitive), or null.
    const soap::InterfaceInfo* findInterface(std::string_view name) const;
    const InterfaceDeclaration* declarationOf(const soap::InterfaceInfo& info) const;

private:
    NamespaceRoots roots_;
    std::deque<UnitCatalogue> units_;
};

// The catalogue texts of the units, in the order the module registers them.
struct CatalogueText {
    const char* unit;
    const char* text;
};
const std::vector<CatalogueText>& catalogueTexts();

}  // namespace webservices
