/*
 * Reads and writes one value of a RapidJSON tree through two pointers: the value itself and the
 * document whose allocator new content needs. Lookups return further items; a failed one logs and
 * returns an item on a shared null, so calls can be chained without checks. The typed getters test
 * the kind first, because RapidJSON's own getters assert on a mismatch, and fall back to zero,
 * false or empty text. Writers pass through isWritable before touching the tree. Growing an object
 * or array can move its children, so items taken from it earlier must be fetched again.
 */
#include "Library/File/Json/Item.h"

#include <cstring>

#include "Engine/Base/Log.h"

namespace Library {
namespace File {
namespace Json {

namespace {

// What a failed lookup points at. It is never written (see isWritable), so
// every failed lookup of the process reads the same null.
rapidjson::Value sNullValue;

const char sEmptyText[] = "";

// Lets the readers treat an item without a value as JSON null instead of dereferencing a null
// pointer.
const rapidjson::Value& valueOf(const rapidjson::Value* pValue) { return pValue ? *pValue : sNullValue; }

}  // namespace

// Such an item reads as null and refuses writes until set gives it both pointers.
Item::Item() : mpDocument(nullptr), mpValue(nullptr) {}

Item::Item(rapidjson::Document* pDocument, rapidjson::Value* pValue)
    : mpDocument(pDocument), mpValue(pValue) {}

void Item::set(rapidjson::Document* pDocument, rapidjson::Value* pValue) {
    mpDocument = pDocument;
    mpValue = pValue;
}

bool Item::isHaveMember(const char* name) const {
    const rapidjson::Value& value = valueOf(mpValue);
    return name != nullptr && value.IsObject() && value.HasMember(name);
}

// Finds the name by linear search, so of duplicate names the first one wins.
Item Item::getMember(const char* name) const {
    if (name != nullptr && mpValue != nullptr && mpValue->IsObject()) {
        rapidjson::Value::MemberIterator it = mpValue->FindMember(name);
        if (it != mpValue->MemberEnd()) {
            return Item(mpDocument, &it->value);
        }
    }
    Engine::Log::assertLine();
    return Item(mpDocument, &sNullValue);
}

Item Item::addMember(const char* name) {
    if (!isWritable()) {
        return Item(mpDocument, &sNullValue);
    }
    if (name == nullptr || !mpValue->IsObject()) {
        Engine::Log::assertLine();
        return Item(mpDocument, &sNullValue);
    }
    // StringRef stores the pointer without copying the characters, so the name must outlive the
    // document, as a string literal does. The new member may force the member table to grow, which
    // moves the existing members.
    mpValue->AddMember(rapidjson::StringRef(name), rapidjson::Value(), mpDocument->GetAllocator());
    return getMember(name);
}

// Each call adds one element: on a value that is not an array the first call discards the old
// content and gives [0], the second [0,0].
Item Item::addArray() {
    if (!isWritable()) {
        return Item(mpDocument, &sNullValue);
    }
    if (!mpValue->IsArray()) {
        mpValue->SetArray();
    }
    // The 0 is only a placeholder. The push can reallocate the elements, so the new one is looked
    // up by index afterwards.
    mpValue->PushBack(0, mpDocument->GetAllocator());
    return (*this)[getSize() - 1];
}

bool Item::isType(Type type) const {
    const rapidjson::Value& value = valueOf(mpValue);
    switch (type) {
        case Type::NUL:
            return value.IsNull();
        case Type::BOOL:
            return value.IsBool();
        case Type::INT:
            return value.IsInt();
        case Type::INT64:
            return value.IsInt64();
        case Type::UINT:
            return value.IsUint();
        case Type::UINT64:
            return value.IsUint64();
        case Type::DOUBLE:
            return value.IsDouble();
        case Type::STRING:
            return value.IsString();
        case Type::OBJECT:
            return value.IsObject();
        case Type::ARRAY:
            return value.IsArray();
    }
    // Reached only by a number cast to Type that matches no enumerator.
    return false;
}

bool Item::isHaveMemberOf(const char* name, Type type) const {
    // The presence test comes first because getMember logs an error line for a missing name, and
    // absence is a normal answer here.
    return isHaveMember(name) && getMember(name).isType(type);
}

bool Item::getBool() const {
    const rapidjson::Value& value = valueOf(mpValue);
    if (!value.IsBool()) {
        Engine::Log::assertLine();
        return false;
    }
    return value.GetBool();
}

// A number outside the int range counts as a mismatch: 3000000000 reads as 0 here but in full
// through getInt64 or getUint.
int Item::getInt() const {
    const rapidjson::Value& value = valueOf(mpValue);
    if (!value.IsInt()) {
        Engine::Log::assertLine();
        return 0;
    }
    return value.GetInt();
}

int64_t Item::getInt64() const {
    const rapidjson::Value& value = valueOf(mpValue);
    if (!value.IsInt64()) {
        Engine::Log::assertLine();
        return 0;
    }
    return value.GetInt64();
}

unsigned int Item::getUint() const {
    const rapidjson::Value& value = valueOf(mpValue);
    if (!value.IsUint()) {
        Engine::Log::assertLine();
        return 0;
    }
    return value.GetUint();
}

uint64_t Item::getUint64() const {
    const rapidjson::Value& value = valueOf(mpValue);
    if (!value.IsUint64()) {
        Engine::Log::assertLine();
        return 0;
    }
    return value.GetUint64();
}

// There is no conversion from integers: 5.0 reads as 5.0, but a plain 5 is not a double and gives
// 0.0 with an error line.
double Item::getDouble() const {
    const rapidjson::Value& value = valueOf(mpValue);
    if (!value.IsDouble()) {
        Engine::Log::assertLine();
        return 0.0;
    }
    return value.GetDouble();
}

const char* Item::getString() const {
    const rapidjson::Value& value = valueOf(mpValue);
    if (!value.IsString()) {
        Engine::Log::assertLine();
        return sEmptyText;
    }
    return value.GetString();
}

// Counts bytes without the terminator, and includes embedded zero bytes at which strlen on
// getString would stop.
unsigned int Item::getStringLength() const {
    const rapidjson::Value& value = valueOf(mpValue);
    if (!value.IsString()) {
        Engine::Log::assertLine();
        return 0;
    }
    return value.GetStringLength();
}

bool Item::isNull() const { return valueOf(mpValue).IsNull(); }

// Anything but an array counts as 0 elements, so a loop over it ends at once.
int Item::getSize() const {
    const rapidjson::Value& value = valueOf(mpValue);
    if (!value.IsArray()) {
        Engine::Log::assertLine();
        return 0;
    }
    return static_cast<int>(value.Size());
}

Item Item::operator[](int index) const {
    // The index is checked as well: reading past the end would read freed or
    // foreign memory instead of failing.
    if (mpValue == nullptr || !mpValue->IsArray() || index < 0 ||
        static_cast<rapidjson::SizeType>(index) >= mpValue->Size()) {
        Engine::Log::assertLine();
        return Item(mpDocument, &sNullValue);
    }
    return Item(mpDocument, &(*mpValue)[static_cast<rapidjson::SizeType>(index)]);
}

// Like the other setters, replaces the value whatever its kind was; items on children of a former
// object or array become invalid.
void Item::setBool(bool value) {
    if (isWritable()) {
        mpValue->SetBool(value);
    }
}

void Item::setInt(int value) {
    if (isWritable()) {
        mpValue->SetInt(value);
    }
}

void Item::setInt64(int64_t value) {
    if (isWritable()) {
        mpValue->SetInt64(value);
    }
}

void Item::setUint(unsigned int value) {
    if (isWritable()) {
        mpValue->SetUint(value);
    }
}

void Item::setUint64(uint64_t value) {
    if (isWritable()) {
        mpValue->SetUint64(value);
    }
}

void Item::setDouble(double value) {
    if (isWritable()) {
        mpValue->SetDouble(value);
    }
}

// The text is copied with the document's allocator, so the caller's buffer may go away afterwards.
// Null is stored as empty text.
void Item::setString(const char* text) {
    if (isWritable()) {
        const char* source = text ? text : sEmptyText;
        mpValue->SetString(source, static_cast<rapidjson::SizeType>(std::strlen(source)),
                           mpDocument->GetAllocator());
    }
}

// A null pointer, or an item without a value, sets this value to null.
void Item::setObject(const Item* pOther) {
    if (!isWritable()) {
        return;
    }
    // Copied into a temporary first: the source may be this value or one of
    // its ancestors, which the assignment is about to overwrite.
    rapidjson::Value copy(pOther ? valueOf(pOther->mpValue) : sNullValue, mpDocument->GetAllocator());
    *mpValue = copy;
}

// The default argument is evaluated at each call, so the operation that asked supplies the source
// line, not this method.
bool Item::isWritable(const Engine::Log::SourceLine& caller) const {
    // The shared null must be refused by address: one write to it would change the result of every
    // later failed lookup.
    if (mpDocument == nullptr || mpValue == nullptr || mpValue == &sNullValue) {
        Engine::Log::assertLine(caller);
        return false;
    }
    return true;
}

}  // namespace Json
}  // namespace File
}  // namespace Library
