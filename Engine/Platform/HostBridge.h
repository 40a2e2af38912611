#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

// Calls from the game into the host application: static methods of the
// host's activity, found by name and signature in the host's own notation
// ("()V", "()F", "(Ljava/lang/String;)Z"), and the opening of web
// addresses. A host registers what it can honour at start; a lookup of
// anything else fails, and the game then does without. Main thread only.
class HostBridge {
public:
    // One argument or result. The signature letters it stands for:
    // V void, Z bool, I int, J 64-bit int, F float, D double,
    // Ljava/lang/String; text.
    class Value {
    public:
        enum class Type { VOID, BOOL, INT, LONG, FLOAT, DOUBLE, STRING };

        Value() = default;
        Value(bool value) : mType(Type::BOOL), mBool(value) {}
        Value(int value) : mType(Type::INT), mLong(value) {}
        Value(long long value) : mType(Type::LONG), mLong(value) {}
        Value(float value) : mType(Type::FLOAT), mDouble(value) {}
        Value(double value) : mType(Type::DOUBLE), mDouble(value) {}
        Value(const std::string& value) : mType(Type::STRING), mString(value) {}
        Value(const char* value) : mType(Type::STRING), mString(value != nullptr ? value : "") {}

        Type getType() const { return mType; }
        bool asBool() const { return mBool; }
        int asInt() const { return static_cast<int>(mLong); }
        long long asLong() const { return mLong; }
        float asFloat() const { return static_cast<float>(mDouble); }
        double asDouble() const { return mDouble; }
        const std::string& asString() const { return mString; }

    private:
        Type mType = Type::VOID;
        bool mBool = false;
        long long mLong = 0;
        double mDouble = 0.0;
        std::string mString;
    };

    using Method = std::function<Value(const std::vector<Value>& arguments)>;
    using UrlOpener = std::function<bool(const std::string& url)>;

    // What a successful lookup hands back for the calls.
    struct MethodInfo {
        std::string methodName;
        std::string signature;
        std::vector<Value::Type> argumentTypes;
        Value::Type returnType = Value::Type::VOID;
        std::shared_ptr<const Method> method;
    };

    static HostBridge& getInstance();

    // Registers (or replaces) a method. A signature that cannot be read is
    // refused with a log line and false.
    bool registerMethod(const std::string& methodName, const std::string& signature, const Method& method);
    void unregisterMethod(const std::string& methodName, const std::string& signature);
    bool isMethodRegistered(const std::string& methodName, const std::string& signature) const;
    // Drops every method and the opener (host exit, between tests).
    void clear();

    // Finds a method by exact name and signature; false, with a log line,
    // when the host has not registered it.
    bool getStaticMethodInfo(MethodInfo& info, const std::string& methodName,
                             const std::string& signature) const;

    // Calls through a lookup's result. Arguments that do not match the
    // signature, or a call whose result type is not the signature's, are
    // refused with a log line; the result is then the neutral value.
    void callStaticVoidMethod(const MethodInfo& info, const std::vector<Value>& arguments = {}) const;
    bool callStaticBooleanMethod(const MethodInfo& info, const std::vector<Value>& arguments = {}) const;
    int callStaticIntMethod(const MethodInfo& info, const std::vector<Value>& arguments = {}) const;
    float callStaticFloatMethod(const MethodInfo& info, const std::vector<Value>& arguments = {}) const;
    std::string callStaticStringMethod(const MethodInfo& info,
                                       const std::vector<Value>& arguments = {}) const;

    // Opens an address outside the game through the host's opener; false when
    // there is none or it failed.
    void setUrlOpener(const UrlOpener& opener);
    bool openURL(const std::string& url) const;

    // Reads a signature into argument and result types; false when it is
    // malformed or uses a type the bridge does not carry.
    static bool parseSignature(const std::string& signature, std::vector<Value::Type>& argumentTypes,
                               Value::Type& returnType);

private:
    HostBridge() = default;
    struct Entry {
        std::string methodName;
        std::string signature;
        std::vector<Value::Type> argumentTypes;
        Value::Type returnType;
        std::shared_ptr<const Method> method;
    };
    bool call(const MethodInfo& info, Value::Type expected, const std::vector<Value>& arguments,
              Value& result) const;

    std::vector<Entry> mEntries;
    UrlOpener mUrlOpener;
};

}  // namespace Engine
