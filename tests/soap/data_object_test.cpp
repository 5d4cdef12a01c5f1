// Presence flags, stored predicates and ownership of data-contract instances.
#include "platform/soap/data_object.h"

#include <gtest/gtest.h>

using namespace soap;

namespace {
// A small family of contracts: a note with a product array, two complex
// members, decimals, a date-time, an enumeration and a required member.
struct Contracts {
    // These types refer to one another by address: members of nota point at pessoa, arrayOfProduto
    // and tipo, and arrayOfProduto points at produto. A copy of the struct would still point into
    // the original.
    TypeInfo pessoa, produto, arrayOfProduto, tipo, nota;
    Contracts() {
        pessoa = {"WSTeste",
                  "Pessoa2",
                  "Pessoa",
                  "urn:p",
                  TypeCategory::Class,
                  nullptr,
                  {{"Nome", ValueKind::String, nullptr, true}},
                  {},
                  0,
                  ValueKind::String,
                  nullptr,
                  ""};
        // Copying keeps the unit, category and member list the same, so produto and pessoa differ
        // only in their names. A check that tells them apart cannot be relying on their structure.
        produto = pessoa;
        produto.identifier = produto.xmlName = "Produto";
        tipo.identifier = tipo.xmlName = "TipoOperacaoNotaFiscal";
        tipo.category = TypeCategory::Enumeration;
        tipo.enumValues = {"Entrada", "Saida"};
        tipo.enumValueCount = 2;
        arrayOfProduto.identifier = arrayOfProduto.xmlName = "ArrayOfProduto";
        arrayOfProduto.category = TypeCategory::Array;
        arrayOfProduto.itemKind = ValueKind::Object;
        arrayOfProduto.itemType = &produto;
        arrayOfProduto.itemName = "Produto";
        nota.unit = "WSTeste";
        nota.identifier = "Nota";
        // Sequencia is the one member whose last field is false, which makes it required; the
        // others are optional.
        nota.members = {{"Chave", ValueKind::String, nullptr, true},
                        {"DataEmissao", ValueKind::DateTime, nullptr, true},
                        {"Destinatario", ValueKind::Object, &pessoa, true},
                        {"Emitente", ValueKind::Object, &pessoa, true},
                        {"Numero", ValueKind::Int, nullptr, true},
                        {"Peso", ValueKind::Decimal, nullptr, true},
                        {"PossuiCTe", ValueKind::Boolean, nullptr, true},
                        {"Produtos", ValueKind::Array, &arrayOfProduto, true},
                        {"Tipo", ValueKind::Enumeration, &tipo, true},
                        {"Volumes", ValueKind::Short, nullptr, true},
                        {"Sequencia", ValueKind::UnsignedByte, nullptr, false}};
    }
};

// The tracked destructors write through this pointer without testing it. A tracked object
// therefore has to die before TearDown sets it to null, which is why tests using them reset the
// instance in their own body.
std::vector<std::string>* destroyed = nullptr;

struct TrackedObject : DataObject {
    TrackedObject(const TypeInfo& t, std::string label) : DataObject(t), label(std::move(label)) {}
    // The destructor body runs before the members are destroyed, so label can still be read here.
    ~TrackedObject() override { destroyed->push_back(label); }
    std::string label;
};
struct TrackedDecimal : TXSDecimal {
    explicit TrackedDecimal(std::string label) : label(std::move(label)) {}
    ~TrackedDecimal() override { destroyed->push_back(label); }
    std::string label;
};
struct TrackedDateTime : TXSDateTime {
    explicit TrackedDateTime(std::string label) : label(std::move(label)) {}
    ~TrackedDateTime() override { destroyed->push_back(label); }
    std::string label;
};

class DataObjectTest : public ::testing::Test {
protected:
    void SetUp() override { destroyed = &log; }
    void TearDown() override { destroyed = nullptr; }
    // Looks the index up on each call and throws std::invalid_argument for an unknown name, so a
    // misspelt member fails the test instead of touching another one.
    std::size_t at(const char* name) { return instance->indexOrThrow(name); }
    // Declared ahead of instance because the initialiser of instance reads c.nota. Members are
    // destroyed in reverse order, so the types and the log also outlast the instance.
    Contracts c;
    std::vector<std::string> log;
    std::unique_ptr<DataObject> instance = std::make_unique<DataObject>(c.nota);
};
}  // namespace

TEST_F(DataObjectTest, ANewInstanceHoldsNothingAndOnlyRequiredMembersAreStored) {
    // With these contracts the loop expects the flag for Sequencia alone, although nothing has
    // been assigned to it.
    for (std::size_t i = 0; i < instance->memberCount(); ++i)
        EXPECT_EQ(instance->isStored(i), !instance->member(i).optional) << instance->member(i).name;
    EXPECT_EQ(instance->text(at("Chave")), "");
    EXPECT_EQ(instance->integer(at("Numero")), 0);
    EXPECT_FALSE(instance->boolean(at("PossuiCTe")));
    EXPECT_EQ(instance->object(at("Destinatario")), nullptr);
    EXPECT_EQ(instance->object(at("Peso")), nullptr);
    EXPECT_TRUE(instance->items(at("Produtos")).empty());
    // An unassigned enumeration reads as ordinal 0, which is the first name in the list.
    EXPECT_EQ(instance->enumName(at("Tipo")), "Entrada");
}

// Being stored records that an assignment took place, not that the value differs from its default.
// Each setter gets the value an untouched member would report anyway, and the flag must still be
// set.
TEST_F(DataObjectTest, AssigningEmptyZeroFalseOrNullMakesAMemberStoredForGood) {
    instance->setText(at("Chave"), QString());
    instance->setInteger(at("Numero"), 0);
    instance->setBoolean(at("PossuiCTe"), false);
    (void)instance->setObject(at("Destinatario"), nullptr);
    (void)instance->setItems(at("Produtos"), {});
    instance->setEnumOrdinal(at("Tipo"), 0);
    for (const char* name : {"Chave", "Numero", "PossuiCTe", "Destinatario", "Produtos", "Tipo"})
        EXPECT_TRUE(instance->isStored(at(name))) << name;
    // These two were never assigned, which shows that the setters above changed only the flag of
    // their own member.
    EXPECT_FALSE(instance->isStored(at("Emitente")));
    EXPECT_FALSE(instance->isStored(at("Peso")));
    // Nothing clears a flag: a later assignment of anything keeps it set.
    instance->setText(at("Chave"), "35190000000000000000000000000000000000000000");
    instance->setText(at("Chave"), QString());
    EXPECT_TRUE(instance->isStored(at("Chave")));
}

TEST_F(DataObjectTest, RefusesValuesOfTheWrongKindOrOutOfRange) {
    EXPECT_THROW(instance->setText(at("Numero"), "1"), std::invalid_argument);
    // The shift gives 2147483648, one more than the largest 32-bit signed value.
    EXPECT_THROW(instance->setInteger(at("Numero"), qint64(1) << 31), std::invalid_argument);
    // 40000 fits an Int but exceeds 32767, the top of a Short, so the range follows the member's
    // kind.
    EXPECT_THROW(instance->setInteger(at("Volumes"), 40000), std::invalid_argument);
    // One above the unsigned byte range; the edge value 255 is accepted further down.
    EXPECT_THROW(instance->setInteger(at("Sequencia"), 256), std::invalid_argument);
    EXPECT_THROW(instance->setEnumName(at("Tipo"), "Devolucao"), std::invalid_argument);
    EXPECT_THROW((void)instance->setObject(at("Peso"), std::make_unique<TXSDateTime>()), std::invalid_argument);
    // Produtos holds objects, which are reached through items; values is refused for it.
    EXPECT_THROW(instance->values(at("Produtos")), std::invalid_argument);
    EXPECT_THROW(instance->indexOrThrow("Inexistente"), std::invalid_argument);
    EXPECT_FALSE(instance->isStored(at("Numero")));  // a refused value leaves the flag alone
    instance->setInteger(at("Sequencia"), 255);
    instance->setEnumName(at("Tipo"), "Saida");
    EXPECT_EQ(instance->enumOrdinal(at("Tipo")), 1);
}

TEST_F(DataObjectTest, TakesOnlyObjectsOfTheMembersClass) {
    // Requires std::invalid_argument with the given fragment in its text. Another exception type
    // is not caught here and fails the test by escaping.
    const auto refused = [](auto&& call, const std::string& says) {
        try {
            call();
            ADD_FAILURE() << "accepted: " << says;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(says), std::string::npos) << e.what();
        }
    };
    refused([&] { (void)instance->setObject(at("Emitente"), std::make_unique<DataObject>(c.produto)); },
            "the object given for member Emitente of Nota is a WSTeste.Produto, not a WSTeste.Pessoa2");
    refused(
        [&] {
            // The middle entry is null and passes the class check, yet it still counts as a
            // position: the wrong object at index 2 is reported as item 3.
            ObjectList items;
            items.push_back(std::make_unique<DataObject>(c.produto));
            items.push_back(nullptr);
            items.push_back(std::make_unique<DataObject>(c.pessoa));
            (void)instance->setItems(at("Produtos"), std::move(items));
        },
        "item 3 given for member Produtos of Nota is a WSTeste.Pessoa2, not a WSTeste.Produto");
    refused(
        [&] {
            // ObjectList can hold a TXSDecimal, so the compiler does not stop this; setItems has
            // to reject it at run time.
            ObjectList items;
            items.push_back(std::make_unique<TXSDecimal>());
            (void)instance->setItems(at("Produtos"), std::move(items));
        },
        "item 1 given for member Produtos of Nota is not a data-contract instance");
    // One bad item refuses the whole list, and the flag stays clear as it does for a refused
    // single object.
    EXPECT_FALSE(instance->isStored(at("Produtos")));
    EXPECT_FALSE(instance->isStored(at("Emitente")));

    // An instance of a class derived from the member's (its element class) fits.
    TypeInfo element = c.pessoa;
    element.identifier = "Pessoa";
    element.members.clear();
    // The parent link is what makes this class fit: its identifier differs from Pessoa2 and its
    // own member list is empty.
    element.parent = &c.pessoa;
    EXPECT_NO_THROW((void)instance->setObject(at("Emitente"), std::make_unique<DataObject>(element)));
}

TEST_F(DataObjectTest, AReplacedObjectIsHandedBackAliveAndOnlyTheLastOneIsDestroyed) {
    auto first = std::make_unique<TrackedObject>(c.pessoa, "first");
    // The raw address is kept because first is empty after the move, and the test must show that
    // the very same object comes back.
    TrackedObject* firstRaw = first.get();
    EXPECT_EQ(instance->setObject(at("Emitente"), std::move(first)), nullptr);
    std::unique_ptr<TRemotable> handedBack =
        instance->setObject(at("Emitente"), std::make_unique<TrackedObject>(c.pessoa, "second"));
    EXPECT_EQ(handedBack.get(), firstRaw);
    // Replacing must not destroy anything; the old object now belongs to handedBack.
    EXPECT_TRUE(log.empty());
    instance.reset();
    EXPECT_EQ(log, std::vector<std::string>{"second"});
    handedBack.reset();
    EXPECT_EQ(log, (std::vector<std::string>{"second", "first"}));
}

// The assignments run in a different order from the declarations, so the log can tell the two
// apart. Items go first even though Produtos is declared after the complex members; these then
// follow as DataEmissao, Destinatario, Emitente, Peso.
TEST_F(DataObjectTest, DestroysArrayItemsInOrderThenComplexMembersInDeclarationOrder) {
    (void)instance->setObject(at("Peso"), std::make_unique<TrackedDecimal>("Peso"));
    (void)instance->setObject(at("Emitente"), std::make_unique<TrackedObject>(c.pessoa, "Emitente"));
    (void)instance->setObject(at("DataEmissao"), std::make_unique<TrackedDateTime>("DataEmissao"));
    (void)instance->setObject(at("Destinatario"), std::make_unique<TrackedObject>(c.pessoa, "Destinatario"));
    ObjectList produtos;
    for (const char* label : {"item1", "item2", "item3"})
        produtos.push_back(std::make_unique<TrackedObject>(c.produto, label));
    (void)instance->setItems(at("Produtos"), std::move(produtos));
    instance.reset();
    EXPECT_EQ(log,
              (std::vector<std::string>{"item1", "item2", "item3", "DataEmissao", "Destinatario", "Emitente", "Peso"}));
}

// Only one of the three items exists, so exactly one label may be logged, and the never assigned
// complex members add none.
TEST_F(DataObjectTest, NullItemsAndUnassignedMembersAreSkippedOnDestruction) {
    ObjectList produtos;
    produtos.push_back(nullptr);
    produtos.push_back(std::make_unique<TrackedObject>(c.produto, "only"));
    produtos.push_back(nullptr);
    (void)instance->setItems(at("Produtos"), std::move(produtos));
    instance.reset();
    EXPECT_EQ(log, std::vector<std::string>{"only"});
}

TEST_F(DataObjectTest, ReplacedItemsComeBackToTheCaller) {
    ObjectList first;
    first.push_back(std::make_unique<TrackedObject>(c.produto, "old"));
    (void)instance->setItems(at("Produtos"), std::move(first));
    // Assigning an empty list swaps the old one out to the caller. The log therefore stays empty
    // when the instance goes and gains its entry only when previous is cleared.
    ObjectList previous = instance->setItems(at("Produtos"), {});
    ASSERT_EQ(previous.size(), 1u);
    instance.reset();
    EXPECT_TRUE(log.empty());
    previous.clear();
    EXPECT_EQ(log, std::vector<std::string>{"old"});
}

TEST_F(DataObjectTest, AnElementClassOffersItsTypeClassMembers) {
    TypeInfo element = c.nota;
    element.identifier = "NotaElement";
    element.parent = &c.nota;
    // With no members of its own, the class can only get its count, its name lookup and its flags
    // through parent.
    element.members.clear();
    DataObject e(element);
    EXPECT_EQ(e.memberCount(), c.nota.members.size());
    e.setText(e.indexOrThrow("Chave"), "x");
    EXPECT_TRUE(e.isStored("Chave"));
}
