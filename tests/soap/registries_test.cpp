// The two registries of the web-service runtime, on registries of their own.
#include "platform/soap/invokable_registry.h"
#include "platform/soap/remotable_registry.h"

#include <gtest/gtest.h>
#include <thread>

using namespace soap;

namespace {
// Checks the registry of service interfaces and the registry of XML types, each test on a registry
// it creates itself. An interface has to be registered first: its SOAP action, options, methods
// and parameters attach to that entry and are dropped when there is none. Types are recorded with
// their XML names and with item names for array members, which a derived class also finds through
// its parent. Registering the same thing again updates the existing entry in both registries, and
// the type registry must also stand registrations from several threads at once.
InterfaceInfo serviceType(const std::string& name) {
    InterfaceInfo info;
    info.unit = "WSTeste";
    info.name = name;
    info.operations.push_back({"BuscarCTes", {}, true, {}, true});
    return info;
}
}  // namespace

TEST(InvokableRegistry, RecordsEverythingRegisteredAboutAnInterface) {
    InvokableRegistry registry;
    const InterfaceInfo type = serviceType("ICTe");
    registry.RegisterInterface(type, "http://tempuri.org/", "utf-8");
    registry.RegisterDefaultSOAPAction(type, "http://tempuri.org/ICTe/%operationName%");
    registry.RegisterInvokeOptions(type, InvokeOption::DocumentStyle);
    registry.RegisterMethodInfo(type, "BuscarCTes", "", "[ReturnName=\"BuscarCTesResult\"]", 5);
    registry.RegisterParamInfo(type, "BuscarCTes", "protocolo", "", "[Namespace=\"urn:a\"]", 4);
    // The return value is recorded as one more parameter, under the name the method's ReturnName
    // text gives, so the method ends up with two.
    registry.RegisterParamInfo(type, "BuscarCTes", "BuscarCTesResult", "", "[Namespace=\"urn:b\"]", 4);

    const auto entry = registry.find("icte");  // interface names too match without regard to case
    ASSERT_TRUE(entry);
    // The entry holds the address, not a copy, so a registered InterfaceInfo has to live as long
    // as its entry is used.
    EXPECT_EQ(entry->type, &type);
    EXPECT_EQ(entry->namespaceUri, "http://tempuri.org/");
    EXPECT_EQ(entry->encoding, "utf-8");
    EXPECT_EQ(entry->documentation, "");
    // The %operationName% part of the registered pattern is replaced by the operation asked for.
    EXPECT_EQ(entry->soapActionFor("BuscarCTes"), "http://tempuri.org/ICTe/BuscarCTes");
    EXPECT_EQ(entry->invokeOptions, InvokeOption::DocumentStyle);
    ASSERT_EQ(entry->methods.size(), 1u);
    const MethodEntry& m = entry->methods[0];
    EXPECT_EQ(m.returnNameText, "[ReturnName=\"BuscarCTesResult\"]");
    EXPECT_EQ(m.xmlOptions, 5);
    ASSERT_EQ(m.params.size(), 2u);
    EXPECT_EQ(m.params[0].name, "protocolo");
    EXPECT_EQ(m.params[0].namespaceText, "[Namespace=\"urn:a\"]");
    EXPECT_EQ(m.params[1].name, "BuscarCTesResult");
}

TEST(InvokableRegistry, MatchesOperationAndParameterNamesWithoutRegardToCase) {
    InvokableRegistry registry;
    const InterfaceInfo type = serviceType("ICTe");
    registry.RegisterInterface(type, "ns", "utf-8");
    // The parameter arrives first: its registration creates the operation entry.
    registry.RegisterParamInfo(type, "buscarctes", "Protocolo", "", "first", 0);
    // Fills in the entry the parameter created, instead of adding a second method beside it.
    registry.RegisterMethodInfo(type, "BuscarCTes", "", "[ReturnName=\"x\"]", 5);
    // A third spelling of both names still reaches the same parameter, and the last registration
    // wins: the text goes from first to second and the options from 0 to 4.
    registry.RegisterParamInfo(type, "BUSCARCTES", "PROTOCOLO", "", "second", 4);

    const auto entry = registry.find("ICTe");
    ASSERT_EQ(entry->methods.size(), 1u);
    ASSERT_EQ(entry->methods[0].params.size(), 1u);
    EXPECT_EQ(entry->methods[0].returnNameText, "[ReturnName=\"x\"]");
    EXPECT_EQ(entry->methods[0].params[0].namespaceText, "second");
    EXPECT_EQ(entry->methods[0].params[0].xmlOptions, 4);
    EXPECT_TRUE(entry->findMethod("bUsCaRcTeS"));
    EXPECT_TRUE(entry->methods[0].findParam("protocolo"));
}

// The four calls before RegisterInterface create nothing and are not queued. When the interface is
// registered later, its entry has no methods, no default action and no options.
TEST(InvokableRegistry, OperationDataForAnUnregisteredInterfaceHasNoEffect) {
    InvokableRegistry registry;
    const InterfaceInfo type = serviceType("INFe");
    registry.RegisterDefaultSOAPAction(type, "a");
    registry.RegisterInvokeOptions(type, InvokeOption::DocumentStyle);
    registry.RegisterMethodInfo(type, "BuscarCTes", "", "", 5);
    registry.RegisterParamInfo(type, "BuscarCTes", "p", "", "", 4);
    EXPECT_EQ(registry.size(), 0u);
    EXPECT_FALSE(registry.find("INFe"));

    registry.RegisterInterface(type, "ns", "utf-8");
    const auto entry = registry.find("INFe");
    ASSERT_TRUE(entry);
    EXPECT_TRUE(entry->methods.empty());
    EXPECT_EQ(entry->defaultSoapAction, "");
    // Options never set are distinguishable from options set to some value.
    EXPECT_FALSE(entry->invokeOptions);
}

TEST(InvokableRegistry, RegisteringAnInterfaceAgainRefreshesItsEntry) {
    InvokableRegistry registry;
    const InterfaceInfo type = serviceType("ICTe");
    registry.RegisterInterface(type, "old", "utf-8");
    registry.RegisterMethodInfo(type, "BuscarCTes", "", "r", 5);
    const InterfaceInfo reloaded = serviceType("ICTe");  // the same interface of a reloaded unit
    registry.RegisterInterface(reloaded, "new", "utf-8");
    // The two InterfaceInfo objects have different addresses but one name, so the name decides
    // that this is the same entry.
    ASSERT_EQ(registry.size(), 1u);
    const auto entry = registry.find("ICTe");
    EXPECT_EQ(entry->type, &reloaded);
    EXPECT_EQ(entry->namespaceUri, "new");
    // The refresh replaces the type pointer and the namespace but keeps the method recorded
    // earlier.
    EXPECT_EQ(entry->methods.size(), 1u);
}

namespace {
// A non-null parent makes the result a derived class, as an element class is of its type class.
TypeInfo classType(const std::string& identifier, const std::string& xmlName, const std::string& ns,
                   const TypeInfo* parent = nullptr) {
    TypeInfo t;
    t.unit = "WSTeste";
    t.identifier = identifier;
    t.xmlName = xmlName;
    t.namespaceUri = ns;
    t.parent = parent;
    return t;
}
}  // namespace

// Three classes carry the XML name NotaFiscal, two of them in one namespace. A lookup by XML name
// must therefore return a list.
TEST(RemotableRegistry, ATypeAndItsElementShareOneXmlName) {
    RemotableRegistry registry;
    const TypeInfo type = classType("NotaFiscal3", "NotaFiscal", "urn:carga");
    const TypeInfo element = classType("NotaFiscal", "NotaFiscal", "urn:carga", &type);
    const TypeInfo other = classType("NotaFiscal4", "NotaFiscal", "urn:nfe");
    registry.RegisterXSClass(type, "urn:carga", "NotaFiscal3", "NotaFiscal");
    registry.RegisterExternalPropName(type, "Produtos", "[ArrayItemName=\"Produto\"]");
    // No external name is given, so externalName stays empty and xmlName() falls back to the
    // internal name.
    registry.RegisterXSClass(element, "urn:carga", "NotaFiscal", "");
    registry.RegisterXSClass(other, "urn:nfe", "NotaFiscal4", "NotaFiscal");

    const auto classes = registry.classes();
    ASSERT_EQ(classes.size(), 3u);
    EXPECT_EQ(classes[0].internalName, "NotaFiscal3");
    EXPECT_EQ(classes[0].externalName, "NotaFiscal");
    EXPECT_FALSE(classes[0].isScalar);
    EXPECT_EQ(classes[0].multiRef, MultiRefOption::Default);
    EXPECT_EQ(classes[1].internalName, "NotaFiscal");
    EXPECT_EQ(classes[1].externalName, "");
    EXPECT_EQ(classes[1].xmlName(), "NotaFiscal");

    const auto carga = registry.findByXmlName("urn:carga", "NotaFiscal");
    ASSERT_EQ(carga.size(), 2u);
    // Matches come back in the order of registration, the type class ahead of its element.
    EXPECT_EQ(carga[0].type, &type);
    EXPECT_EQ(carga[1].type, &element);
    EXPECT_EQ(registry.findByXmlName("urn:nfe", "NotaFiscal").size(), 1u);
    EXPECT_TRUE(registry.findByXmlName("urn:other", "NotaFiscal").empty());

    // The element class inherits its type class's item names.
    EXPECT_EQ(registry.arrayItemName(element, "Produtos"), "Produto");
    // Sharing an XML name is not enough: other has no parent link to type, so it finds no item
    // name.
    EXPECT_FALSE(registry.arrayItemName(other, "Produtos"));
}

TEST(RemotableRegistry, KeepsInfosApartFromClassesAndNeverDuplicatesAType) {
    RemotableRegistry registry;
    TypeInfo e = classType("TipoOperacaoNotaFiscal", "TipoOperacaoNotaFiscal", "urn:enum");
    e.category = TypeCategory::Enumeration;
    const TypeInfo c = classType("Protocolos2", "Protocolos", "urn:carga");
    registry.RegisterXSInfo(e, "urn:enum", "TipoOperacaoNotaFiscal");
    registry.RegisterXSClass(c, "urn:carga", "Protocolos2", "Protocolos");
    // The same type in another namespace moves its entry to urn:carga2 and leaves the number of
    // classes at one.
    registry.RegisterXSClass(c, "urn:carga2", "Protocolos2", "Protocolos");
    registry.RegisterExternalPropName(c, "Itens", "[ArrayItemName=\"a\"]");
    // A second text for the same class and member replaces the first, so the item name becomes b.
    registry.RegisterExternalPropName(c, "Itens", "[ArrayItemName=\"b\"]");

    EXPECT_EQ(registry.infos().size(), 1u);
    ASSERT_EQ(registry.classes().size(), 1u);
    EXPECT_EQ(registry.classes()[0].namespaceUri, "urn:carga2");
    EXPECT_EQ(registry.externalPropNames().size(), 1u);
    EXPECT_EQ(registry.arrayItemName(c, "Itens"), "b");
    EXPECT_EQ(registry.findByInternalName("Protocolos2").size(), 1u);
}

TEST(RemotableRegistry, SerialisesRegistrationsFromSeveralThreads) {
    RemotableRegistry registry;
    std::vector<TypeInfo> types;
    // The vector is filled before a thread starts. Growing it later would move the elements whose
    // addresses the registry is given.
    for (int i = 0; i < 400; ++i) types.push_back(classType("C" + std::to_string(i), "C", "urn:x"));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            // Each thread takes every fourth type: thread 1 registers 1, 5, 9 and so on up to 397.
            // No type is shared between threads, so the registry is the only thing they contend
            // for.
            for (int i = t; i < 400; i += 4) {
                registry.RegisterXSClass(types[std::size_t(i)], "urn:x", types[std::size_t(i)].identifier);
                registry.RegisterExternalPropName(types[std::size_t(i)], "m", "[ArrayItemName=\"i\"]");
            }
        });
    // Joining comes first because the counts are only final once the threads are done, and a
    // std::thread destroyed while joinable terminates the program.
    for (auto& th : threads) th.join();
    // 400 entries means that none of the 4 times 100 registrations was lost or doubled.
    EXPECT_EQ(registry.classes().size(), 400u);
    EXPECT_EQ(registry.externalPropNames().size(), 400u);
}

TEST(RemotableRegistry, ReadsTheItemNameOutOfTheAttributeText) {
    EXPECT_EQ(arrayItemNameIn("[ArrayItemName=\"CampoCCe\"]"), "CampoCCe");
    // The attribute is found by its name, wherever it stands in the list.
    EXPECT_EQ(arrayItemNameIn("[Namespace=\"urn:a\", ArrayItemName=\"string\"]"), "string");
    EXPECT_EQ(arrayItemNameIn("[Namespace=\"urn:a\"]"), "");
    // Without the closing quote the result is empty, not the partial text.
    EXPECT_EQ(arrayItemNameIn("[ArrayItemName=\"broken]"), "");
}
