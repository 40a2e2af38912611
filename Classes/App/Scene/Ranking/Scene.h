#pragma once

#include <cstdint>

#include "App/Data/Score.h"
#include "App/Scene/Base.h"
#include "App/Scene/Ranking/LayoutNames.h"
#include "App/Scene/ShowingCounts.h"

namespace App::Data {
class Ranking;
}  // namespace App::Data
namespace Library::Ui {
class Ui;
}  // namespace Library::Ui

namespace App {
namespace Scene {
namespace Ranking {

// Kinds of ranking, as the server numbers them from 0.
inline constexpr int RANKING_TYPE_SCORE = 0;
inline constexpr int RANKING_TYPE_DISTANCE = 1;
inline constexpr int RANKING_TYPE_KILL = 2;
// Rows of a page; one entry more is asked for to learn whether a next page
// exists.
inline constexpr int RANKING_PAGE_ROW_NUM = 10;
// Every this many openings of the screen in a process, an interstitial.
inline constexpr int RANKING_INTERSTITIAL_INTERVAL = 3;

// The online rankings by points, distance and monsters defeated, ten rows a
// page, with the player's own entry in its panel and its row tinted.
class Scene : public Base {
public:
    static Scene* create();
    bool init() override;

    bool initUi();
    void showScoreRanking();
    void showDistanceRanking();
    void showKillRanking();
    // Loads the page; the page and the paging flags change only when both
    // answers have come.
    void connect(int kind, int page);
    // Loads the page that holds the player's own entry (page 0 without one).
    void connectSelfPage(int kind);
    void initMyScore(int kind);
    void setMyScore(const Data::Score* pScore, int kind);
    void setRanking(const Data::Ranking* pRanking, int kind, int64_t myId);

    int getRankingType() const { return mRankingType; }
    int getPage() const { return mPage; }
    bool hasPrevPage() const { return mHasPrevPage; }
    bool hasNextPage() const { return mHasNextPage; }
    const Data::Score& getMyScore() const { return mMyScore; }

    // Openings since the last interstitial (process-wide).
    static int getOpenCount() { return ShowingCounts::get().ranking; }

protected:
    Scene();

private:
    void showRanking(int kind, const char* title);
    // A page of -1 asks for the page of the own entry.
    void load(int kind, int page);
    void onRanking(const Data::Ranking* pRanking, int kind, int page, bool hasMyScore);
    Engine::Node* getRowPanel(int number) const;
    void setMyText(const char* name, const std::string& text);

    Library::Ui::Ui* mpUi;
    int mRankingType;
    Data::Score mMyScore;
    int mPage;
    bool mHasPrevPage;
    bool mHasNextPage;
};

}  // namespace Ranking
}  // namespace Scene
}  // namespace App
