#pragma once

#include <rapidjson/document.h>

#include <cstdint>

#include "Engine/Base/Log.h"

namespace Library {
namespace File {
namespace Json {

// A handle on one value of a document: two pointers, owns nothing, copied
// freely. It is valid while its document lives and its value is not replaced.
class Item {
public:
    // Kinds of value a reader may require. The number kinds are those of the
    // getters: an integer such as 5 is INT, INT64, UINT and UINT64 alike;
    // DOUBLE is a number written with a fraction or an exponent.
    enum class Type { NUL, BOOL, INT, INT64, UINT, UINT64, DOUBLE, STRING, OBJECT, ARRAY };

    Item();
    Item(rapidjson::Document* pDocument, rapidjson::Value* pValue);
    virtual ~Item() = default;
    Item(const Item&) = default;
    Item& operator=(const Item&) = default;
    void set(rapidjson::Document* pDocument, rapidjson::Value* pValue);

    // Member and array access goes through these slots so that every
    // operation built on them (addMember, addArray) follows an override.
    virtual bool isHaveMember(const char* name) const;
    // Null item (the shared null value) when there is no such member.
    virtual Item getMember(const char* name) const;
    // Appends a member holding null and returns the first member of that name.
    virtual Item addMember(const char* name);
    // Turns the value into an array if it is not one, appends 0 and returns
    // the new last element for the caller to overwrite.
    virtual Item addArray();

    // True when the value is of the kind: what its getter would read
    // without an error line.
    bool isType(Type type) const;
    // True when the value is an object with a member of this name whose
    // value is of the kind. An answer that must carry a value checks it here
    // first, so a missing or mistyped member is not read as 0 or "".
    bool isHaveMemberOf(const char* name, Type type) const;

    bool getBool() const;
    int getInt() const;
    int64_t getInt64() const;
    unsigned int getUint() const;
    uint64_t getUint64() const;
    double getDouble() const;
    // Never null: a value that is not a string reads as "".
    const char* getString() const;
    unsigned int getStringLength() const;
    bool isNull() const;
    int getSize() const;
    Item operator[](int index) const;

    void setBool(bool value);
    void setInt(int value);
    void setInt64(int64_t value);
    void setUint(unsigned int value);
    void setUint64(uint64_t value);
    void setDouble(double value);
    void setString(const char* text);
    // Deep copy of the other item's value (any kind, any document) into this
    // item's document.
    void setObject(const Item* pOther);

protected:
    // False (with the error line of the operation) when the item may not be
    // written: no document, no value, or the shared null value.
    bool isWritable(const Engine::Log::SourceLine& caller = Engine::Log::SourceLine()) const;

    rapidjson::Document* mpDocument;
    rapidjson::Value* mpValue;
};

}  // namespace Json
}  // namespace File
}  // namespace Library
