#pragma once

#include "App/Data/HeroFlag.h"
#include "App/Data/Option.h"
#include "App/Data/OtherAppView.h"
#include "App/Data/Record.h"
#include "App/Data/User.h"

namespace App {
namespace Scene {
namespace Main {

// Length of the local ranking of best runs.
inline constexpr int RANKING_SCORE_NUM = 10;

// The global game state: the five records every screen shares. The root
// scene holds one for the whole process (it derives from this class, or
// keeps one and forwards the accessors).
class GlobalData {
public:
    // Default records: no account, sound on, nothing seen, first hero owned,
    // empty record.
    GlobalData();

    // Start-up: reads the five records from the save file, then limits the
    // record's ranking, which a load leaves unlimited.
    void loadGlobalData();

    // Setters copy into the held record and never write the save file;
    // getters give the held record for callers to change in place.
    void setGlobalUserData(const Data::User* pUser);
    Data::User* getGlobalUserData();
    void setGlobalOptionData(const Data::Option* pOption);
    Data::Option* getGlobalOptionData();
    void setGlobalRecordData(const Data::Record* pRecord);
    Data::Record* getGlobalRecordData();
    void setGlobalOtherAppViewData(const Data::OtherAppView* pOtherAppView);
    Data::OtherAppView* getGlobalOtherAppViewData();
    void setGlobalHeroFlagData(const Data::HeroFlag* pHeroFlag);
    Data::HeroFlag* getGlobalHeroFlagData();

protected:
    Data::User mGlobalUserData;
    Data::Option mGlobalOptionData;
    Data::Record mGlobalRecordData;
    Data::OtherAppView mGlobalOtherAppViewData;
    Data::HeroFlag mGlobalHeroFlagData;
};

}  // namespace Main
}  // namespace Scene
}  // namespace App
