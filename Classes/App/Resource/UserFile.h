#pragma once

#include <string>

namespace App::Data {
class User;
class Option;
class OtherAppView;
class HeroFlag;
class Record;
}  // namespace App::Data

namespace App {
namespace Resource {

// Keys of the save file.
inline constexpr const char* USER_FILE_KEY_VERSION = "A";
inline constexpr const char* USER_FILE_KEY_UUID = "B";
inline constexpr const char* USER_FILE_KEY_BGM = "C";
inline constexpr const char* USER_FILE_KEY_SE = "D";
inline constexpr const char* USER_FILE_KEY_RECORD = "E";
inline constexpr const char* USER_FILE_KEY_OTHER_APP_VIEW = "F";
inline constexpr const char* USER_FILE_KEY_HERO_FLAG = "G";
inline constexpr const char* USER_FILE_KEY_REVIEW = "H";
// Coins of runs not yet written to the server's coin counter (integer).
inline constexpr const char* USER_FILE_KEY_UNPAID_COIN = "I";
// The name being signed up, written before the server is asked and removed
// once the account is saved: a device that cannot save makes no account.
inline constexpr const char* USER_FILE_KEY_PENDING_SIGNUP = "J";

// Written under USER_FILE_KEY_VERSION with every save; nothing reads it yet.
inline constexpr int USER_FILE_VERSION = 100;

// Saves and loads the five global records. Every save ends with one flush,
// so the record is on storage when it returns, unless the write failed (the
// storage is full): then it stays in memory until a later flush holds. A load leaves what the save
// file does not hold as the caller had it.
class UserFile {
public:
    // Also ends the pending sign-up.
    static void setUserData(const Data::User* pUser);
    static void setPendingSignup(const std::string& name);
    // Only the account identifier is kept on the device.
    static void getUserData(Data::User* pUser);
    static void setOptionData(const Data::Option* pOption);
    static void getOptionData(Data::Option* pOption);
    static void setOtherAppViewData(const Data::OtherAppView* pOtherAppView);
    static void getOtherAppViewData(Data::OtherAppView* pOtherAppView);
    static void setHeroFlagData(const Data::HeroFlag* pHeroFlag);
    static void getHeroFlagData(Data::HeroFlag* pHeroFlag);
    static void setRecordData(const Data::Record* pRecord);
    // The loaded ranking has no limit; the holder sets it again.
    static void getRecordData(Data::Record* pRecord);

    // Writes what a failed save left in memory; true once everything saved
    // is on storage (at once when nothing is pending).
    static bool flush();
};

}  // namespace Resource
}  // namespace App
