#pragma once

#include "App/Scene/Base.h"
#include "App/Scene/ShowingCounts.h"
#include "App/Scene/Status/LayoutNames.h"

namespace App::Data {
class Ranking;
class Record;
}  // namespace App::Data
namespace Library::Ui {
class Ui;
}  // namespace Library::Ui

namespace App {
namespace Scene {
namespace Status {

// Rows of the list of best runs, as many as the local ranking keeps.
inline constexpr int STATUS_ROW_NUM = 10;
// Every this many status screens of a process, an interstitial is shown.
inline constexpr int STATUS_INTERSTITIAL_INTERVAL = 3;

// The player's own numbers: coins on the server, the local record and the
// ten best runs with their heroes. Record and runs are shown once the coin
// count has arrived.
class Scene : public Base {
public:
    static Scene* create();
    bool init() override;

    virtual void initUi();
    void initRecord();
    void setRecord(const Data::Record* pRecord);
    void setRanking(const Data::Ranking* pRanking);

    // Status screens created since the last interstitial (process-wide).
    static int getCreateCount() { return ShowingCounts::get().status; }

protected:
    Scene();

private:
    void onCoinNum(int coinNum);
    void setRecordText(const char* name, long long value);

    Library::Ui::Ui* mpUi;
};

}  // namespace Status
}  // namespace Scene
}  // namespace App
