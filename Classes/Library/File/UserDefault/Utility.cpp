/*
 * Passes typed reads and writes on to the engine's single key-value store and keeps no state of
 * its own, so callers throughout the program share the same keys. Setters and removeKey change
 * what later getters see, but the changes last beyond the run only after a successful flush.
 */
#include "Library/File/UserDefault/Utility.h"

#include "Engine/Storage/UserDefault.h"

namespace Library {
namespace File {
namespace UserDefault {

namespace {
// Asked for on each call rather than kept in a static, so no pointer to the store is held between
// calls.
Engine::UserDefault* store() { return Engine::UserDefault::getInstance(); }
}  // namespace

void Utility::setBool(const char* key, bool value) { store()->setBool(key, value); }

bool Utility::getBool(const char* key, bool defaultValue) { return store()->getBool(key, defaultValue); }

void Utility::setInt(const char* key, int value) { store()->setInt(key, value); }

int Utility::getInt(const char* key, int defaultValue) { return store()->getInt(key, defaultValue); }

void Utility::setFloat(const char* key, float value) { store()->setFloat(key, value); }

float Utility::getFloat(const char* key, float defaultValue) { return store()->getFloat(key, defaultValue); }

void Utility::setDouble(const char* key, double value) { store()->setDouble(key, value); }

double Utility::getDouble(const char* key, double defaultValue) {
    return store()->getDouble(key, defaultValue);
}

void Utility::setString(const char* key, const std::string& value) { store()->setString(key, value); }

std::string Utility::getString(const char* key, const std::string& defaultValue) {
    return store()->getString(key, defaultValue);
}

void Utility::setData(const char* key, const Engine::Data& value) { store()->setData(key, value); }

Engine::Data Utility::getData(const char* key, const Engine::Data& defaultValue) {
    return store()->getData(key, defaultValue);
}

// Getters give their default for the key again afterwards; the removal, too, needs a flush to
// reach storage.
void Utility::removeKey(const char* key) { store()->removeKey(key); }

// The store logs the reason of a failed write.
bool Utility::flush() { return store()->flush(); }

}  // namespace UserDefault
}  // namespace File
}  // namespace Library
