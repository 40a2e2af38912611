#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "Engine/Base/Types.h"

namespace Engine {

// The persistent key-value store: typed values under string keys, kept in
// one file of the save folder. A flush replaces the file atomically (new
// file, fsync, rename, fsync of the folder), so the file on disk is always
// the whole result of one successful flush. Main thread only.
class UserDefault {
public:
    static constexpr const char* FILE_NAME = "UserDefault.json";

    // The store of the current save folder, loaded on first use.
    static UserDefault* getInstance();
    // Points the store at a folder (empty: FileUtils' writable path) and
    // drops the loaded store, so the next getInstance reads that folder.
    // Changes not flushed are lost.
    static void setDirectory(const std::string& directory);
    // Drops the loaded store without flushing; the next getInstance reads
    // the file again.
    static void purge();
    // Called after each successful write of a store file (a host whose files
    // live in memory copies them to lasting storage then).
    static void setFlushListener(std::function<void()> listener);

    // Reads the store file of the folder. A file that cannot be read is
    // renamed aside (never deleted) and the store starts empty.
    explicit UserDefault(const std::string& directory);

    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

    // Getters give the default when the key is absent or holds a value of
    // another kind. Numbers (bool, int, float, double) convert to each other.
    bool getBool(const char* key, bool defaultValue = false) const;
    int getInt(const char* key, int defaultValue = 0) const;
    float getFloat(const char* key, float defaultValue = 0.0f) const;
    double getDouble(const char* key, double defaultValue = 0.0) const;
    std::string getString(const char* key, const std::string& defaultValue = "") const;
    Data getData(const char* key, const Data& defaultValue = Data()) const;
    bool hasKey(const char* key) const;

    void setBool(const char* key, bool value);
    void setInt(const char* key, int value);
    void setFloat(const char* key, float value);
    void setDouble(const char* key, double value);
    void setString(const char* key, const std::string& value);
    void setData(const char* key, const Data& value);
    void removeKey(const char* key);

    // Writes the store when it changed since the last good flush. False when
    // the write failed (the reason is logged); the file on disk is then still
    // the one of the last good flush, and the next flush tries again.
    [[nodiscard]] bool flush();

    const std::string& getFilePath() const { return mFilePath; }
    // Where a flush writes before renaming over the store file.
    std::string getTempFilePath() const { return mFilePath + ".tmp"; }

private:
    enum class Type { BOOL, INT, FLOAT, DOUBLE, STRING, DATA };
    struct Value {
        Type type = Type::INT;
        int64_t integer = 0;
        double real = 0.0;
        std::string bytes;
    };

    void load();
    bool parse(const std::string& text, std::string& reason);
    void setAside(const std::string& reason);
    std::string serialize() const;
    bool writeFile(const std::string& text);
    const Value* find(const char* key, bool isNumber) const;
    void put(const char* key, Value value);

    static std::unique_ptr<UserDefault> sInstance;
    static std::string sDirectory;
    static std::function<void()> sFlushListener;

    std::string mDirectory;
    std::string mFilePath;
    std::map<std::string, Value> mValues;
    bool mIsDirty;
};

}  // namespace Engine
