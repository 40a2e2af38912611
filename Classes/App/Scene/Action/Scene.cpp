#include "App/Scene/Action/Scene.h"

#include <algorithm>
#include <string>

#include "App/Data/Hero.h"
#include "App/Data/Monster.h"
#include "App/Data/MonsterList.h"
#include "App/Data/Stage.h"
#include "App/Resource/FilePath.h"
#include "App/Scene/Action/Attack.h"
#include "App/Scene/Action/Bg.h"
#include "App/Scene/Action/Block.h"
#include "App/Scene/Action/Coin.h"
#include "App/Scene/Action/CoinDrop.h"
#include "App/Scene/Action/Constant.h"
#include "App/Scene/Action/GameOver.h"
#include "App/Scene/Action/Hero.h"
#include "App/Scene/Action/Item.h"
#include "App/Scene/Action/Land.h"
#include "App/Scene/Action/MapKind.h"
#include "App/Scene/Action/MapTime.h"
#include "App/Scene/Action/Monster.h"
#include "App/Scene/Action/Pause.h"
#include "App/Scene/Action/Tutorial.h"
#include "App/Scene/Result/Scene.h"
#include "App/Sound/Utility.h"
#include "Engine/Action/CallFunc.h"
#include "Engine/Action/DelayTime.h"
#include "Engine/Action/FadeTo.h"
#include "Engine/Action/Sequence.h"
#include "Engine/Base/Log.h"
#include "Engine/Scene/LayerColor.h"
#include "Engine/Widget/Text.h"
#include "Library/Sound/Utility.h"
#include "Library/Ui/Ui.h"
#include "Library/Ui/Utility.h"
#include "Library/Utility/Utility.h"

namespace App {
namespace Scene {
namespace Action {

namespace {

// Units this far left of the screen's left edge are dropped or hidden.
constexpr float OFF_SCREEN_LEFT_X = -1000.0f;
// Units are stepped while left of the panel's right edge plus this.
constexpr float STEP_MARGIN_RIGHT = 200.0f;
// Monsters closer than this to the screen's left edge attack, on a screen
// of the design width; the line keeps its distance from the hero (who stands
// left of the screen's centre) on a wider or narrower one.
constexpr float MONSTER_ATTACK_SCREEN_X = 1000.0f;
constexpr float DESIGN_PLAY_WIDTH = 1704.0f;
// The collision scan stops at a monster this far right of the rectangle.
constexpr float COLLISION_SCAN_RANGE = 1000.0f;
constexpr float REVIVAL_HEIGHT = 500.0f;
constexpr float ATTACK_BUTTON_FADE_DELAY = 10.0f;
constexpr float ATTACK_BUTTON_FADE_SECOND = 2.0f;

// Kept as strings so that a coin taken in the frame step builds no path.
const std::string& getCoinSoundPath() {
    static const std::string path = Resource::FilePath::SOUND_SE_COIN;
    return path;
}

Engine::Rect moved(Engine::Rect rect, const Engine::Vec2& position) {
    rect.origin += position;
    return rect;
}

}  // namespace

Scene* Scene::create() { return Engine::initAndAutorelease(new Scene()); }

bool Scene::init() {
    if (!Base::init()) return false;
    setName("ActionScene");
    if (!initLayout()) return false;
    Land::preload();
    for (const char* path : {Resource::FilePath::SOUND_SE_ATTACK, Resource::FilePath::SOUND_SE_JUMP,
                             Resource::FilePath::SOUND_SE_LAND, Resource::FilePath::SOUND_SE_DAMAGE,
                             Resource::FilePath::SOUND_SE_COIN, Resource::FilePath::SOUND_SE_BOOST}) {
        Library::Sound::Utility::preload(path);
    }
    setStage(0);
    initOverlays();
    return true;
}

Engine::Widget* Scene::getPanel(const char* name) const {
    Engine::Widget* pWidget = mpUi->searchChildByName(name);
    if (pWidget == nullptr) Engine::Log::error("action scene: the layout has no node \"%s\"", name);
    return pWidget;
}

bool Scene::initLayout() {
    mpUi = Library::Ui::Ui::create(Resource::FilePath::UI_ACTION_SCENE);
    if (mpUi == nullptr) return false;
    addChild(mpUi);

    mpScrollPanel = getPanel(UI_SCROLL_PANEL);
    mpBgPanel = getPanel(UI_BG_PANEL);
    mpLandPanel = getPanel(UI_LAND_PANEL);
    mpHeroPanel = getPanel(UI_HERO_PANEL);
    mpMonsterPanel = getPanel(UI_MONSTER_PANEL);
    mpCoinPanel = getPanel(UI_COIN_PANEL);
    mpPopupPanel = getPanel(UI_POPUP_PANEL);
    mpAttackButton = getPanel(UI_ATTACK_BUTTON);
    mpJumpButton = getPanel(UI_JUMP_BUTTON);
    Engine::Widget* pBoostButton = getPanel(UI_BOOST_BUTTON);
    Engine::Widget* pPauseButton = getPanel(UI_PAUSE_BUTTON);
    Engine::Widget* pHeaderPanel = getPanel(UI_HEADER_PANEL);
    Engine::Widget* pLifePanel = getPanel(UI_LIFE_PANEL);
    Engine::Widget* pFooterPanel = getPanel(UI_FOOTER_PANEL);
    mpCoinText = dynamic_cast<Engine::Text*>(getPanel(UI_INFO_COIN_TEXT));
    mpScoreText = dynamic_cast<Engine::Text*>(getPanel(UI_INFO_SCORE_TEXT));
    mpComboText = dynamic_cast<Engine::Text*>(getPanel(UI_INFO_COMBO_TEXT));
    // A layout without the play area cannot hold a run: the scene is not made
    // rather than failing later in the frame step.
    for (Engine::Widget* pPanel :
         {mpScrollPanel, mpBgPanel, mpLandPanel, mpHeroPanel, mpMonsterPanel, mpCoinPanel, mpPopupPanel,
          mpAttackButton, mpJumpButton, pBoostButton, pPauseButton, pHeaderPanel, pLifePanel, pFooterPanel}) {
        if (pPanel == nullptr) return false;
    }

    using Type = Engine::Widget::TouchEventType;
    Library::Ui::Utility::setTouchCallback(mpAttackButton, [this](Type type) {
        if (type == Type::ENDED) onAttack();
    });
    Library::Ui::Utility::setTouchCallback(mpJumpButton, [this](Type type) {
        if (type == Type::ENDED) onJump();
    });
    Library::Ui::Utility::setTouchCallback(pBoostButton, [this](Type type) {
        if (type == Type::ENDED) onBoost();
    });
    Library::Ui::Utility::setTouchCallback(pPauseButton, [this](Type type) {
        if (type == Type::ENDED) onPause();
    });

    mDistanceInfo.setWidget(pHeaderPanel);
    mDistanceInfo.set(0.0f);
    mLifeInfo.setWidget(pLifePanel);
    mLifeInfo.set(0.0f);
    mBoostGauge.setWidget(pFooterPanel);
    mBoostGauge.set(0);

    const Engine::Size& playSize = mpScrollPanel->getContentSize();
    mpFadeLayer = Engine::LayerColor::create(Engine::Color4B(255, 255, 255, 255), playSize.width,
                                             playSize.height * 1.5f);
    mpFadeLayer->setName("FadeLayer");
    // Over the play area, which stretches across the screen.
    mpFadeLayer->setPosition(mpScrollPanel->getPositionX(), -(playSize.height * 0.25f));
    mpPopupPanel->addChild(mpFadeLayer);
    mpFadeLayer->setVisible(false);

    // The thrown coins of every kill come from one action on the coin
    // panel, which pausing the run holds.
    mpCoinDrop = CoinDrop::create(
        [this](const Engine::Vec2& position, float stageSpeedRate) { throwCoin(position, stageSpeedRate); });
    mpCoinPanel->runAction(mpCoinDrop);

    setCoin(0);
    setScore(0);
    setCombo(0);

    for (int kind = 0; kind < 2; ++kind) {
        for (int time = 0; time < 3; ++time) {
            Bg* pBg = Bg::create();
            mpBgList[kind][time] = pBg;
            mpBgPanel->addChild(pBg);
            pBg->set(static_cast<MapKind>(kind), static_cast<MapTime>(time));
            pBg->setVisible(false);
        }
    }
    return true;
}

void Scene::initOverlays() {
    mpPopupPanel->setVisible(true);
    // The panel spans the play area; only the overlays' buttons in it may
    // take touches.
    mpPopupPanel->setTouchEnabled(false);

    Tutorial* pTutorial = Tutorial::create();
    if (pTutorial != nullptr) {
        mpPopupPanel->addChild(pTutorial);
        pTutorial->setEndCallback([this, pTutorial]() {
            start();
            pTutorial->removeFromParent();
        });
    }

    mpPause = Pause::create();
    if (mpPause != nullptr) {
        mpPopupPanel->addChild(mpPause);
        mpPause->setVisible(false);
        mpPause->setEndCallback([this]() {
            resumeAction();
            mpPause->setVisible(false);
        });
    }

    mpGameOver = GameOver::create();
    if (mpGameOver != nullptr) {
        mpPopupPanel->addChild(mpGameOver);
        mpGameOver->setVisible(false);
        mpGameOver->setRevivalCallback([this]() {
            mpGameOver->setVisible(false);
            revival();
        });
        mpGameOver->setEndCallback([this]() { changeResultScene(); });
    }
}

float Scene::getStageSpeedRate() const {
    return (static_cast<float>(mStage) * ADD_SPEED_PER_STAGE + 100.0f) / 100.0f;
}

void Scene::setHero(const Data::Hero* pHero) {
    if (pHero == nullptr) return;
    const float rate = getStageSpeedRate();
    if (mpHero != nullptr) mpHero->removeFromParent();
    mpHero = Hero::create();
    mpHeroPanel->addChild(mpHero);
    mpHero->set(pHero);
    mpHero->setLand(mpLand);
    mpHero->fixHeight();
    mpHero->setMoveSpeedX(SCROLL_PER_SECOND * rate);
    mpHero->run();
    mLifeInfo.set(static_cast<float>(mpHero->getHp()));
    setCamera(Engine::Vec2(mpHero->getPositionX() + CAMERA_OFFSET_FROM_HERO_X, CAMERA_DEFAULT_POS_Y));
}

void Scene::start() {
    // Without a hero there is nothing to run.
    if (mpHero == nullptr || mIsStarted) return;
    mIsStarted = true;
    scheduleUpdate();
    for (Engine::Widget* pButton : {mpAttackButton, mpJumpButton}) {
        pButton->runAction(Engine::Sequence::create({Engine::DelayTime::create(ATTACK_BUTTON_FADE_DELAY),
                                                     Engine::FadeOut::create(ATTACK_BUTTON_FADE_SECOND)}));
    }
}

bool Scene::isControllable() const {
    if (mpHero == nullptr || mIsEnd || mIsLeft || !mpHero->isAlive()) return false;
    // Behind an open overlay the run is stopped; a control left uncovered
    // must not act on it.
    if (mpPause != nullptr && mpPause->isVisible()) return false;
    if (mpGameOver != nullptr && mpGameOver->isVisible()) return false;
    return true;
}

void Scene::onAttack() {
    if (!isControllable() || mpHero->isBoost()) return;
    mpHero->attack();
    addAttack(mpHero->getPosition());
}

void Scene::onJump() {
    if (!isControllable()) return;
    mpHero->jump();
}

void Scene::onBoost() {
    if (!isControllable()) return;
    mpHero->boost();
    mBoostGauge.boost();
}

void Scene::onLeave() {
    if (mIsStarted) onPause();
}

void Scene::onPause() {
    if (!isControllable() || mpPause == nullptr) return;
    mpPause->setVisible(true);
    pauseAction();
}

void Scene::update(float dt) {
    if (mpHero == nullptr) return;

    mpHero->update(dt);
    if (mpHero->getPositionY() <= DEAD_HEIGHT) end();

    for (Attack* pAttack : mAttackList) {
        if (pAttack->isVisible()) pAttack->update(dt);
    }

    const float monsterPanelX = mpMonsterPanel->getPositionX();
    const float monsterStepLimit = mpMonsterPanel->getContentSize().width + STEP_MARGIN_RIGHT;
    const float attackLine =
        MONSTER_ATTACK_SCREEN_X + (mpScrollPanel->getContentSize().width - DESIGN_PLAY_WIDTH) / 2.0f;
    for (auto it = mMonsterList.begin(); it != mMonsterList.end();) {
        Monster* pMonster = *it;
        const float screenX = pMonster->getPositionX() + monsterPanelX;
        if (screenX < OFF_SCREEN_LEFT_X) {
            it = mMonsterList.erase(it);
            pMonster->removeFromParent();
            continue;
        }
        if (screenX < monsterStepLimit && pMonster->isAlive()) {
            if (screenX < attackLine && pMonster->getState() != Unit::STATE_ATTACK) {
                pMonster->attack();
            }
            pMonster->update(dt);
        }
        ++it;
    }

    const float coinPanelX = mpCoinPanel->getPositionX();
    const float coinStepLimit = mpCoinPanel->getContentSize().width + STEP_MARGIN_RIGHT;
    for (Coin* pCoin : mCoinList) {
        if (!pCoin->isVisible()) continue;
        const float screenX = pCoin->getPositionX() + coinPanelX;
        if (screenX < OFF_SCREEN_LEFT_X) pCoin->setVisible(false);
        if (screenX < coinStepLimit) pCoin->update(dt);
    }
    for (Item* pItem : mItemList) {
        if (pItem->isVisible() && pItem->getPositionX() + coinPanelX < OFF_SCREEN_LEFT_X) {
            pItem->setVisible(false);
        }
    }

    const Engine::Vec2 heroPosition = mpHero->getPosition();
    if (heroPosition.y > CAMERA_MOVE_START_POS_Y) {
        setCamera(Engine::Vec2(heroPosition.x + CAMERA_OFFSET_FROM_HERO_X,
                               heroPosition.y + CAMERA_DEFAULT_POS_Y - CAMERA_MOVE_START_POS_Y));
    } else {
        setCamera(Engine::Vec2(heroPosition.x + CAMERA_OFFSET_FROM_HERO_X, CAMERA_DEFAULT_POS_Y));
    }

    if (mIsEnd) return;

    mDistanceInfo.set(heroPosition.x * DISTANCE_PER_SCROLL);
    setScore(mPoint);
    mBoostGauge.update(dt);
    if (!mIsChangeStage && mDistanceInfo.get() >= DISTANCE_PER_STAGE) changeStage();
    if (!mIsChangeStage) checkCollision();
}

void Scene::setCamera(const Engine::Vec2& camera) {
    const Engine::Size& playSize = mpScrollPanel->getContentSize();
    const Engine::Vec2 middle(playSize.width / 2.0f, playSize.height / 2.0f);
    mpBgPanel->setPosition(-camera.x * BG_POS_PER_SCROLL, middle.y - camera.y);
    const Engine::Vec2 worldPosition = middle - camera;
    for (Engine::Widget* pPanel : {mpLandPanel, mpHeroPanel, mpMonsterPanel, mpCoinPanel}) {
        pPanel->setPosition(worldPosition);
    }
}

void Scene::checkCollision() {
    const Engine::Rect heroRect = moved(mpHero->getBodyRect(), mpHero->getPosition());

    mSortedMonsterList.assign(mMonsterList.begin(), mMonsterList.end());
    std::sort(mSortedMonsterList.begin(), mSortedMonsterList.end(), Unit::comparePosition);

    for (Attack* pAttack : mAttackList) {
        if (!pAttack->isVisible()) continue;
        const Engine::Rect attackRect = moved(pAttack->getAttackRect(), pAttack->getPosition());
        for (Monster* pMonster : mSortedMonsterList) {
            if (attackRect.getMaxX() < pMonster->getPositionX() - COLLISION_SCAN_RANGE) break;
            if (!pMonster->isAlive() || pMonster->isInvincible()) continue;
            if (!attackRect.intersectsRect(moved(pMonster->getAttackRect(), pMonster->getPosition())))
                continue;
            pMonster->damage(pAttack->getAtk());
            if (!pMonster->isAlive()) bookKill(pMonster, true);
        }
    }

    for (Coin* pCoin : mCoinList) {
        if (!pCoin->isVisible()) continue;
        if (heroRect.intersectsRect(moved(pCoin->getBodyRect(), pCoin->getPosition()))) takeCoin(pCoin);
    }

    for (Item* pItem : mItemList) {
        if (!pItem->isVisible()) continue;
        if (!heroRect.intersectsRect(moved(pItem->getBodyRect(), pItem->getPosition()))) continue;
        pItem->setVisible(false);
        mpHero->dash(pItem->getSpeedRate());
    }

    if (mpHero->isInvincible()) return;
    for (Monster* pMonster : mSortedMonsterList) {
        if (heroRect.getMaxX() < pMonster->getPositionX() - COLLISION_SCAN_RANGE) return;
        if (!pMonster->isAlive()) continue;
        if (!heroRect.intersectsRect(moved(pMonster->getAttackRect(), pMonster->getPosition()))) continue;
        if (mpHero->isBoost()) {
            pMonster->damage(pMonster->getHp());
            // A knocked-back monster ignores the hit and lives on: it is
            // booked when it really dies, not once per frame of contact.
            if (!pMonster->isAlive()) bookKill(pMonster, false);
            continue;
        }
        mpHero->damage(pMonster->getAtk());
        mLifeInfo.set(static_cast<float>(mpHero->getHp()));
        setCombo(0);
        if (!mpHero->isAlive()) {
            pauseAction();
            mpHero->resumeAction();
            end();
        }
        return;
    }
}

void Scene::bookKill(Monster* pMonster, bool isGauge) {
    const Data::Monster* pData = pMonster->getData();
    if (pData == nullptr) return;
    dropCoin(pMonster->getPosition(), pData->mCoin);
    if (isGauge) mBoostGauge.add();
    setScore(mPoint + pData->mScore);
    setCombo(mCombo + 1);
    mKillNum += 1;
}

void Scene::takeCoin(Coin* pCoin) {
    pCoin->setVisible(false);
    setCoin(mCoinNum + 1);
    Sound::Utility::playSe(getCoinSoundPath(), false);
    Library::Sound::Utility::preload(getCoinSoundPath());
}

void Scene::setCoin(int coinNum) {
    mCoinNum = coinNum;
    if (mpCoinText != nullptr && coinNum != mShownCoinNum) {
        mShownCoinNum = coinNum;
        mpCoinText->setString(Library::Utility::itoa(coinNum, false));
    }
}

void Scene::setScore(int point) {
    // Whole metres of this stage plus the whole stages before: summed as
    // whole numbers, since a float sum of a far stage's offset and 999.99
    // rounds up to the next metre.
    const int distance = static_cast<int>(std::min(mDistanceInfo.get(), DISTANCE_PER_STAGE)) +
                         static_cast<int>(mDistanceInfo.getOffset());
    mPoint = point;
    mTotalScore = point + distance;
    if (mpScoreText != nullptr && mTotalScore != mShownScore) {
        mShownScore = mTotalScore;
        mpScoreText->setString(Library::Utility::itoa(mTotalScore, true));
    }
}

void Scene::setCombo(int combo) {
    mCombo = combo;
    if (mComboMax < combo) mComboMax = combo;
    if (mpComboText != nullptr && combo != mShownCombo) {
        mShownCombo = combo;
        mpComboText->setString(Library::Utility::itoa(combo, false));
    }
}

void Scene::addAttack(const Engine::Vec2& position) {
    const float rate = getStageSpeedRate();
    Attack* pAttack = nullptr;
    for (Attack* pFree : mAttackList) {
        if (!pFree->isVisible()) {
            pAttack = pFree;
            break;
        }
    }
    if (pAttack != nullptr) {
        pAttack->setVisible(true);
    } else {
        pAttack = mpHero->createAttack();
        if (pAttack == nullptr) return;
        mpHeroPanel->addChild(pAttack);
        pAttack->setRemoveCallback([pAttack]() { pAttack->setVisible(false); });
        mAttackList.push_back(pAttack);
    }
    pAttack->attack();
    pAttack->setLand(mpLand);
    pAttack->setPosition(position);
    pAttack->setMoveSpeedX(SCROLL_PER_SECOND * rate * mpHero->getSpeedRate());
}

void Scene::placeCoin(const Engine::Vec2& position) {
    Coin* pCoin = Coin::create();
    if (pCoin == nullptr) return;
    mpCoinPanel->addChild(pCoin);
    pCoin->setLand(mpLand);
    pCoin->setPosition(position);
    mCoinList.push_back(pCoin);
}

void Scene::dropCoin(const Engine::Vec2& position, int count) {
    if (mpCoinDrop != nullptr) mpCoinDrop->add(position, getStageSpeedRate(), count);
}

int Scene::getPendingCoinNum() const { return mpCoinDrop != nullptr ? mpCoinDrop->getPendingNum() : 0; }

void Scene::throwCoin(const Engine::Vec2& position, float stageSpeedRate) {
    Coin* pCoin = nullptr;
    for (Coin* pFree : mCoinList) {
        if (!pFree->isVisible()) {
            pCoin = pFree;
            break;
        }
    }
    if (pCoin != nullptr) {
        pCoin->setVisible(true);
    } else {
        pCoin = Coin::create();
        if (pCoin == nullptr) return;
        mpCoinPanel->addChild(pCoin);
        mCoinList.push_back(pCoin);
    }
    pCoin->setLand(mpLand);
    pCoin->setPosition(position);
    pCoin->setMoveSpeedX(COIN_MOVE_SPEED_X * stageSpeedRate * mpHero->getSpeedRate());
    pCoin->jump();
}

void Scene::end() {
    if (mIsEnd || mIsChangeStage || mIsLeft) return;
    mIsEnd = true;
    // On the layout node, which pausing the run leaves running: a deadly hit
    // pauses the scene right before this.
    Engine::Action* pDelay = Engine::Sequence::create(
        {Engine::DelayTime::create(FADE_IN_SECOND), Engine::CallFunc::create([this]() { decideEnd(); })});
    pDelay->setTag(END_DELAY_ACTION_TAG);
    mpUi->runAction(pDelay);
}

void Scene::decideEnd() {
    mIsEnd = false;
    if (mRevivalNum >= 1 && mpGameOver != nullptr) {
        pauseAction();
        mpGameOver->setVisible(true);
    } else {
        changeResultScene();
    }
}

void Scene::revival() {
    // One revival per run, however often the overlay calls back.
    if (mRevivalNum < 1 || mpHero == nullptr) return;
    mRevivalNum -= 1;
    resumeAction();
    mpHero->fixHeight();
    mpHero->rivival();
    mpHero->run();
    mLifeInfo.set(static_cast<float>(mpHero->getHp()));
    mBoostGauge.set(BOOST_COUNT);
    mBoostGauge.boost();
    mpHero->boost();
    if (mpLand->getHeight(mpHero->getPositionX()) <= 0.0f) mpHero->setPositionY(REVIVAL_HEIGHT);
}

void Scene::forEachPausable(bool isPause) {
    for (Engine::Node* pNode :
         {static_cast<Engine::Node*>(this), static_cast<Engine::Node*>(mpAttackButton),
          static_cast<Engine::Node*>(mpJumpButton), static_cast<Engine::Node*>(mpHeroPanel),
          static_cast<Engine::Node*>(mpMonsterPanel), static_cast<Engine::Node*>(mpCoinPanel),
          static_cast<Engine::Node*>(mpFadeLayer)}) {
        if (isPause) {
            pNode->pause();
        } else {
            pNode->resume();
        }
    }
    auto apply = [isPause](Unit* pUnit) {
        if (isPause) {
            pUnit->pauseAction();
        } else {
            pUnit->resumeAction();
        }
    };
    if (mpHero != nullptr) apply(mpHero);
    for (Monster* pMonster : mMonsterList) apply(pMonster);
    for (Attack* pAttack : mAttackList) apply(pAttack);
    for (Coin* pCoin : mCoinList) apply(pCoin);
}

void Scene::pauseAction() { forEachPausable(true); }

void Scene::resumeAction() { forEachPausable(false); }

void Scene::changeResultScene() {
    if (mIsLeft || mpHero == nullptr || mpHero->getData() == nullptr) return;
    mIsLeft = true;
    Result::Data data;
    data.mHeroId = mpHero->getData()->mId;
    data.mScore = mTotalScore;
    data.mDistance = static_cast<int>(mDistanceInfo.get()) + static_cast<int>(mDistanceInfo.getOffset());
    data.mKillNum = mKillNum;
    data.mComboMax = mComboMax;
    data.mCoinNum = mCoinNum;
    mResultData = data;
    Result::Scene* pResult = Result::Scene::create();
    if (pResult == nullptr) {
        // Nowhere to go: the run stays still where it ended.
        pauseAction();
        return;
    }
    // This scene is destroyed by the change: nothing of it is used after.
    changeScene(pResult, true);
    pResult->set(data);
}

// --- stage building and stage change ---

void Scene::setStage(int stage) {
    mStage = stage;
    mDistanceInfo.set(0.0f);
    mDistanceInfo.setOffset(static_cast<float>(stage) * DISTANCE_PER_STAGE);
    setMap(stage);
    setMonster(stage);
}

void Scene::setMap(int stage) {
    const int kind = Library::Utility::getRandom(0, 1);
    const int time = stage % 3;
    for (auto& row : mpBgList) {
        for (Bg* pBg : row) pBg->setVisible(false);
    }
    mpBgList[kind][time]->setVisible(true);

    if (mpLand != nullptr) mpLand->removeFromParent();
    mpLand = Land::create();
    mpLandPanel->addChild(mpLand);
    // The old land is gone: no unit may keep standing on it.
    if (mpHero != nullptr) mpHero->setLand(mpLand);
    for (Attack* pAttack : mAttackList) pAttack->setLand(mpLand);
    mpLand->set(static_cast<MapKind>(kind), static_cast<MapTime>(time), stage);

    for (Coin* pCoin : mCoinList) pCoin->removeFromParent();
    mCoinList.clear();

    // Coins and items lie between block 1 and the last but one; a land too
    // short for that range gets none.
    const int blockNum = mpLand->getBlockNum();
    const Block* pFirst = blockNum >= 3 ? mpLand->getBlock(1) : nullptr;
    const Block* pLast = blockNum >= 3 ? mpLand->getBlock(blockNum - 2) : nullptr;
    const int placeMinX = pFirst != nullptr ? static_cast<int>(pFirst->getPositionX()) : 0;
    const int placeMaxX = pLast != nullptr ? static_cast<int>(pLast->getPositionX()) : 0;
    const bool isPlaceable = pFirst != nullptr && pLast != nullptr;

    const int heightMin = static_cast<int>(mpLand->getMaxHeight());
    for (int i = 0; static_cast<float>(i) < COIN_MAX_PER_STAGE; ++i) {
        if (Library::Utility::getRandom(0, 1) != 1 || !isPlaceable) continue;
        const int x = Library::Utility::getRandom(placeMinX, placeMaxX);
        const int y = Library::Utility::getRandom(heightMin, static_cast<int>(COIN_PLACE_Y_MAX));
        placeCoin(Engine::Vec2(static_cast<float>(x), static_cast<float>(y)));
    }

    for (Item* pItem : mItemList) pItem->removeFromParent();
    mItemList.clear();
    if (!isPlaceable) return;
    for (int j = 0; j < 2; ++j) {
        const int x = Library::Utility::getRandom(placeMinX, placeMaxX);
        Item* pItem = Item::create();
        if (pItem == nullptr) continue;
        mpCoinPanel->addChild(pItem);
        pItem->set(j == 0 ? 0.5f : 1.5f);
        pItem->setLand(mpLand);
        pItem->setPosition(static_cast<float>(x), ITEM_PLACE_Y);
        mItemList.push_back(pItem);
    }
}

void Scene::setMonster(int stage) {
    for (Monster* pMonster : mMonsterList) pMonster->removeFromParent();
    mMonsterList.clear();
    bool isBoss0Placed = false;
    bool isBoss1Placed = false;

    const int stageIndex = std::min(stage, Data::Stage::getNum() - 1);
    const Data::Stage* pStage = Data::Stage::at(stageIndex);
    const float boss0X = MONSTER_BOSS_PLACE_0 / DISTANCE_PER_SCROLL;
    const float boss1X = MONSTER_BOSS_PLACE_1 / DISTANCE_PER_SCROLL;
    const int numMax = std::min(MONSTER_NUM_ADD_PER_STAGE * stage + MONSTER_NUM_PER_LAND_MAX,
                                MONSTER_NUM_PER_LAND_MAX_LIMIT);

    for (int b = 1; b < mpLand->getBlockNum(); ++b) {
        const Block* pBlock = mpLand->getBlock(b);
        if (pBlock == nullptr) continue;
        const float blockX = pBlock->getPositionX();
        const float blockWidth = pBlock->getWidth();
        const float placeEnd = blockX + blockWidth - MONSTER_PLACE_OFFSET_RIGHT;
        const int num = Library::Utility::getRandom(MONSTER_NUM_PER_LAND_MIN, numMax);
        for (int n = 0; n < num; ++n) {
            int id = 0;
            float x = 0.0f;
            if (!isBoss0Placed && boss0X < placeEnd) {
                id = pStage->mBossId0;
                x = boss0X < blockX + MONSTER_PLACE_OFFSET_LEFT ? blockX + MONSTER_PLACE_OFFSET_LEFT : boss0X;
                isBoss0Placed = true;
            } else if (!isBoss1Placed && boss1X < placeEnd) {
                id = pStage->mBossId1;
                x = boss1X < blockX + MONSTER_PLACE_OFFSET_LEFT ? blockX + MONSTER_PLACE_OFFSET_LEFT : boss1X;
                isBoss1Placed = true;
            } else {
                id = Library::Utility::getRandom(1, pStage->mMonsterIdMax);
                // A block narrower than both offsets puts its monsters at the
                // left offset instead of drawing from an empty range.
                const int rangeMax = std::max(static_cast<int>(MONSTER_PLACE_OFFSET_LEFT),
                                              static_cast<int>(blockWidth - MONSTER_PLACE_OFFSET_RIGHT));
                x = blockX + static_cast<float>(Library::Utility::getRandom(
                                 static_cast<int>(MONSTER_PLACE_OFFSET_LEFT), rangeMax));
            }
            const Data::Monster* pData = Data::MonsterList::get(id);
            if (pData == nullptr) {
                Engine::Log::error("action scene: no monster with id %d for stage %d", id, stage);
                continue;
            }
            Monster* pMonster = Monster::create();
            if (pMonster == nullptr) continue;
            mpMonsterPanel->addChild(pMonster);
            pMonster->set(pData);
            pMonster->setLand(mpLand);
            pMonster->setPositionX(x);
            pMonster->setMoveSpeedX(static_cast<float>(Library::Utility::getRandom(0, 2)) *
                                    MONSTER_MOVE_SPEED_X);
            pMonster->fixHeight();
            pMonster->run();
            pMonster->setRemoveCallback([this, pMonster]() {
                mMonsterList.erase(std::remove(mMonsterList.begin(), mMonsterList.end(), pMonster),
                                   mMonsterList.end());
            });
            mMonsterList.push_back(pMonster);
        }
    }
}

float Scene::getChangeStageFadeInSecond() {
    float second = FADE_IN_SECOND / getStageSpeedRate();
    if (mpHero != nullptr && mpHero->getSpeedRate() > 1.0f) second /= mpHero->getSpeedRate();
    return second;
}

void Scene::changeStage() {
    if (mIsChangeStage) return;
    const float fadeInSecond = getChangeStageFadeInSecond();
    mIsChangeStage = true;
    // A stage run faster than the fade-out starts the next change while the
    // last one still fades: its end must not hide the new white.
    mpFadeLayer->stopActionByTag(CHANGE_STAGE_ACTION_TAG);
    mpFadeLayer->setVisible(true);
    mpFadeLayer->setOpacity(0);
    Engine::Action* pFade = Engine::Sequence::create(
        {Engine::FadeIn::create(fadeInSecond), Engine::CallFunc::create([this]() { switchStage(); }),
         Engine::FadeOut::create(FADE_OUT_SECOND),
         Engine::CallFunc::create([this]() { mpFadeLayer->setVisible(false); })});
    pFade->setTag(CHANGE_STAGE_ACTION_TAG);
    mpFadeLayer->runAction(pFade);
}

void Scene::switchStage() {
    setStage(mStage + 1);
    const float rate = getStageSpeedRate();
    if (mpHero != nullptr) {
        mpHero->setLand(mpLand);
        mpHero->setPositionX(0.0f);
        mpHero->setMoveSpeedX(SCROLL_PER_SECOND * rate);
        mpHero->fixHeight();
        mpHero->run();
    }
    for (Attack* pAttack : mAttackList) pAttack->setVisible(false);
    if (mpHero != nullptr) {
        setCamera(Engine::Vec2(mpHero->getPositionX() + CAMERA_OFFSET_FROM_HERO_X, CAMERA_DEFAULT_POS_Y));
    }
    mIsChangeStage = false;
}

}  // namespace Action
}  // namespace Scene
}  // namespace App
