/*
 * Checks the type and range of JSON values before copying them into plain variables, so layout
 * code does not test rapidjson types itself. A keyed getter returns true only when it wrote its
 * output. False means either an absent key, which leaves the caller's default standing, or a
 * fault, which is also kept as the shared error text. A caller can therefore read a run of keys in
 * any order and ask failed() once afterwards. Colours and number arrays also have helpers that
 * take the value itself, for array elements that have no key.
 */
#pragma once

#include <rapidjson/document.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "Engine/Base/Log.h"
#include "Engine/Base/Types.h"

namespace Engine::LayoutReading {

using Value = rapidjson::Value;

constexpr const char* LOG_TAG = "layout";

// The typed reading of a layout document's values. It remembers the first
// structural fault with its place as a JSON pointer; the reader reports it
// and drops what was built.
class Values {
public:
    explicit Values(const std::string& path) : mPath(path) {}

    // An empty mError stands for "no fault". fail() never stores an empty text, because it puts ":
    // " between place and reason.
    bool failed() const { return !mError.empty(); }
    const std::string& error() const { return mError; }

    // Later faults are dropped, so reading may carry on after a fault without hiding the place
    // where it began.
    void fail(const std::string& place, const std::string& reason) {
        if (mError.empty()) mError = place + ": " + reason;
    }

    // Leaves mError alone: an extra key is logged at once and does not make the document fail.
    void warnUnknown(const std::string& place, const char* key) {
        Log::write(Log::Priority::WARN, LOG_TAG, "%s: unknown key %s/%s ignored", mPath.c_str(),
                   place.c_str(), key);
    }

    // Type-checked lookups: absent keys leave the default, a wrong type fails.
    bool getString(const Value& object, const char* key, const std::string& place, std::string& out) {
        // FindMember asserts that it is called on a JSON object, so the caller of any keyed getter
        // must have checked that first.
        auto it = object.FindMember(key);
        if (it == object.MemberEnd()) return false;
        if (!it->value.IsString()) return failType(place, key, "a string");
        // Passing the length keeps text after an embedded zero character, which a plain C string
        // copy would cut off.
        out.assign(it->value.GetString(), it->value.GetStringLength());
        return true;
    }

    bool getBool(const Value& object, const char* key, const std::string& place, bool& out) {
        auto it = object.FindMember(key);
        if (it == object.MemberEnd()) return false;
        if (!it->value.IsBool()) return failType(place, key, "true or false");
        out = it->value.GetBool();
        return true;
    }

    bool getNumber(const Value& object, const char* key, const std::string& place, float& out) {
        auto it = object.FindMember(key);
        if (it == object.MemberEnd()) return false;
        // IsNumber accepts integers as well as fractions and GetDouble converts both, so 3 and 3.5
        // are equally valid here.
        if (!it->value.IsNumber() || !std::isfinite(it->value.GetDouble()))
            return failType(place, key, "a number");
        out = static_cast<float>(it->value.GetDouble());
        return true;
    }

    bool getInt(const Value& object, const char* key, const std::string& place, int& out) {
        auto it = object.FindMember(key);
        if (it == object.MemberEnd()) return false;
        // IsInt is false for 2.5, for 2.0 and for values beyond 32 bits, so nothing is rounded or
        // truncated on the way in.
        if (!it->value.IsInt()) return failType(place, key, "an integer");
        out = it->value.GetInt();
        return true;
    }

    bool getByte(const Value& object, const char* key, const std::string& place, uint8_t& out) {
        int value = 0;
        if (!getInt(object, key, place, value)) return false;
        // Tested before the cast, which would wrap 256 to 0. On failure the caller's byte keeps
        // its old value.
        if (value < 0 || value > 255) return failRange(place, key, "0..255");
        out = static_cast<uint8_t>(value);
        return true;
    }

    bool getVec(const Value& object, const char* key, const std::string& place, float& x, float& y) {
        auto it = object.FindMember(key);
        if (it == object.MemberEnd()) return false;
        // With a null output readNumbers only checks. Both elements have passed before x or y is
        // written, so [1, "a"] changes neither.
        if (!readNumbers(it->value, 2, 2, nullptr)) return failType(place, key, "an array of two numbers");
        x = static_cast<float>(it->value[0].GetDouble());
        y = static_cast<float>(it->value[1].GetDouble());
        return true;
    }

    bool getRect(const Value& object, const char* key, const std::string& place, Rect& out) {
        auto it = object.FindMember(key);
        if (it == object.MemberEnd()) return false;
        if (!readNumbers(it->value, 4, 4, nullptr)) return failType(place, key, "an array of four numbers");
        const Value& v = it->value;
        out = Rect(static_cast<float>(v[0].GetDouble()), static_cast<float>(v[1].GetDouble()),
                   static_cast<float>(v[2].GetDouble()), static_cast<float>(v[3].GetDouble()));
        return true;
    }

    // [r, g, b] or, where allowed, [r, g, b, a].
    bool getColor(const Value& object, const char* key, const std::string& place, Color4B& out,
                  bool allowAlpha) {
        auto it = object.FindMember(key);
        if (it == object.MemberEnd()) return false;
        return readColor(it->value, place + "/" + key, out, allowAlpha);
    }

    // Here place already points at the colour itself. Channels gather in a local array, so out
    // changes only when all of them are valid. [255, 128, 0] yields alpha 255; [255, 128, 0, 64]
    // fails unless allowAlpha is set.
    bool readColor(const Value& value, const std::string& place, Color4B& out, bool allowAlpha) {
        int channels[4] = {0, 0, 0, 255};
        const unsigned maxCount = allowAlpha ? 4 : 3;
        // IsArray has to come first, since Size() asserts on anything that is not an array.
        if (!value.IsArray() || value.Size() < 3 || value.Size() > maxCount) {
            fail(place, allowAlpha ? "expected [r, g, b] or [r, g, b, a]" : "expected [r, g, b]");
            return false;
        }
        for (unsigned i = 0; i < value.Size(); ++i) {
            if (!value[i].IsInt() || value[i].GetInt() < 0 || value[i].GetInt() > 255) {
                fail(place, "colour channels are integers 0..255");
                return false;
            }
            channels[i] = value[i].GetInt();
        }
        out = Color4B(static_cast<uint8_t>(channels[0]), static_cast<uint8_t>(channels[1]),
                      static_cast<uint8_t>(channels[2]), static_cast<uint8_t>(channels[3]));
        return true;
    }

    // Records no fault itself; the caller turns false into one with its own place. A non-null out
    // needs room for maxCount floats and may be partly filled on false: [1, 2, "x"] writes two
    // before it stops.
    static bool readNumbers(const Value& value, unsigned minCount, unsigned maxCount, float* out) {
        if (!value.IsArray() || value.Size() < minCount || value.Size() > maxCount) return false;
        for (unsigned i = 0; i < value.Size(); ++i) {
            if (!value[i].IsNumber() || !std::isfinite(value[i].GetDouble())) return false;
            if (out != nullptr) out[i] = static_cast<float>(value[i].GetDouble());
        }
        return true;
    }

protected:
    // The constant false lets a getter record the fault and return in one statement.
    bool failType(const std::string& place, const char* key, const char* what) {
        fail(place + "/" + key, std::string("expected ") + what);
        return false;
    }

    bool failRange(const std::string& place, const char* key, const char* range) {
        fail(place + "/" + key, std::string("out of range ") + range);
        return false;
    }

    std::string mPath;
    std::string mError;
};

}  // namespace Engine::LayoutReading
