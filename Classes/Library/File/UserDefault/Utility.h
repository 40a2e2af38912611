#pragma once

#include <string>

#include "Engine/Base/Types.h"

namespace Library {
namespace File {
namespace UserDefault {

// Typed access to the engine's key-value store. A getter gives its default
// when the key is absent; nothing reaches storage before flush.
class Utility {
public:
    static void setBool(const char* key, bool value);
    static bool getBool(const char* key, bool defaultValue);
    static void setInt(const char* key, int value);
    static int getInt(const char* key, int defaultValue);
    static void setFloat(const char* key, float value);
    static float getFloat(const char* key, float defaultValue);
    static void setDouble(const char* key, double value);
    static double getDouble(const char* key, double defaultValue);
    static void setString(const char* key, const std::string& value);
    static std::string getString(const char* key, const std::string& defaultValue);
    static void setData(const char* key, const Engine::Data& value);
    static Engine::Data getData(const char* key, const Engine::Data& defaultValue);
    static void removeKey(const char* key);
    // False when the write failed: what was set stays in memory, the file
    // keeps the last good flush, and the next flush writes it all again.
    static bool flush();
};

}  // namespace UserDefault
}  // namespace File
}  // namespace Library
