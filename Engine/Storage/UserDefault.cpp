/*
 * Holds typed values in a map in memory and moves them between that map and one JSON file.
 * Construction reads the file through load and parse; a file that fails as a whole is renamed out
 * of the way, while a single bad entry is skipped. The setters go through put, which changes the
 * map and marks it dirty but does not touch the disk. Changes reach the file when flush is called:
 * it serializes the whole map, writes it to a temporary file and renames that over the store file.
 * The getters look entries up through find, which separates numbers from strings and data. The
 * shared instance, the chosen folder and the flush listener are static, so the folder and listener
 * outlive a purge.
 */
#include "Engine/Storage/UserDefault.h"

#include <fcntl.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "Engine/Base/Log.h"
#include "Engine/Platform/FileUtils.h"

namespace Engine {

namespace {

// Written by serialize and required by parse. A file with any other number is refused as a whole
// and set aside, so raising this value makes existing files unreadable unless parse learns to
// accept the old one too.
const int FORMAT_VERSION = 1;
// Iterative: a damaged file nested many thousands deep must not run the
// parser out of stack before the file can be set aside. Not RapidJSON's
// exact number reading: in 1.1.0 it is undefined on some damaged numbers (a
// long run of zeros); real numbers are read again from their own text.
const int PARSE_FLAGS = rapidjson::kParseNanAndInfFlag | rapidjson::kParseIterativeFlag;
// Built from PARSE_FLAGS so that both readings of a file follow the same grammar; parse walks the
// two resulting trees side by side and needs them to have the same members.
const int NUMBER_TEXT_FLAGS = PARSE_FLAGS | rapidjson::kParseNumbersAsStringsFlag;
using StoreWriter = rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<>, rapidjson::UTF8<>,
                                      rapidjson::CrtAllocator, rapidjson::kWriteNanAndInfFlag>;

// The format must hold exactly two %s. A caller with more to say joins the extra text into the
// second string.
void logError(const char* format, const std::string& a, const std::string& b) {
    Log::write(Log::Priority::ERROR, Log::DEFAULT_TAG, format, a.c_str(), b.c_str());
}

// An empty directory gives the bare name, a path relative to the working directory. Both "save"
// and "save/" lead to "save/UserDefault.json".
std::string joinPath(const std::string& directory, const std::string& name) {
    if (directory.empty()) return name;
    if (directory.back() == '/') return directory + name;
    return directory + "/" + name;
}

// Uses lstat, not stat, so a symbolic link whose target is gone still counts as existing and
// setAside will not rename over it.
bool pathExists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// Creates the folder and any missing parents, owner only.
bool makeDirectories(const std::string& directory, std::string& reason) {
    if (directory.empty()) return true;
    // Starts at 1 so that the leading slash of an absolute path does not yield an empty part. For
    // "/a/b" the loop stops at i = 2 and creates "/a", then at i = 4, the end, and creates "/a/b".
    for (std::string::size_type i = 1; i <= directory.size(); ++i) {
        if (i != directory.size() && directory[i] != '/') continue;
        std::string part = directory.substr(0, i);
        // EEXIST is the normal result for parents that are already there, so the walk goes on.
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            reason = "cannot create folder " + part + ": " + std::strerror(errno);
            return false;
        }
    }
    return true;
}

// Appends to text, so the caller passes an empty string; after a failed read it may hold part of
// the file. isMissing becomes true only when the path does not exist, which lets load tell a first
// start from a file it cannot read.
bool readWholeFile(const std::string& path, std::string& text, bool& isMissing, std::string& reason) {
    isMissing = false;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        isMissing = errno == ENOENT;
        reason = std::string("cannot open: ") + std::strerror(errno);
        return false;
    }
    struct stat st;
    // A folder can be opened read-only without an error, so the kind of file is checked on the
    // open descriptor before anything is read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        reason = "not a regular file";
        return false;
    }
    char buffer[16384];
    // Reads until read returns 0 rather than trusting a size taken beforehand; short reads are
    // simply appended. A read interrupted by a signal is repeated and does not count as a failure.
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof(buffer));
        if (n < 0) {
            if (errno == EINTR) continue;
            reason = std::string("cannot read: ") + std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

// Data may hold bytes that are not valid text in a JSON string, so each byte becomes two lowercase
// digits, high half first: 0x1F becomes "1f".
std::string toHex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    // The unsigned type matters: as a signed char, a byte such as 0xF0 would be negative and index
    // before the start of digits.
    for (unsigned char c : bytes) {
        hex.push_back(digits[c >> 4]);
        hex.push_back(digits[c & 0x0F]);
    }
    return hex;
}

// Gives -1 for a character that is no hex digit. Uppercase is accepted too, although toHex writes
// lowercase.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The reverse of toHex: "1f" gives (1 << 4) | 15 = 31. An odd length or a bad digit returns false,
// and bytes may then be partly filled, so the caller must drop it. An empty text is valid and
// gives no bytes.
bool fromHex(const char* hex, size_t length, std::string& bytes) {
    if (length % 2 != 0) return false;
    bytes.clear();
    bytes.reserve(length / 2);
    for (size_t i = 0; i < length; i += 2) {
        int high = hexDigit(hex[i]);
        int low = hexDigit(hex[i + 1]);
        if (high < 0 || low < 0) return false;
        bytes.push_back(static_cast<char>((high << 4) | low));
    }
    return true;
}

// The number an entry's text holds, read exactly; the quick reading when the
// text is not there (a tree not of the same shape).
double exactNumber(const rapidjson::Value& entry, double quick) {
    // The member is tested before it is looked up, because RapidJSON asserts when operator[] is
    // used with a name that is not there.
    if (!entry.IsObject() || !entry.HasMember("value") || !entry["value"].IsString()) return quick;
    const rapidjson::Value& text = entry["value"];
    std::string digits(text.GetString(), text.GetStringLength());
    char* end = nullptr;
    double value = std::strtod(digits.c_str(), &end);
    // The number counts only if strtod consumed at least one character and stopped at the
    // terminator; text with anything left over falls back to the quick reading.
    return end != digits.c_str() && *end == '\0' ? value : quick;
}

}  // namespace

std::unique_ptr<UserDefault> UserDefault::sInstance;
std::string UserDefault::sDirectory;
std::function<void()> UserDefault::sFlushListener;

// The pointer is valid until setDirectory or purge, which destroy the store. Callers that may run
// across either should ask for it again instead of keeping it.
UserDefault* UserDefault::getInstance() {
    if (!sInstance) {
        std::string directory = sDirectory.empty() ? FileUtils::getInstance().getWritablePath() : sDirectory;
        sInstance.reset(new UserDefault(directory));
    }
    return sInstance.get();
}

void UserDefault::setDirectory(const std::string& directory) {
    sDirectory = directory;
    sInstance.reset();
}

void UserDefault::purge() { sInstance.reset(); }

// load fills mValues directly and not through put, so a store that was just read is clean. A flush
// right after construction therefore writes nothing, even when the file was missing or set aside.
UserDefault::UserDefault(const std::string& directory)
    : mDirectory(directory), mFilePath(joinPath(directory, FILE_NAME)), mIsDirty(false) {
    load();
}

void UserDefault::load() {
    // A temporary file is only ever a flush that did not finish.
    ::unlink(getTempFilePath().c_str());

    std::string text;
    std::string reason;
    bool isMissing = false;
    if (!readWholeFile(mFilePath, text, isMissing, reason)) {
        // A missing file is the ordinary first start: the store stays empty and nothing is logged.
        if (!isMissing) {
            setAside(reason);
        }
        return;
    }
    if (!parse(text, reason)) {
        mValues.clear();
        setAside(reason);
    }
}

// Fails only for the file as a whole: bad JSON, a wrong format number or a missing values object.
// A malformed entry is logged and skipped and the result is still true; since it never enters
// mValues, the next file written does not contain it.
bool UserDefault::parse(const std::string& text, std::string& reason) {
    rapidjson::Document document;
    document.Parse<PARSE_FLAGS>(text.c_str(), text.size());
    if (document.HasParseError()) {
        reason = "not a store file (bad JSON at byte " + std::to_string(document.GetErrorOffset()) + ")";
        return false;
    }
    // The order of the tests matters: each lookup is reached only after HasMember has confirmed
    // the name, and each typed read only after the type check.
    if (!document.IsObject() || !document.HasMember("format") || !document["format"].IsInt() ||
        document["format"].GetInt() != FORMAT_VERSION || !document.HasMember("values") ||
        !document["values"].IsObject()) {
        reason = "not a store file of format " + std::to_string(FORMAT_VERSION);
        return false;
    }
    // The same tree with every number as its text, for the exact value of
    // the real numbers (a double written by serialize reads back the same).
    rapidjson::Document numberTexts;
    numberTexts.Parse<NUMBER_TEXT_FLAGS>(text.c_str(), text.size());
    if (numberTexts.HasParseError() || !numberTexts.IsObject() || !numberTexts.HasMember("values") ||
        !numberTexts["values"].IsObject() ||
        numberTexts["values"].MemberCount() != document["values"].MemberCount()) {
        reason = "not a store file (its numbers cannot be read)";
        return false;
    }
    // RapidJSON keeps members in the order of the text, so with equal counts the two iterators
    // point at the same entry as long as they advance together. The loop header moves both, which
    // keeps them in step even when an entry is skipped by continue.
    auto numberText = numberTexts["values"].MemberBegin();
    for (auto member = document["values"].MemberBegin(); member != document["values"].MemberEnd();
         ++member, ++numberText) {
        // The key is taken with its length, so a zero byte inside it does not cut it short.
        std::string key(member->name.GetString(), member->name.GetStringLength());
        const rapidjson::Value& entry = member->value;
        Value value;
        bool isGood = entry.IsObject() && entry.HasMember("type") && entry["type"].IsString() &&
                      entry.HasMember("value");
        if (isGood) {
            const std::string type = entry["type"].GetString();
            const rapidjson::Value& v = entry["value"];
            // The declared type and the JSON kind must agree. Type "int" with the value 1.5 or
            // 3000000000 is rejected, as IsInt requires a whole number in the range of int, while
            // "double" with the value 3 is accepted because IsNumber covers whole numbers too.
            if (type == "bool" && v.IsBool()) {
                value.type = Type::BOOL;
                value.integer = v.GetBool() ? 1 : 0;
            } else if (type == "int" && v.IsInt()) {
                value.type = Type::INT;
                value.integer = v.GetInt();
            } else if ((type == "float" || type == "double") && v.IsNumber()) {
                value.type = type == "float" ? Type::FLOAT : Type::DOUBLE;
                value.real = exactNumber(numberText->value, v.GetDouble());
            } else if (type == "string" && v.IsString()) {
                value.type = Type::STRING;
                value.bytes.assign(v.GetString(), v.GetStringLength());
            } else if (type == "data" && v.IsString()) {
                value.type = Type::DATA;
                // The outer shape was right, but the text may still not be hex; the entry is then
                // treated as malformed like the others.
                isGood = fromHex(v.GetString(), v.GetStringLength(), value.bytes);
            } else {
                isGood = false;
            }
        }
        if (!isGood) {
            logError("UserDefault: %s: entry \"%s\" is malformed and was skipped", mFilePath, key);
            continue;
        }
        // When a key occurs twice in the file, the later good entry replaces the earlier one.
        mValues[key] = std::move(value);
    }
    return true;
}

// Picks the first free number, so earlier unreadable files are kept: with ".unreadable-1" present
// the file becomes ".unreadable-2".
void UserDefault::setAside(const std::string& reason) {
    for (int n = 1; n < 10000; ++n) {
        std::string aside = mFilePath + ".unreadable-" + std::to_string(n);
        // rename silently replaces an existing target, so names in use must be passed over first.
        if (pathExists(aside)) continue;
        if (::rename(mFilePath.c_str(), aside.c_str()) == 0) {
            Log::write(Log::Priority::ERROR, Log::DEFAULT_TAG,
                       "UserDefault: %s could not be read (%s); it was kept as %s and the store starts empty",
                       mFilePath.c_str(), reason.c_str(), aside.c_str());
            return;
        }
        // Another number would hardly cure a failed rename, so the search ends here and the
        // failure is logged below.
        break;
    }
    logError("UserDefault: %s could not be read (%s) nor renamed aside; the store starts empty", mFilePath,
             reason + "; " + std::strerror(errno));
}

// The map is sorted by key, so equal contents give equal text. A store with one float "volume" of
// 0.5 becomes {"format":1,"values":{"volume":{"type":"float","value":0.5}}}. The type names and
// value kinds must match those parse accepts, or the entry is skipped on the next load.
std::string UserDefault::serialize() const {
    rapidjson::StringBuffer buffer;
    StoreWriter writer(buffer);
    writer.StartObject();
    writer.Key("format");
    writer.Int(FORMAT_VERSION);
    writer.Key("values");
    writer.StartObject();
    for (const auto& entry : mValues) {
        const Value& value = entry.second;
        writer.Key(entry.first.data(), static_cast<rapidjson::SizeType>(entry.first.size()));
        writer.StartObject();
        writer.Key("type");
        switch (value.type) {
            case Type::BOOL:
                writer.String("bool");
                writer.Key("value");
                writer.Bool(value.integer != 0);
                break;
            case Type::INT:
                writer.String("int");
                writer.Key("value");
                // The narrowing loses nothing: an INT entry comes from an int in setInt or from a
                // value that passed IsInt in parse.
                writer.Int(static_cast<int>(value.integer));
                break;
            case Type::FLOAT:
            case Type::DOUBLE:
                writer.String(value.type == Type::FLOAT ? "float" : "double");
                writer.Key("value");
                // NaN and infinity can be stored because StoreWriter carries kWriteNanAndInfFlag;
                // without it RapidJSON refuses them and the key would be left with no value. parse
                // reads with the matching flag.
                writer.Double(value.real);
                break;
            case Type::STRING:
                writer.String("string");
                writer.Key("value");
                // The length is passed, so a string with a zero byte inside is written whole.
                writer.String(value.bytes.data(), static_cast<rapidjson::SizeType>(value.bytes.size()));
                break;
            case Type::DATA: {
                writer.String("data");
                writer.Key("value");
                std::string hex = toHex(value.bytes);
                writer.String(hex.data(), static_cast<rapidjson::SizeType>(hex.size()));
                break;
            }
        }
        writer.EndObject();
    }
    writer.EndObject();
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

// With nothing changed it returns true without touching the disk or calling the listener. After a
// failed write the dirty mark stays, which is what makes the next call try again.
bool UserDefault::flush() {
    if (!mIsDirty) {
        return true;
    }
    if (!writeFile(serialize())) {
        return false;
    }
    // Cleared before the listener runs. A value the listener sets then marks the store dirty again
    // instead of being forgotten, and a flush called from the listener returns at once unless
    // something changed.
    mIsDirty = false;
    if (sFlushListener) sFlushListener();
    return true;
}

// Replaces the previous listener; an empty function turns the notification off.
void UserDefault::setFlushListener(std::function<void()> listener) { sFlushListener = std::move(listener); }

// The first step that fails sets failure and its errno, and the later steps check failure before
// they act or report. That way the log names the original cause, the descriptor is closed on every
// path after a successful open, and the rename happens only when everything before it worked.
bool UserDefault::writeFile(const std::string& text) {
    std::string reason;
    if (!makeDirectories(mDirectory, reason)) {
        logError("UserDefault: flush of %s failed, the old file is kept: %s", mFilePath, reason);
        return false;
    }
    // The temporary file sits beside the store file because rename can replace a file atomically
    // only within one file system.
    const std::string temp = getTempFilePath();
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        logError("UserDefault: flush of %s failed, the old file is kept: cannot create %s", mFilePath,
                 temp + ": " + std::strerror(errno));
        return false;
    }
    const char* failure = nullptr;
    int failureErrno = 0;
    // The mode given to open applies only when the file is created, so a temporary file that
    // already existed would keep its old permissions without this call.
    if (::fchmod(fd, 0600) != 0) {
        failure = "cannot restrict the file to its owner";
        failureErrno = errno;
    }
    size_t written = 0;
    while (failure == nullptr && written < text.size()) {
        // write may accept fewer bytes than asked, so the next round continues from written. With
        // 10000 bytes and a first result of 4096, the second call starts at 4096 and asks for
        // 5904.
        ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            failure = "cannot write";
            failureErrno = errno;
        } else {
            written += static_cast<size_t>(n);
        }
    }
    // Must come before the rename. Otherwise a crash could leave the store's name pointing at a
    // file whose contents had not yet reached the disk.
    if (failure == nullptr && ::fsync(fd) != 0) {
        failure = "cannot sync";
        failureErrno = errno;
    }
    // Runs even after an earlier failure so the descriptor does not leak; its own error counts
    // only if nothing failed before.
    if (::close(fd) != 0 && failure == nullptr) {
        failure = "cannot close";
        failureErrno = errno;
    }
    if (failure == nullptr && ::rename(temp.c_str(), mFilePath.c_str()) != 0) {
        failure = "cannot replace the store file";
        failureErrno = errno;
    }
    if (failure != nullptr) {
        ::unlink(temp.c_str());
        logError("UserDefault: flush of %s failed, the old file is kept: %s", mFilePath,
                 std::string(failure) + ": " + std::strerror(failureErrno));
        return false;
    }
    // The rename is only durable once the folder itself is on disk.
    int directoryFd =
        ::open(mDirectory.empty() ? "." : mDirectory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Only a warning: the rename has already happened and the new contents are in place, so the
    // flush still counts as successful.
    if (directoryFd < 0 || ::fsync(directoryFd) != 0) {
        Log::write(Log::Priority::WARN, Log::DEFAULT_TAG, "UserDefault: cannot sync the folder of %s: %s",
                   mFilePath.c_str(), std::strerror(errno));
    }
    if (directoryFd >= 0) {
        ::close(directoryFd);
    }
    return true;
}

// Splits entries into numbers and the rest. String and data both fall in the second group, so
// getString and getData must still check the exact type. The pointer leads into mValues and must
// not be kept past a removal of the entry.
const UserDefault::Value* UserDefault::find(const char* key, bool isNumber) const {
    if (key == nullptr) return nullptr;
    auto it = mValues.find(key);
    if (it == mValues.end()) return nullptr;
    Type type = it->second.type;
    bool isNumberType =
        type == Type::BOOL || type == Type::INT || type == Type::FLOAT || type == Type::DOUBLE;
    return isNumberType == isNumber ? &it->second : nullptr;
}

// Replaces the whole entry, including its type, so a key that held a string can become an int.
// Storing an equal value also marks the store dirty; a null key is ignored and does not.
void UserDefault::put(const char* key, Value value) {
    if (key == nullptr) return;
    mValues[key] = std::move(value);
    mIsDirty = true;
}

namespace {
// Chooses the field the entry's type uses; the other one still has its default of 0. Converting to
// float can round: the int 16777217 is returned by getFloat as 16777216.
template <typename T>
T numberOf(const double real, const int64_t integer, bool isReal) {
    return isReal ? static_cast<T>(real) : static_cast<T>(integer);
}
}  // namespace

bool UserDefault::getBool(const char* key, bool defaultValue) const {
    const Value* v = find(key, true);
    if (v == nullptr) return defaultValue;
    bool isReal = v->type == Type::FLOAT || v->type == Type::DOUBLE;
    // Any nonzero number is true, so 0.5 gives true although getInt would give 0 for it.
    return isReal ? v->real != 0.0 : v->integer != 0;
}

int UserDefault::getInt(const char* key, int defaultValue) const {
    const Value* v = find(key, true);
    if (v == nullptr) return defaultValue;
    // The range test is written as a negation because NaN fails both comparisons and so lands on
    // the default as well.
    if (v->type == Type::FLOAT || v->type == Type::DOUBLE) {
        // Out of range or not a number: the default rather than undefined.
        if (!(v->real >= std::numeric_limits<int>::min() && v->real <= std::numeric_limits<int>::max())) {
            return defaultValue;
        }
        // The fraction is dropped toward zero: 2.9 gives 2 and -2.9 gives -2.
        return static_cast<int>(v->real);
    }
    return static_cast<int>(v->integer);
}

float UserDefault::getFloat(const char* key, float defaultValue) const {
    const Value* v = find(key, true);
    if (v == nullptr) return defaultValue;
    return numberOf<float>(v->real, v->integer, v->type == Type::FLOAT || v->type == Type::DOUBLE);
}

double UserDefault::getDouble(const char* key, double defaultValue) const {
    const Value* v = find(key, true);
    if (v == nullptr) return defaultValue;
    return numberOf<double>(v->real, v->integer, v->type == Type::FLOAT || v->type == Type::DOUBLE);
}

std::string UserDefault::getString(const char* key, const std::string& defaultValue) const {
    const Value* v = find(key, false);
    return v != nullptr && v->type == Type::STRING ? v->bytes : defaultValue;
}

Data UserDefault::getData(const char* key, const Data& defaultValue) const {
    const Value* v = find(key, false);
    if (v == nullptr || v->type != Type::DATA) return defaultValue;
    return Data(v->bytes.begin(), v->bytes.end());
}

// True for an entry of any type, so a getter of another kind may still return its default for a
// key reported here.
bool UserDefault::hasKey(const char* key) const { return key != nullptr && mValues.count(key) != 0; }

void UserDefault::setBool(const char* key, bool value) {
    Value v;
    v.type = Type::BOOL;
    // Kept as 1 or 0 in the integer field, so getInt on a bool reads 1 or 0.
    v.integer = value ? 1 : 0;
    put(key, std::move(v));
}

void UserDefault::setInt(const char* key, int value) {
    Value v;
    v.type = Type::INT;
    v.integer = value;
    put(key, std::move(v));
}

void UserDefault::setFloat(const char* key, float value) {
    Value v;
    v.type = Type::FLOAT;
    // Widening a float to double is exact, so getFloat returns the same float. getDouble shows the
    // float's real value: 0.1f reads as about 0.100000001.
    v.real = value;
    put(key, std::move(v));
}

void UserDefault::setDouble(const char* key, double value) {
    Value v;
    v.type = Type::DOUBLE;
    v.real = value;
    put(key, std::move(v));
}

void UserDefault::setString(const char* key, const std::string& value) {
    Value v;
    v.type = Type::STRING;
    v.bytes = value;
    put(key, std::move(v));
}

void UserDefault::setData(const char* key, const Data& value) {
    Value v;
    v.type = Type::DATA;
    v.bytes.assign(value.begin(), value.end());
    put(key, std::move(v));
}

// Removing a key that is not there leaves the store clean, so it does not cause a write.
void UserDefault::removeKey(const char* key) {
    if (key != nullptr && mValues.erase(key) != 0) {
        mIsDirty = true;
    }
}

}  // namespace Engine
