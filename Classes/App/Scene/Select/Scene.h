#pragma once

#include <cstdint>

#include "App/Scene/Base.h"
#include "App/Scene/ShowingCounts.h"

namespace Engine {
class ListView;
class Text;
}  // namespace Engine

namespace Library::Ui {
class Ui;
}  // namespace Library::Ui

namespace App {
namespace Scene {
namespace Select {

class BuyPopup;
class Hero;
class ReviewPopup;
class Unit;

// The hub between runs: the player's coins, the list of tiles (the princess,
// then every hero) with an information panel that follows the list's
// centre, hero purchase, the status, ranking and option screens, and now and
// then a review request.
class Scene : public Base {
public:
    static Scene* create();
    bool init() override;

    // The screen builds itself here, once, when the root scene adds it.
    void onEnter() override;
    // Each showing counts towards the interstitial.
    void setVisible(bool visible) override;

    // One chance in three, until the player has reviewed.
    void showReviewPopup();

    Unit* getSelectedUnit() const { return mpSelectedUnit; }
    int64_t getCoinNum() const { return mCoinNum; }

    // The list item at the visible centre for the inner container's x: the
    // third of the five visible items. While the list bounces past an end
    // the formula leaves the list; the nearest end item is taken then.
    static int getSelectionIndex(float containerX, float itemWidth, int itemCount);

    // Showings since the last interstitial, for the whole process.
    static int getShowCount() { return ShowingCounts::get().select; }

protected:
    Scene();

private:
    void initUi();
    void initHeroList();
    void onListMoved(Engine::ListView* pListView);
    // Brings the next tile on that side (-1 left, +1 right) to the centre,
    // as a drag that snaps there would.
    void stepList(Engine::ListView* pListView, int direction);
    void onHeroTouched(Hero* pHero, Engine::ListView* pListView, int index);
    void openHero(Hero* pHero);
    void rewardReview();
    void updateCoinText();
    // Reads the coins (paying what a failed payout left first) into the box.
    void readCoinNum();
    Engine::Text* getCoinText() const;
    Unit* getTile(Engine::ListView* pListView, int index) const;
    Hero* getHeroTile(Engine::ListView* pListView, int index) const;

    Library::Ui::Ui* mpUi;
    BuyPopup* mpBuyPopup;
    ReviewPopup* mpReviewPopup;
    Unit* mpSelectedUnit;
    int64_t mCoinNum;
};

}  // namespace Select
}  // namespace Scene
}  // namespace App
