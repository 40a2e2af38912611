/*
 * Keeps a table of host functions keyed by name and signature and calls them with checked types.
 * registerMethod() parses the signature once and stores the types with the function;
 * getStaticMethodInfo() copies that entry into a MethodInfo, which the typed call methods then use
 * without another lookup. They all go through call(), which compares the arguments and result with
 * the stored types. Opening addresses is separate and uses a single opener function.
 */
#include "Engine/Platform/HostBridge.h"

#include "Engine/Base/Log.h"

namespace Engine {

namespace {

using Type = HostBridge::Value::Type;

const char* typeName(Type type) {
    switch (type) {
        case Type::VOID:
            return "void";
        case Type::BOOL:
            return "bool";
        case Type::INT:
            return "int";
        case Type::LONG:
            return "long";
        case Type::FLOAT:
            return "float";
        case Type::DOUBLE:
            return "double";
        case Type::STRING:
            return "string";
    }
    // Reached only by a value outside the enum; the text keeps the log calls valid.
    return "?";
}

// Reads one type at text[pos]; advances pos.
bool readType(const std::string& text, size_t& pos, Type& type) {
    // On failure neither pos nor type is changed.
    if (pos >= text.size()) return false;
    switch (text[pos]) {
        case 'V':
            type = Type::VOID;
            ++pos;
            return true;
        case 'Z':
            type = Type::BOOL;
            ++pos;
            return true;
        case 'I':
            type = Type::INT;
            ++pos;
            return true;
        case 'J':
            type = Type::LONG;
            ++pos;
            return true;
        case 'F':
            type = Type::FLOAT;
            ++pos;
            return true;
        case 'D':
            type = Type::DOUBLE;
            ++pos;
            return true;
        case 'L': {
            static const std::string STRING_TYPE = "Ljava/lang/String;";
            // String is the one class type accepted, and its whole name including the semicolon
            // must match; any other "L" type is refused.
            if (text.compare(pos, STRING_TYPE.size(), STRING_TYPE) != 0) return false;
            type = Type::STRING;
            pos += STRING_TYPE.size();
            return true;
        }
        default:
            return false;
    }
}

// An int passes for a long and a float for a double, as the host's own
// calling convention widens them.
bool fits(Type given, Type wanted) {
    // Widening is harmless because Value holds INT and LONG in the same field, and FLOAT and
    // DOUBLE in another, so asLong() and asDouble() read the right number. The reverse, a long for
    // an int, is refused.
    return given == wanted || (given == Type::INT && wanted == Type::LONG) ||
           (given == Type::FLOAT && wanted == Type::DOUBLE);
}

}  // namespace

HostBridge& HostBridge::getInstance() {
    static HostBridge instance;
    return instance;
}

// Walks the text once from left to right. "(IF)V" gives the arguments INT and FLOAT and the result
// VOID. On failure argumentTypes may already hold the types read so far, so use the outputs only
// after true.
bool HostBridge::parseSignature(const std::string& signature, std::vector<Value::Type>& argumentTypes,
                                Value::Type& returnType) {
    argumentTypes.clear();
    if (signature.empty() || signature[0] != '(') return false;
    size_t pos = 1;
    while (pos < signature.size() && signature[pos] != ')') {
        Type type;
        // Void is valid only as a result, so "(V)V" is refused.
        if (!readType(signature, pos, type) || type == Type::VOID) return false;
        argumentTypes.push_back(type);
    }
    // The loop also ends when the text runs out, as in "(I", where the closing bracket is missing.
    if (pos >= signature.size()) return false;
    ++pos;
    if (!readType(signature, pos, returnType)) return false;
    // Nothing may follow the result type: "()VI" is refused.
    return pos == signature.size();
}

bool HostBridge::registerMethod(const std::string& methodName, const std::string& signature,
                                const Method& method) {
    std::vector<Type> argumentTypes;
    Type returnType = Type::VOID;
    // An empty std::function is refused too, since calling it would throw. The parse comes last
    // and fills the types stored below.
    if (methodName.empty() || !method || !parseSignature(signature, argumentTypes, returnType)) {
        Log::error("HostBridge: refused method %s %s", methodName.c_str(), signature.c_str());
        return false;
    }
    // Shared ownership lets a MethodInfo keep its function after the entry is replaced or erased.
    auto shared = std::make_shared<const Method>(method);
    for (Entry& entry : mEntries) {
        if (entry.methodName == methodName && entry.signature == signature) {
            // The types need no update, because an equal signature parses to equal types. A
            // MethodInfo fetched earlier goes on calling the old function.
            entry.method = shared;
            return true;
        }
    }
    mEntries.push_back({methodName, signature, argumentTypes, returnType, shared});
    return true;
}

void HostBridge::unregisterMethod(const std::string& methodName, const std::string& signature) {
    for (auto it = mEntries.begin(); it != mEntries.end(); ++it) {
        if (it->methodName == methodName && it->signature == signature) {
            mEntries.erase(it);
            return;
        }
    }
}

// Unlike getStaticMethodInfo(), this logs nothing on a miss, so it suits a plain check.
bool HostBridge::isMethodRegistered(const std::string& methodName, const std::string& signature) const {
    for (const Entry& entry : mEntries) {
        if (entry.methodName == methodName && entry.signature == signature) return true;
    }
    return false;
}

void HostBridge::clear() {
    mEntries.clear();
    mUrlOpener = nullptr;
}

// On a miss info is left as it was, so a reused MethodInfo would still hold its earlier method.
bool HostBridge::getStaticMethodInfo(MethodInfo& info, const std::string& methodName,
                                     const std::string& signature) const {
    for (const Entry& entry : mEntries) {
        if (entry.methodName == methodName && entry.signature == signature) {
            info.methodName = entry.methodName;
            info.signature = entry.signature;
            info.argumentTypes = entry.argumentTypes;
            info.returnType = entry.returnType;
            info.method = entry.method;
            return true;
        }
    }
    Log::error("HostBridge: no method %s %s", methodName.c_str(), signature.c_str());
    return false;
}

// Checks the method, the result type and the arguments before anything runs, so a refusal at those
// steps has no side effects in the host. Only the check of the returned value comes after the
// call.
bool HostBridge::call(const MethodInfo& info, Value::Type expected, const std::vector<Value>& arguments,
                      Value& result) const {
    // Catches a default MethodInfo, for example one whose lookup failed.
    if (!info.method || !*info.method) {
        Log::error("HostBridge: call without a method");
        return false;
    }
    // Result types must be equal, with no widening: a "()F" method is called only through
    // callStaticFloatMethod().
    if (info.returnType != expected) {
        Log::error("HostBridge: %s %s returns %s, called for %s", info.methodName.c_str(),
                   info.signature.c_str(), typeName(info.returnType), typeName(expected));
        return false;
    }
    // Comparing the counts first keeps the loop from indexing past argumentTypes.
    bool isMatching = arguments.size() == info.argumentTypes.size();
    for (size_t i = 0; isMatching && i < arguments.size(); ++i) {
        isMatching = fits(arguments[i].getType(), info.argumentTypes[i]);
    }
    if (!isMatching) {
        Log::error("HostBridge: arguments do not match %s %s", info.methodName.c_str(),
                   info.signature.c_str());
        return false;
    }
    // Keep the method alive through the call even if it unregisters itself.
    std::shared_ptr<const Method> method = info.method;
    result = (*method)(arguments);
    // The signature is only a promise, so the value is checked as well. A "()F" method that
    // returns 1.0 gives a DOUBLE and is refused; it has to return 1.0f. For a void call whatever
    // comes back is ignored.
    if (expected != Type::VOID && result.getType() != expected) {
        Log::error("HostBridge: %s %s gave a %s result", info.methodName.c_str(), info.signature.c_str(),
                   typeName(result.getType()));
        return false;
    }
    return true;
}

void HostBridge::callStaticVoidMethod(const MethodInfo& info, const std::vector<Value>& arguments) const {
    Value result;
    call(info, Type::VOID, arguments, result);
}

bool HostBridge::callStaticBooleanMethod(const MethodInfo& info, const std::vector<Value>& arguments) const {
    Value result;
    // False may mean either that the method said no or that the call was refused; only the log
    // tells them apart.
    return call(info, Type::BOOL, arguments, result) && result.asBool();
}

int HostBridge::callStaticIntMethod(const MethodInfo& info, const std::vector<Value>& arguments) const {
    Value result;
    // The result is read only after success, as a refused value may already be in it.
    return call(info, Type::INT, arguments, result) ? result.asInt() : 0;
}

float HostBridge::callStaticFloatMethod(const MethodInfo& info, const std::vector<Value>& arguments) const {
    Value result;
    return call(info, Type::FLOAT, arguments, result) ? result.asFloat() : 0.0f;
}

std::string HostBridge::callStaticStringMethod(const MethodInfo& info,
                                               const std::vector<Value>& arguments) const {
    Value result;
    return call(info, Type::STRING, arguments, result) ? result.asString() : std::string();
}

void HostBridge::setUrlOpener(const UrlOpener& opener) { mUrlOpener = opener; }

bool HostBridge::openURL(const std::string& url) const {
    if (!mUrlOpener) {
        Log::error("HostBridge: no opener for %s", url.c_str());
        return false;
    }
    // Run a copy so that an opener which calls setUrlOpener() or clear() does not destroy itself
    // midway.
    UrlOpener opener = mUrlOpener;
    return opener(url);
}

}  // namespace Engine
