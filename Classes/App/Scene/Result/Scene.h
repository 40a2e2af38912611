#pragma once

#include "App/Scene/Base.h"
#include "App/Scene/Result/Data.h"
#include "App/Scene/Result/LayoutNames.h"
#include "App/Scene/ShowingCounts.h"

namespace App::Data {
class Score;
}  // namespace App::Data
namespace Library::Ui {
class Ui;
}  // namespace Library::Ui

namespace App {
namespace Scene {
namespace Result {

class BestScorePopup;

// Every this many returns to a result screen from a screen pushed over it
// (over the process), an interstitial is shown.
inline constexpr int RESULT_INTERSTITIAL_INTERVAL = 3;

// The screen after a run: shows its figures, folds it into the local record
// and saves that before any request, offers a new best to the online
// ranking, and pays the run's coins into the server's counter.
class Scene : public Base {
public:
    static Scene* create();
    bool init() override;

    // The whole processing of the run; called once, right after the screen
    // has become the current one. A second call is ignored: it would count
    // the run and pay its coins twice.
    void set(const Data* pData);
    void set(const Data& data) { set(&data); }
    const Data& getData() const { return mData; }
    void setVisible(bool isVisible) override;

    BestScorePopup* getBestScorePopup() const { return mpBestScorePopup; }

    // Returns counted since the last interstitial (process-wide).
    static int getShowCount() { return ShowingCounts::get().result; }

protected:
    Scene();

private:
    void setText(const char* name, long long value);
    void showBestScorePopup(const ::App::Data::Score& score);
    void payCoin();

    Library::Ui::Ui* mpUi;
    BestScorePopup* mpBestScorePopup;
    Data mData;
    bool mIsSet;
};

}  // namespace Result
}  // namespace Scene
}  // namespace App
