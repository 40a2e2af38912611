/*
 * Shows one page of an online ranking together with the player's own entry. A tab, a paging button
 * or the own-rank button leads to load, which asks for the own entry first and for the page
 * second, since the page may depend on the own rank. onRanking then fills the own panel and the
 * rows and updates the paging state that the buttons check. The row widgets are created once and
 * refilled for each page, so a row without an entry has to be blanked.
 */
#include "App/Scene/Ranking/Scene.h"

#include "App/Data/Ranking.h"
#include "App/Model/Ranking.h"
#include "App/Resource/FilePath.h"
#include "App/Resource/String.h"
#include "App/Scene/Menu/Utility.h"
#include "App/Scene/Ranking/Score.h"
#include "Engine/Widget/ListView.h"
#include "Engine/Widget/Text.h"
#include "Library/Ui/Ui.h"
#include "Library/Utility/Utility.h"

namespace App {
namespace Scene {
namespace Ranking {

namespace {
// Lies outside the real page numbers, which start at 0; connect raises negative pages to 0, so
// only connectSelfPage passes this value to load.
constexpr int SELF_PAGE = -1;

// Texts of the own panel by kind: caption, value without an entry, unit.
struct KindText {
    const char* caption;
    const char* noEntry;
    const char* unit;
};
const KindText* getKindText(int kind) {
    // Indexed directly by kind, so the order must follow the RANKING_TYPE constants: 0 points, 1
    // distance, 2 kills. Any other kind gives null, which the callers check.
    static const KindText texts[] = {
        {Resource::String::RANKING_CAPTION_SCORE, Resource::String::RANKING_NO_ENTRY_SCORE,
         Resource::String::RANKING_UNIT_SCORE},
        {Resource::String::RANKING_CAPTION_DISTANCE, Resource::String::RANKING_NO_ENTRY_DISTANCE,
         Resource::String::RANKING_UNIT_DISTANCE},
        {Resource::String::RANKING_CAPTION_KILL, Resource::String::RANKING_NO_ENTRY_KILL,
         Resource::String::RANKING_UNIT_KILL},
    };
    return kind >= 0 && kind < 3 ? &texts[kind] : nullptr;
}

int64_t getKindValue(const Data::Score* pScore, int kind) {
    switch (kind) {
        case RANKING_TYPE_SCORE:
            return pScore->mScore1;
        case RANKING_TYPE_DISTANCE:
            return pScore->mScore2;
        // Takes the kill ranking and any unknown kind alike; setMyScore rules out the unknown ones
        // through getKindText before it calls this.
        default:
            return pScore->mScore3;
    }
}

// Every button of the screen acts once, when the touch ends on it.
const auto onEnded = Menu::Utility::setEndedCallback;
}  // namespace

Scene::Scene() : mpUi(nullptr), mRankingType(0), mPage(0), mHasPrevPage(false), mHasNextPage(false) {}

Scene* Scene::create() { return Engine::initAndAutorelease(new Scene()); }

bool Scene::init() {
    if (!Base::init()) return false;

    Menu::Utility::countShowing(ShowingCounts::get().ranking, RANKING_INTERSTITIAL_INTERVAL);

    // Must come before the first request, because showing a ranking searches mpUi for the header
    // and tabs.
    if (!initUi()) return false;
    showScoreRanking();
    return true;
}

bool Scene::initUi() {
    mpUi = Library::Ui::Ui::create(Resource::FilePath::UI_RANKING_SCENE);
    if (mpUi == nullptr) return false;
    addChild(mpUi);

    onEnded(mpUi->searchChildByName(UI_SCORE_BUTTON), [this]() { showScoreRanking(); });
    onEnded(mpUi->searchChildByName(UI_DISTANCE_BUTTON), [this]() { showDistanceRanking(); });
    onEnded(mpUi->searchChildByName(UI_KILL_BUTTON), [this]() { showKillRanking(); });
    onEnded(mpUi->searchChildByName(UI_PREV_BUTTON), [this]() {
        // Both paging flags stay false until a page has arrived, and this one is false on page 0,
        // so the page asked for is never below 0.
        if (mHasPrevPage) connect(mRankingType, mPage - 1);
    });
    onEnded(mpUi->searchChildByName(UI_NEXT_BUTTON), [this]() {
        if (mHasNextPage) connect(mRankingType, mPage + 1);
    });
    onEnded(mpUi->searchChildByName(UI_SELF_BUTTON), [this]() {
        // An id of 0 stands for no own entry, the same meaning setRanking gives it.
        if (mMyScore.mId != 0) connectSelfPage(mRankingType);
    });
    onEnded(mpUi->searchChildByName(UI_BACK_BUTTON), []() { popScene(true); });

    for (int number = 1; number <= RANKING_PAGE_ROW_NUM; ++number) {
        Engine::Node* pPanel = getRowPanel(number);
        if (pPanel == nullptr) continue;
        // setRanking looks for the row as the first child of its panel, so a child placed ahead of
        // it would leave the row unfilled.
        if (Score* pRow = Score::create()) pPanel->addChild(pRow);
    }
    initMyScore(RANKING_TYPE_SCORE);
    return true;
}

void Scene::showScoreRanking() { showRanking(RANKING_TYPE_SCORE, Resource::String::RANKING_TITLE_SCORE); }

void Scene::showDistanceRanking() {
    showRanking(RANKING_TYPE_DISTANCE, Resource::String::RANKING_TITLE_DISTANCE);
}

void Scene::showKillRanking() { showRanking(RANKING_TYPE_KILL, Resource::String::RANKING_TITLE_KILL); }

void Scene::showRanking(int kind, const char* title) {
    mRankingType = kind;
    if (Engine::Widget* pHeader = mpUi->searchChildByName(UI_HEADER_PANEL)) {
        // The title is looked up inside the header because the own panel and the rows also have
        // nodes named "Score".
        if (auto* pTitle = dynamic_cast<Engine::Text*>(pHeader->getChildByName(UI_TYPE_NAME)))
            pTitle->setString(title);
    }
    const char* tabs[] = {UI_SCORE_BUTTON, UI_DISTANCE_BUTTON, UI_KILL_BUTTON};
    for (int i = 0; i < 3; ++i) {
        // The tab order equals the kind numbers, so i == kind is the current tab, which is
        // disabled: for kind 1 the distance tab is off and the other two are on.
        if (Engine::Widget* pTab = mpUi->searchChildByName(tabs[i])) pTab->setEnabled(i != kind);
    }
    // Only the points tab sets the highlights (after the enabled states,
    // which clear a disabled tab's highlight).
    if (kind == RANKING_TYPE_SCORE) {
        for (int i = 0; i < 3; ++i) {
            if (Engine::Widget* pTab = mpUi->searchChildByName(tabs[i])) pTab->setHighlighted(i == kind);
        }
    }
    connect(kind, 0);
}

void Scene::connect(int kind, int page) { load(kind, page < 0 ? 0 : page); }

void Scene::connectSelfPage(int kind) { load(kind, SELF_PAGE); }

void Scene::load(int kind, int page) {
    showSpinner();
    // The spinner keeps every button of the screen, back included, until
    // the last answer or an error popup, so the screen outlives the requests.
    Model::Ranking::getMyScore(kind, [this, kind, page](const Data::Score* pMyScore) {
        const bool hasMyScore = pMyScore != nullptr;
        // Kept in the member for onRanking, which runs after the second answer. Without an entry
        // the old value remains, so hasMyScore is passed along to tell the two cases apart.
        if (hasMyScore) mMyScore = *pMyScore;
        int target = page;
        if (target == SELF_PAGE) {
            // Ranks count from 1 and pages from 0: rank 10 gives 9 / 10 = page 0, rank 11 gives 10
            // / 10 = page 1. A rank of 0 or less falls back to page 0.
            target = hasMyScore && pMyScore->mRank > 0
                         ? static_cast<int>((pMyScore->mRank - 1) / RANKING_PAGE_ROW_NUM)
                         : 0;
        }
        // Page 2 starts at offset 20 and asks for 11 entries. Widening before the multiplication
        // keeps a large page number from overflowing int.
        Model::Ranking::getRanking(kind, static_cast<int64_t>(target) * RANKING_PAGE_ROW_NUM,
                                   RANKING_PAGE_ROW_NUM + 1,
                                   [this, kind, target, hasMyScore](const Data::Ranking* pRanking) {
                                       onRanking(pRanking, kind, target, hasMyScore);
                                   });
    });
}

void Scene::onRanking(const Data::Ranking* pRanking, int kind, int page, bool hasMyScore) {
    hideSpinner();
    if (hasMyScore) {
        setMyScore(&mMyScore, kind);
        setRanking(pRanking, kind, mMyScore.mId);
    } else {
        initMyScore(kind);
        // An id of 0 tints no row, even if mMyScore still holds an entry from an earlier answer.
        setRanking(pRanking, kind, 0);
    }
    mPage = page;
    mHasPrevPage = page != 0;
    // The extra entry decides: 11 received means a next page, 10 or fewer means this is the last.
    // A null ranking counts as the last page too.
    mHasNextPage = pRanking != nullptr && pRanking->getNum() > RANKING_PAGE_ROW_NUM;
    if (auto* pListView = dynamic_cast<Engine::ListView*>(mpUi->searchChildByName(UI_RANKING_LIST_VIEW))) {
        // The rows are reused, so the list would otherwise keep the scroll position of the
        // previous page.
        pListView->jumpToTop();
    }
}

void Scene::initMyScore(int kind) {
    setMyText(UI_MY_NAME_TEXT, "");
    // For an unknown kind the caption and value keep their old texts here, whereas setMyScore
    // blanks them.
    if (const KindText* pText = getKindText(kind)) {
        setMyText(UI_MY_TYPE_TEXT, pText->caption);
        setMyText(UI_MY_SCORE_TEXT, pText->noEntry);
    }
    setMyText(UI_MY_ORDER_TEXT, Resource::String::RANKING_RANK_NO_ENTRY);
}

void Scene::setMyScore(const Data::Score* pScore, int kind) {
    if (pScore == nullptr) {
        initMyScore(kind);
        return;
    }
    setMyText(UI_MY_NAME_TEXT, pScore->mName);
    if (const KindText* pText = getKindText(kind)) {
        setMyText(UI_MY_TYPE_TEXT, pText->caption);
        setMyText(UI_MY_SCORE_TEXT, Library::Utility::itoa(getKindValue(pScore, kind), false) + pText->unit);
    } else {
        setMyText(UI_MY_TYPE_TEXT, "");
        setMyText(UI_MY_SCORE_TEXT, "");
    }
    setMyText(UI_MY_ORDER_TEXT, std::string(Resource::String::RANKING_RANK_PREFIX) +
                                    Library::Utility::itoa(pScore->mRank, false) +
                                    Resource::String::RANKING_RANK_SUFFIX);
}

void Scene::setRanking(const Data::Ranking* pRanking, int kind, int64_t myId) {
    const int entryNum = pRanking != nullptr ? pRanking->getNum() : 0;
    for (int i = 0; i < RANKING_PAGE_ROW_NUM; ++i) {
        Engine::Node* pPanel = getRowPanel(i + 1);
        if (pPanel == nullptr || pPanel->getChildren().empty()) continue;
        auto* pRow = dynamic_cast<Score*>(pPanel->getChildren().front());
        if (pRow == nullptr) continue;
        // With 4 entries, rows 0 to 3 are filled and 4 to 9 cleared of the previous page. An
        // eleventh entry is never shown, as the loop ends at the row count.
        if (i < entryNum) {
            const Data::Score* pEntry = pRanking->at(i);
            pRow->set(pEntry, kind, myId != 0 && pEntry->mId == myId);
        } else {
            pRow->clear();
        }
    }
}

Engine::Node* Scene::getRowPanel(int number) const {
    auto* pListView = dynamic_cast<Engine::ListView*>(mpUi->searchChildByName(UI_RANKING_LIST_VIEW));
    return Menu::Utility::getRowPanel(pListView, UI_RANKING_PARENT_PANEL, number, UI_RANKING_SCORE_PANEL);
}

void Scene::setMyText(const char* name, const std::string& text) {
    // The search starts at the own panel because the rows use the names "Name" and "Score" as
    // well.
    Engine::Widget* pPanel = mpUi->searchChildByName(UI_MY_SCORE_PANEL);
    if (pPanel == nullptr) return;
    if (auto* pText = dynamic_cast<Engine::Text*>(pPanel->getChildByName(name))) pText->setString(text);
}

}  // namespace Ranking
}  // namespace Scene
}  // namespace App
