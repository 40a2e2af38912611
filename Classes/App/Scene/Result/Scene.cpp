#include "App/Scene/Result/Scene.h"

#include "App/Data/HeroList.h"
#include "App/Data/Record.h"
#include "App/Data/Score.h"
#include "App/Model/Ranking.h"
#include "App/Resource/FilePath.h"
#include "App/Resource/UserFile.h"
#include "App/Scene/Action/Scene.h"
#include "App/Scene/Main/Scene.h"
#include "App/Scene/Menu/Utility.h"
#include "App/Scene/Option/Scene.h"
#include "App/Scene/Ranking/Scene.h"
#include "App/Scene/Result/BestScorePopup.h"
#include "App/Scene/Result/CoinPayout.h"
#include "App/Scene/Select/Scene.h"
#include "App/Scene/Status/Scene.h"
#include "Engine/Widget/Text.h"
#include "Library/Advertisement/IMobile.h"
#include "Library/Ui/Ui.h"
#include "Library/Utility/Utility.h"

namespace App {
namespace Scene {
namespace Result {

namespace {
// Every button of the screen acts once, when the touch ends on it.
const auto onEnded = Menu::Utility::setEndedCallback;
}  // namespace

Scene::Scene() : mpUi(nullptr), mpBestScorePopup(nullptr), mIsSet(false) {}

Scene* Scene::create() { return Engine::initAndAutorelease(new Scene()); }

bool Scene::init() {
    if (!Base::init()) return false;
    mpUi = Library::Ui::Ui::create(Resource::FilePath::UI_RESULT_SCENE);
    if (mpUi == nullptr) return false;
    addChild(mpUi);

    onEnded(mpUi->searchChildByName(UI_SELECT_BUTTON), []() {
        Select::Scene* pSelect = Select::Scene::create();
        if (pSelect == nullptr) return;
        changeScene(pSelect, true);
        pSelect->showReviewPopup();
    });
    onEnded(mpUi->searchChildByName(UI_ACTION_BUTTON), [this]() {
        const ::App::Data::Hero* pHero = ::App::Data::HeroList::get(mData.mHeroId);
        // A run always has a hero of the roster; without one, the free first
        // hero runs rather than none.
        if (pHero == nullptr) pHero = ::App::Data::HeroList::at(0);
        Action::Scene* pAction = Action::Scene::create();
        if (pAction == nullptr) return;
        pAction->setHero(pHero);
        changeScene(pAction, true);
    });
    onEnded(mpUi->searchChildByName(UI_RANKING_BUTTON), []() { pushScene(Ranking::Scene::create(), true); });
    onEnded(mpUi->searchChildByName(UI_STATUS_BUTTON), []() { pushScene(Status::Scene::create(), true); });
    onEnded(mpUi->searchChildByName(UI_APP_BUTTON), []() { Library::Advertisement::IMobile::showWall(); });
    onEnded(mpUi->searchChildByName(UI_OPTION_BUTTON), []() { pushScene(Option::Scene::create(), true); });
    return true;
}

void Scene::set(const Data* pData) {
    if (pData == nullptr || mIsSet) return;
    mIsSet = true;
    mData = *pData;
    setText(UI_SCORE_TEXT, mData.mScore);
    setText(UI_DISTANCE_TEXT, mData.mDistance);
    setText(UI_KILL_COUNT_TEXT, mData.mKillNum);
    setText(UI_COIN_TEXT, mData.mCoinNum);

    Main::Scene* pRoot = Main::Scene::getInstance();
    ::App::Data::Score score;
    score.mName = pRoot->getGlobalUserData()->mUserName;
    score.mScore1 = mData.mScore;
    score.mScore2 = mData.mDistance;
    score.mScore3 = mData.mKillNum;
    score.mScore4 = mData.mComboMax;
    score.mScore5 = Library::Utility::itoa(mData.mHeroId, false);
    score.mModified.setNow();

    ::App::Data::Record record = *pRoot->getGlobalRecordData();
    const bool isBestScore = record.mRanking.getNum() == 0 || score.mScore1 > record.mRanking.at(0)->mScore1;
    if (record.addScore(&score, mData.mCoinNum)) {
        pRoot->setGlobalRecordData(&record);
        Resource::UserFile::setRecordData(&record);
        if (isBestScore) showBestScorePopup(score);
    }

    payCoin();

    setText(UI_COIN_MAX_TEXT, record.mCoinMax);
    setText(UI_COIN_TOTAL_TEXT, record.mCoinTotal);
}

void Scene::setVisible(bool isVisible) {
    Base::setVisible(isVisible);
    if (!isVisible) return;
    Menu::Utility::countShowing(ShowingCounts::get().result, RESULT_INTERSTITIAL_INTERVAL);
}

void Scene::showBestScorePopup(const ::App::Data::Score& score) {
    mpBestScorePopup = BestScorePopup::create();
    if (mpBestScorePopup == nullptr) return;
    addChild(mpBestScorePopup);
    mpBestScorePopup->setRegistCallback([this, score, replay = mData.mReplay]() {
        showSpinner();
        // The spinner disables the screen until the answer, so the screen
        // and its popup are still there when it comes.
        Model::Ranking::push(&score, replay, [this](int64_t) {
            hideSpinner();
            if (mpBestScorePopup != nullptr) mpBestScorePopup->setVisible(false);
        });
    });
}

void Scene::payCoin() {
    // The run's coins are saved as unpaid first, so that a failed request,
    // or the game ending before the answer, keeps them for the next payout;
    // the payout waits until that save (and the record's) holds.
    CoinPayout::addUnpaidCoinNum(mData.mCoinNum);
    continueWhenSaved([]() {
        showSpinner();
        CoinPayout::pay([](int) { hideSpinner(); });
    });
}

void Scene::setText(const char* name, long long value) {
    if (auto* pText = dynamic_cast<Engine::Text*>(mpUi->searchChildByName(name))) {
        pText->setString(Library::Utility::itoa(value, false));
    }
}

}  // namespace Result
}  // namespace Scene
}  // namespace App
