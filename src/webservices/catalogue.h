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
//
// The texts (catalogue/<unit>.txt, built into the library) are lines of
// words separated by spaces; a line that starts with '#' is a comment. A
// word KEY=VALUE is an option, any other word is positional.
//
//   unit NAME                      first line: the unit the text describes
//   types SHARED                   the unit's data contracts are described in
//                                  catalogue/SHARED.txt (TMS.txt: the types
//                                  the four TMS units share)
//   interface NAME ns=NS encoding=ENCODING action=ACTION binding=BINDING
//             [operations=registered] [operations-of=INTERFACE]
//       ACTION     the default SOAP action, %operationName% standing for the
//                  operation; "@x" is the namespace followed by x; empty: none
//       BINDING    what a call sends: document (SOAP 1.1 document/literal;
//                  registered as document style), rpc (SOAP 1.1 RPC/encoded),
//                  http-get (a query string), http-post (a form body)
//       operations=registered  the operations and their parameters are
//                  registered with the interface (the TMS interfaces)
//       operations-of=INTERFACE  the operations are those of that interface
//                  of the unit, not written twice
//   op NAME [result=TYPE] [unknown]          an operation of the interface
//                  above; unknown: its parameters and result are not in the
//                  catalogue
//   param [inout|out] NAME TYPE [nillable]   a parameter of the operation above
//
//   namespace NS                   the namespace of the type lines below
//   enum XMLNAME [id=ID] COUNT [VALUE ...]   the values, in order, when known
//   array XMLNAME [id=ID] ITEMTYPE ITEMNAME  ITEMNAME wraps each item
//   class XMLNAME [id=ID] [element=ID] [incomplete]
//   member NAME TYPE [required] [ownarray]   a member of the class above
//       id         the identifier, unique in the unit; the XML name when absent
//       element    the identifier of the element class of the same XML name,
//                  registered right after the class and its item names
//       incomplete the members listed (perhaps none) are not all the members
//                  the outside service's description has
//       required   a required member (always stored); others are optional
//       ownarray   the member's array type is registered for itself, so the
//                  member registers no item name
//
// In a unit that has `types SHARED`, a type line names only the XML name,
// the identifier and the element: the rest is the line of the same kind,
// XML name and namespace in the shared text, which names no identifiers.
//
// NS: dc:DOTTED (data-contract root, "/2004/07/", the dotted name),
// dc-customer (the TMS customer's own namespace), arrays (serialization
// arrays), message (message namespace), tns (framework target namespace),
// fleet, trace (the two vendors'), lit:URI (that URI as written).
//
// TYPE: string, widestring, int, long, short, ubyte, double, boolean,
// decimal, dateTime, variant, xml (an XML document), or a type of the unit:
// class:X, enum:X, array:X, bytes:X (an array of bytes that travels as
// base64). In a unit's text X is an identifier; in a shared text it is an XML
// name: the type of that name in the same namespace if there is one, else
// the only one of that name; X@NS names the one in namespace NS.
namespace webservices {

enum class Binding { SoapDocument, SoapRpc, HttpGet, HttpPost };

struct InterfaceDeclaration {
    soap::InterfaceInfo* info = nullptr;
    std::string namespaceUri;
    std::string encoding;
    std::string defaultSoapAction;
    Binding binding = Binding::SoapDocument;
    bool registersOperations = false;  // the TMS interfaces register operation and parameter data

    bool documentStyle() const { return binding == Binding::SoapDocument; }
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
    // Throws std::runtime_error naming the text and line it cannot read.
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

// The catalogue texts: the units', in the order the module registers them,
// and the shared ones (named without ".txt"). Read from the library's
// resources on first use; throws std::runtime_error naming a missing one.
struct CatalogueText {
    const char* name;
    const char* text;
};
const std::vector<CatalogueText>& catalogueTexts();
const std::vector<CatalogueText>& sharedCatalogueTexts();

}  // namespace webservices
