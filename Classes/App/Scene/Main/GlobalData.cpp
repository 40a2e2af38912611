/*
 * Keeps the five shared records in memory: one call fills them from the save file, setters assign
 * over a record and getters give its address. Because a setter assigns into the same member, a
 * pointer got earlier stays valid and sees the new values. A change that must outlast the process
 * is saved separately by the caller, as the login scene does after a sign-up.
 */
#include "App/Scene/Main/GlobalData.h"

#include "App/Resource/UserFile.h"

namespace App {
namespace Scene {
namespace Main {

GlobalData::GlobalData() = default;

void GlobalData::loadGlobalData() {
    Resource::UserFile::getUserData(&mGlobalUserData);
    Resource::UserFile::getOptionData(&mGlobalOptionData);
    Resource::UserFile::getOtherAppViewData(&mGlobalOtherAppViewData);
    Resource::UserFile::getHeroFlagData(&mGlobalHeroFlagData);
    Resource::UserFile::getRecordData(&mGlobalRecordData);
    // Set after the read, so that filling the record cannot undo the limit.
    mGlobalRecordData.mRanking.setNumMax(RANKING_SCORE_NUM);
}

void GlobalData::setGlobalUserData(const Data::User* pUser) {
    // Null keeps the account already held; the other setters treat null the same way.
    if (pUser != nullptr) mGlobalUserData = *pUser;
}

Data::User* GlobalData::getGlobalUserData() { return &mGlobalUserData; }

void GlobalData::setGlobalOptionData(const Data::Option* pOption) {
    if (pOption != nullptr) mGlobalOptionData = *pOption;
}

Data::Option* GlobalData::getGlobalOptionData() { return &mGlobalOptionData; }

void GlobalData::setGlobalRecordData(const Data::Record* pRecord) {
    if (pRecord != nullptr) mGlobalRecordData = *pRecord;
}

Data::Record* GlobalData::getGlobalRecordData() { return &mGlobalRecordData; }

void GlobalData::setGlobalOtherAppViewData(const Data::OtherAppView* pOtherAppView) {
    if (pOtherAppView != nullptr) mGlobalOtherAppViewData = *pOtherAppView;
}

Data::OtherAppView* GlobalData::getGlobalOtherAppViewData() { return &mGlobalOtherAppViewData; }

void GlobalData::setGlobalHeroFlagData(const Data::HeroFlag* pHeroFlag) {
    if (pHeroFlag != nullptr) mGlobalHeroFlagData = *pHeroFlag;
}

Data::HeroFlag* GlobalData::getGlobalHeroFlagData() { return &mGlobalHeroFlagData; }

}  // namespace Main
}  // namespace Scene
}  // namespace App
