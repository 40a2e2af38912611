/*
 * Copies the game's records between their data objects and a key-value store. A save sets the
 * version and its own values first and then flushes them together; a load fills the object the
 * caller passes in. A null pointer makes a save or load do nothing. Simple fields have their own
 * keys, while larger records are stored as text, either their own string form or JSON.
 */
#include "App/Resource/UserFile.h"

#include <string>
#include <utility>

#include "App/Data/HeroFlag.h"
#include "App/Data/Option.h"
#include "App/Data/OtherAppView.h"
#include "App/Data/Record.h"
#include "App/Data/User.h"
#include "Library/File/Json/Document.h"
#include "Library/File/UserDefault/Utility.h"

namespace App {
namespace Resource {

using Store = Library::File::UserDefault::Utility;

void UserFile::setUserData(const Data::User* pUser) {
    if (pUser == nullptr) return;
    Store::setInt(USER_FILE_KEY_VERSION, USER_FILE_VERSION);
    Store::setString(USER_FILE_KEY_UUID, pUser->mUuid);
    // Removed before the same flush that stores the identifier, so the pending name goes and the
    // account arrives in one flush.
    Store::removeKey(USER_FILE_KEY_PENDING_SIGNUP);
    Store::flush();
}

void UserFile::setPendingSignup(const std::string& name) {
    Store::setInt(USER_FILE_KEY_VERSION, USER_FILE_VERSION);
    Store::setString(USER_FILE_KEY_PENDING_SIGNUP, name);
    Store::flush();
}

void UserFile::getUserData(Data::User* pUser) {
    if (pUser == nullptr) return;
    // With no identifier stored, the field becomes an empty string, whatever it held before.
    pUser->mUuid = Store::getString(USER_FILE_KEY_UUID, "");
}

void UserFile::setOptionData(const Data::Option* pOption) {
    if (pOption == nullptr) return;
    Store::setInt(USER_FILE_KEY_VERSION, USER_FILE_VERSION);
    Store::setBool(USER_FILE_KEY_BGM, pOption->mIsBgmOn);
    Store::setBool(USER_FILE_KEY_SE, pOption->mIsSeOn);
    Store::setBool(USER_FILE_KEY_REVIEW, pOption->mIsReviewed);
    Store::flush();
}

void UserFile::getOptionData(Data::Option* pOption) {
    if (pOption == nullptr) return;
    // With nothing stored, both sound switches come up on and mIsReviewed is false; these defaults
    // replace the caller's values.
    pOption->mIsBgmOn = Store::getBool(USER_FILE_KEY_BGM, true);
    pOption->mIsSeOn = Store::getBool(USER_FILE_KEY_SE, true);
    pOption->mIsReviewed = Store::getBool(USER_FILE_KEY_REVIEW, false);
}

void UserFile::setOtherAppViewData(const Data::OtherAppView* pOtherAppView) {
    if (pOtherAppView == nullptr) return;
    Store::setInt(USER_FILE_KEY_VERSION, USER_FILE_VERSION);
    Store::setString(USER_FILE_KEY_OTHER_APP_VIEW, pOtherAppView->to_string());
    Store::flush();
}

// With nothing stored, the object is rebuilt from the text "0", so unlike the hero flags it does
// not keep its former value.
void UserFile::getOtherAppViewData(Data::OtherAppView* pOtherAppView) {
    if (pOtherAppView == nullptr) return;
    *pOtherAppView = Data::OtherAppView(Store::getString(USER_FILE_KEY_OTHER_APP_VIEW, "0"));
}

void UserFile::setHeroFlagData(const Data::HeroFlag* pHeroFlag) {
    if (pHeroFlag == nullptr) return;
    Store::setInt(USER_FILE_KEY_VERSION, USER_FILE_VERSION);
    Store::setString(USER_FILE_KEY_HERO_FLAG, pHeroFlag->to_string());
    Store::flush();
}

void UserFile::getHeroFlagData(Data::HeroFlag* pHeroFlag) {
    if (pHeroFlag == nullptr) return;
    std::string text = Store::getString(USER_FILE_KEY_HERO_FLAG, "");
    // An empty text means that no flags were saved: the caller's object stays as it is, so flags
    // set beforehand survive a first start.
    if (!text.empty()) {
        *pHeroFlag = Data::HeroFlag(text);
    }
}

void UserFile::setRecordData(const Data::Record* pRecord) {
    if (pRecord == nullptr) return;
    Library::File::Json::Document document;
    pRecord->getJson(&document);
    std::string text = document.getJsonString();
    Store::setInt(USER_FILE_KEY_VERSION, USER_FILE_VERSION);
    Store::setString(USER_FILE_KEY_RECORD, text);
    Store::flush();
}

void UserFile::getRecordData(Data::Record* pRecord) {
    if (pRecord == nullptr) return;
    std::string text = Store::getString(USER_FILE_KEY_RECORD, "");
    if (text.empty()) {
        return;
    }
    Library::File::Json::Document document(text.c_str());
    // Read into a separate record and then moved over the caller's, which is replaced as a whole.
    Data::Record record(&document);
    *pRecord = std::move(record);
}

bool UserFile::flush() { return Store::flush(); }

}  // namespace Resource
}  // namespace App
