#pragma once
#include "platform/soap/remotable.h"
#include "platform/soap/type_info.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

// A data-contract instance described by its class's TypeInfo: one slot per
// member, in declaration order, each with its presence flag.
//
// - A new instance holds zero, empty, false or null in every member and every
//   presence flag is false.
// - Setting an optional member sets its flag, whatever the value (empty, zero,
//   false, null); nothing clears it. A required member is always stored.
// - The instance owns the objects of its complex, decimal and date-time members
//   and every item of its arrays of complex items. Setting such a member hands
//   the object it held before back to the caller, alive and no longer owned.
// - Destruction: the arrays of complex items in declaration order, each item
//   from first to last detached and destroyed, the array emptied; then the
//   complex, decimal and date-time members in declaration order; then the base.
// - An object given for a complex member or as an array item must be of the
//   member's class (or derive from it); a value item must be of the item kind.
namespace soap {

// An XML document held by reference, as the fleet service's dataset schema.
struct XmlDocument {
    QString xml;  // well-formed XML text
};

using ObjectList = std::vector<std::unique_ptr<TRemotable>>;

class DataObject : public TRemotable {
public:
    explicit DataObject(const TypeInfo& cls);
    ~DataObject() override;

    const TypeInfo& typeInfo() const { return *type_; }
    std::size_t memberCount() const { return members_.size(); }
    const MemberInfo& member(std::size_t index) const { return *members_[index]; }
    // The member's index, or -1. Throws std::invalid_argument from indexOrThrow.
    int indexOf(std::string_view name) const;
    std::size_t indexOrThrow(std::string_view name) const;

    // The stored predicate: the presence flag of an optional member, true for
    // a required one.
    bool isStored(std::size_t index) const;
    bool isStored(std::string_view name) const { return isStored(indexOrThrow(name)); }

    // Typed access by member index. Each throws std::invalid_argument when the
    // member is of another kind, or the value does not fit it.
    QString text(std::size_t index) const;
    void setText(std::size_t index, const QString& value);
    qint64 integer(std::size_t index) const;  // Int, Long, Short, UnsignedByte
    void setInteger(std::size_t index, qint64 value);
    double real(std::size_t index) const;
    void setReal(std::size_t index, double value);
    bool boolean(std::size_t index) const;
    void setBoolean(std::size_t index, bool value);
    int enumOrdinal(std::size_t index) const;
    QString enumName(std::size_t index) const;  // empty when the values are not catalogued
    void setEnumOrdinal(std::size_t index, int ordinal);
    void setEnumName(std::size_t index, const QString& name);
    QVariant variant(std::size_t index) const;
    void setVariant(std::size_t index, const QVariant& value);
    std::shared_ptr<const XmlDocument> document(std::size_t index) const;
    void setDocument(std::size_t index, std::shared_ptr<const XmlDocument> value);
    QByteArray bytes(std::size_t index) const;
    void setBytes(std::size_t index, const QByteArray& value);

    // Complex, decimal and date-time members.
    TRemotable* object(std::size_t index) const;
    [[nodiscard]] std::unique_ptr<TRemotable> setObject(std::size_t index, std::unique_ptr<TRemotable> value);

    // The same, for a member whose class the caller knows.
    template <class T>
    T* objectAs(std::size_t index) const {
        return static_cast<T*>(object(index));
    }
    // T is what setObject checks a member's object against: TXSDecimal,
    // TXSDateTime or DataObject.
    template <class T>
    [[nodiscard]] std::unique_ptr<T> replaceObject(std::size_t index, std::unique_ptr<T> value) {
        static_assert(std::is_same_v<T, TXSDecimal> || std::is_same_v<T, TXSDateTime> || std::is_same_v<T, DataObject>);
        return std::unique_ptr<T>(static_cast<T*>(setObject(index, std::move(value)).release()));
    }

    // Arrays: of complex items (owned), or of values.
    bool hasObjectItems(std::size_t index) const;
    const ObjectList& items(std::size_t index) const;
    [[nodiscard]] ObjectList setItems(std::size_t index, ObjectList items);
    QVariantList values(std::size_t index) const;
    void setValues(std::size_t index, const QVariantList& values);

    // Members that the catalogue does not name, met by a lenient reading of
    // a class whose members it does not all name: each kept as the XML of
    // its element, in the order met. Throws std::invalid_argument for a
    // class whose members are all catalogued.
    const std::vector<XmlDocument>& uncataloguedMembers() const { return uncatalogued_; }
    void addUncataloguedMember(XmlDocument element);

private:
    struct Slot {
        QVariant value;
        std::unique_ptr<TRemotable> object;
        ObjectList items;
        std::shared_ptr<const XmlDocument> document;
        bool specified = false;
    };

    Slot& slot(std::size_t index, std::initializer_list<ValueKind> kinds);
    const Slot& slot(std::size_t index, std::initializer_list<ValueKind> kinds) const;
    void assigned(std::size_t index);

    const TypeInfo* type_;
    std::vector<const MemberInfo*> members_;
    std::vector<Slot> slots_;
    std::vector<XmlDocument> uncatalogued_;
};

// Creates an instance of a class; the web-service units install one that
// gives their spelled-out classes, the default gives a DataObject.
using ObjectFactory = std::unique_ptr<DataObject> (*)(const TypeInfo& cls);
void setObjectFactory(ObjectFactory factory);
std::unique_ptr<DataObject> createObject(const TypeInfo& cls);

// The item kind of an array member: complex items are owned objects.
bool arrayHoldsObjects(const TypeInfo& arrayType);

}  // namespace soap
