/*
 * Keeps the member values of one instance in slots that run parallel to the member list its
 * TypeInfo supplies, so one index serves both. Typed getters and setters reach a slot through
 * slot(), which checks the index and the member's kind. A setter then checks the value where
 * limits apply, stores it, and calls assigned() last to raise the presence flag. Owned objects
 * live in unique_ptr fields, and replacing them returns the old ones to the caller. createObject()
 * asks the installed factory first and falls back to a plain DataObject.
 */
#include "platform/soap/data_object.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

namespace soap {

// Decides which field of a slot an array uses: items for owned objects, otherwise the list in
// value.
bool arrayHoldsObjects(const TypeInfo& arrayType) { return isOwnedObject(arrayType.itemKind); }

namespace {
// The starting value also fixes the type a slot holds: the integer kinds share qint64, an
// enumeration starts at ordinal 0. Kinds outside the cases get a null variant; objects and
// documents are kept in other fields of the slot.
QVariant zeroOf(ValueKind kind) {
    switch (kind) {
        case ValueKind::String:
        case ValueKind::WideString:
            return QString();
        case ValueKind::Int:
        case ValueKind::Long:
        case ValueKind::Short:
        case ValueKind::UnsignedByte:
            return qint64(0);
        case ValueKind::Double:
            return 0.0;
        case ValueKind::Boolean:
            return false;
        case ValueKind::Enumeration:
            return 0;
        case ValueKind::Array:
            return QVariantList();
        case ValueKind::Bytes:
            return QByteArray();
        default:
            return QVariant();
    }
}

// Both limits are inclusive. Long takes the default, the whole qint64 range, so the comparison in
// setInteger can't refuse a Long.
std::pair<qint64, qint64> rangeOf(ValueKind kind) {
    switch (kind) {
        case ValueKind::Int:
            return {std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()};
        case ValueKind::Short:
            return {std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()};
        case ValueKind::UnsignedByte:
            return {0, 255};
        default:
            return {std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()};
    }
}

// An object for a member or an array item: a decimal, a date-time, or an
// instance of the class (or of a class derived from it).
void checkFits(const TRemotable& object, ValueKind kind, const TypeInfo* cls, const std::string& what) {
    if (kind == ValueKind::Decimal || kind == ValueKind::DateTime) {
        const bool fits = kind == ValueKind::Decimal ? dynamic_cast<const TXSDecimal*>(&object) != nullptr
                                                     : dynamic_cast<const TXSDateTime*>(&object) != nullptr;
        if (!fits) throw std::invalid_argument(what + " is not a " + valueKindName(kind));
        return;
    }
    // The pointer form of dynamic_cast gives null on a mismatch instead of throwing, so the error
    // can name the member concerned.
    const auto* instance = dynamic_cast<const DataObject*>(&object);
    if (!instance) throw std::invalid_argument(what + " is not a data-contract instance");
    // Without a class to compare with, any DataObject is accepted.
    if (cls && !instance->typeInfo().isA(*cls))
        throw std::invalid_argument(what + " is a " + instance->typeInfo().qualifiedName() + ", not a " +
                                    cls->qualifiedName());
}

// The static starts as null, which createObject reads as "no factory installed".
ObjectFactory& installedFactory() {
    static ObjectFactory factory = nullptr;
    return factory;
}
}  // namespace

// The class description is kept by address, not copied, so it must outlive the instance. The slots
// are sized once here and stay in step with members_.
DataObject::DataObject(const TypeInfo& cls) : type_(&cls), members_(cls.allMembers()) {
    if (cls.category != TypeCategory::Class)
        throw std::invalid_argument(cls.identifier + " is not a class of data contracts");
    slots_.resize(members_.size());
    for (std::size_t i = 0; i < members_.size(); ++i) slots_[i].value = zeroOf(members_[i]->kind);
}

// The order is spelled out because default destruction would go slot by slot, mixing arrays with
// single objects. Each pointer is moved out before its object is destroyed, so the slot already
// reads as null while that object's destructor runs.
DataObject::~DataObject() {
    for (Slot& s : slots_) {
        for (auto& item : s.items) {
            std::unique_ptr<TRemotable> detached = std::move(item);
            detached.reset();
        }
        s.items.clear();
    }
    for (Slot& s : slots_) {
        std::unique_ptr<TRemotable> detached = std::move(s.object);
        detached.reset();
    }
}

// Names are compared exactly, case included, and the first match wins.
int DataObject::indexOf(std::string_view name) const {
    for (std::size_t i = 0; i < members_.size(); ++i)
        if (members_[i]->name == name) return int(i);
    return -1;
}

std::size_t DataObject::indexOrThrow(std::string_view name) const {
    const int index = indexOf(name);
    if (index < 0) throw std::invalid_argument(type_->identifier + " has no member " + std::string(name));
    return std::size_t(index);
}

// Reuses the checks of the const overload. Casting const away is valid because this overload runs
// only on a non-const instance.
DataObject::Slot& DataObject::slot(std::size_t index, std::initializer_list<ValueKind> kinds) {
    return const_cast<Slot&>(std::as_const(*this).slot(index, kinds));
}

// The index is checked before members_ is read, so callers may use members_[index] freely once
// this returns. kinds must not be empty: the error text reads its first entry, and names only that
// one even when several are allowed.
const DataObject::Slot& DataObject::slot(std::size_t index, std::initializer_list<ValueKind> kinds) const {
    if (index >= slots_.size())
        throw std::invalid_argument(type_->identifier + " has no member number " + std::to_string(index));
    const MemberInfo& m = *members_[index];
    if (std::find(kinds.begin(), kinds.end(), m.kind) == kinds.end())
        throw std::invalid_argument("member " + m.name + " of " + type_->identifier + " holds " +
                                    valueKindName(m.kind) + ", not " + valueKindName(*kinds.begin()));
    return slots_[index];
}

// Setters call this after their checks, so a refused value leaves the flag as it was. A required
// member's flag stays false, and isStored() doesn't consult it.
void DataObject::assigned(std::size_t index) {
    if (members_[index]->optional) slots_[index].specified = true;
}

bool DataObject::isStored(std::size_t index) const {
    if (index >= slots_.size())
        throw std::invalid_argument(type_->identifier + " has no member number " + std::to_string(index));
    return !members_[index]->optional || slots_[index].specified;
}

QString DataObject::text(std::size_t index) const {
    return slot(index, {ValueKind::String, ValueKind::WideString}).value.toString();
}

void DataObject::setText(std::size_t index, const QString& value) {
    slot(index, {ValueKind::String, ValueKind::WideString}).value = value;
    assigned(index);
}

qint64 DataObject::integer(std::size_t index) const {
    return slot(index, {ValueKind::Int, ValueKind::Long, ValueKind::Short, ValueKind::UnsignedByte}).value.toLongLong();
}

void DataObject::setInteger(std::size_t index, qint64 value) {
    Slot& s = slot(index, {ValueKind::Int, ValueKind::Long, ValueKind::Short, ValueKind::UnsignedByte});
    // For an UnsignedByte the limits are 0 and 255, so 256 throws before the slot changes.
    const auto [low, high] = rangeOf(members_[index]->kind);
    if (value < low || value > high)
        throw std::invalid_argument(std::to_string(value) + " does not fit member " + members_[index]->name + " (" +
                                    valueKindName(members_[index]->kind) + ")");
    s.value = value;
    assigned(index);
}

double DataObject::real(std::size_t index) const { return slot(index, {ValueKind::Double}).value.toDouble(); }

void DataObject::setReal(std::size_t index, double value) {
    slot(index, {ValueKind::Double}).value = value;
    assigned(index);
}

bool DataObject::boolean(std::size_t index) const { return slot(index, {ValueKind::Boolean}).value.toBool(); }

void DataObject::setBoolean(std::size_t index, bool value) {
    slot(index, {ValueKind::Boolean}).value = value;
    assigned(index);
}

int DataObject::enumOrdinal(std::size_t index) const { return slot(index, {ValueKind::Enumeration}).value.toInt(); }

// An ordinal can be valid and still have no name, since setEnumOrdinal accepts ordinals beyond the
// listed names; the result is then empty.
QString DataObject::enumName(std::size_t index) const {
    const int ordinal = enumOrdinal(index);
    const TypeInfo* e = members_[index]->type;
    if (!e || ordinal < 0 || std::size_t(ordinal) >= e->enumValues.size()) return {};
    return QString::fromStdString(e->enumValues[std::size_t(ordinal)]);
}

void DataObject::setEnumOrdinal(std::size_t index, int ordinal) {
    Slot& s = slot(index, {ValueKind::Enumeration});
    const TypeInfo* e = members_[index]->type;
    // The larger of the declared count and the number of names sets the limit. With a count of 5
    // and 3 names, 0 to 4 are accepted. A result of 0 means the size is unknown, and then only
    // negative ordinals are refused.
    const int count = e ? std::max<int>(e->enumValueCount, int(e->enumValues.size())) : 0;
    if (ordinal < 0 || (count > 0 && ordinal >= count))
        throw std::invalid_argument(std::to_string(ordinal) + " is not a value of " + (e ? e->identifier : "?"));
    s.value = ordinal;
    assigned(index);
}

void DataObject::setEnumName(std::size_t index, const QString& name) {
    // Called for its checks alone: they must pass before members_[index] is read below.
    slot(index, {ValueKind::Enumeration});
    const TypeInfo* e = members_[index]->type;
    const int ordinal = e ? e->enumIndex(name.toStdString()) : -1;
    // The quoted name is cut to 60 characters to keep a long input from flooding the message.
    if (ordinal < 0)
        throw std::invalid_argument("\"" + name.left(60).toStdString() + "\" is not a value of " +
                                    (e ? e->identifier : std::string("the enumeration")));
    setEnumOrdinal(index, ordinal);
}

QVariant DataObject::variant(std::size_t index) const { return slot(index, {ValueKind::Variant}).value; }

void DataObject::setVariant(std::size_t index, const QVariant& value) {
    slot(index, {ValueKind::Variant}).value = value;
    assigned(index);
}

// Shares the document with the slot instead of copying it; it stays alive for a caller even after
// the member is set again.
std::shared_ptr<const XmlDocument> DataObject::document(std::size_t index) const {
    return slot(index, {ValueKind::XmlDocument}).document;
}

void DataObject::setDocument(std::size_t index, std::shared_ptr<const XmlDocument> value) {
    slot(index, {ValueKind::XmlDocument}).document = std::move(value);
    assigned(index);
}

QByteArray DataObject::bytes(std::size_t index) const { return slot(index, {ValueKind::Bytes}).value.toByteArray(); }

void DataObject::setBytes(std::size_t index, const QByteArray& value) {
    slot(index, {ValueKind::Bytes}).value = value;
    assigned(index);
}

// The instance keeps ownership; the result is null when the member holds no object.
TRemotable* DataObject::object(std::size_t index) const {
    return slot(index, {ValueKind::Object, ValueKind::Decimal, ValueKind::DateTime}).object.get();
}

std::unique_ptr<TRemotable> DataObject::setObject(std::size_t index, std::unique_ptr<TRemotable> value) {
    Slot& s = slot(index, {ValueKind::Object, ValueKind::Decimal, ValueKind::DateTime});
    const MemberInfo& m = *members_[index];
    // A null value skips the check and empties the member, which still counts as stored. If the
    // check throws, the slot keeps its object and the one passed in is destroyed with the
    // parameter.
    if (value) {
        checkFits(*value, m.kind, m.type, "the object given for member " + m.name + " of " + type_->identifier);
        if (value.get() == s.object.get()) return {};  // the same object: nothing changes hands
    }
    // Moving the old object out first keeps the next assignment from destroying it, so it can be
    // returned alive.
    std::unique_ptr<TRemotable> previous = std::move(s.object);
    s.object = std::move(value);
    assigned(index);
    return previous;
}

// Throws for a member that isn't an array. An array without a type description counts as an array
// of values.
bool DataObject::hasObjectItems(std::size_t index) const {
    slot(index, {ValueKind::Array});
    const TypeInfo* a = members_[index]->type;
    return a && arrayHoldsObjects(*a);
}

// The reference is to the slot's own list, so a later setItems() shows through it.
const ObjectList& DataObject::items(std::size_t index) const {
    if (!hasObjectItems(index))
        throw std::invalid_argument("member " + members_[index]->name + " is an array of values, not of objects");
    return slots_[index].items;
}

ObjectList DataObject::setItems(std::size_t index, ObjectList newItems) {
    if (!hasObjectItems(index))
        throw std::invalid_argument("member " + members_[index]->name + " is an array of values, not of objects");
    const TypeInfo& array = *members_[index]->type;
    // Every item is checked before the list is replaced, so one bad item leaves the old list
    // whole. Null items are let through. Messages count from 1: a misfit at i = 1 is reported as
    // item 2.
    for (std::size_t i = 0; i < newItems.size(); ++i)
        if (newItems[i])
            checkFits(*newItems[i], array.itemKind, array.itemType,
                      "item " + std::to_string(i + 1) + " given for member " + members_[index]->name + " of " +
                          type_->identifier);
    ObjectList previous = std::move(slots_[index].items);
    slots_[index].items = std::move(newItems);
    assigned(index);
    return previous;
}

QVariantList DataObject::values(std::size_t index) const {
    if (hasObjectItems(index))
        throw std::invalid_argument("member " + members_[index]->name + " is an array of objects, not of values");
    return slots_[index].value.toList();
}

// Replaces the whole list; an empty one still marks an optional member as stored.
void DataObject::setValues(std::size_t index, const QVariantList& newValues) {
    if (hasObjectItems(index))
        throw std::invalid_argument("member " + members_[index]->name + " is an array of objects, not of values");
    slots_[index].value = newValues;
    assigned(index);
}

// Refusing here keeps the list empty for a fully catalogued class, where an unknown element is an
// error.
void DataObject::addUncataloguedMember(XmlDocument element) {
    if (type_->allMembersCatalogued())
        throw std::invalid_argument("every member of " + type_->identifier +
                                    " is in the catalogue; it keeps no member the catalogue does not name");
    uncatalogued_.push_back(std::move(element));
}

// Passing null brings back the default.
void setObjectFactory(ObjectFactory factory) { installedFactory() = factory; }

std::unique_ptr<DataObject> createObject(const TypeInfo& cls) {
    // A factory may decline a class by returning null, and the plain DataObject is then made.
    if (ObjectFactory factory = installedFactory())
        if (auto made = factory(cls)) return made;
    return std::make_unique<DataObject>(cls);
}

}  // namespace soap
