#include "App/Scene/Action/Scene.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "App/Data/Hero.h"
#include "App/Data/Monster.h"
#include "App/Resource/FilePath.h"
#include "App/Scene/Action/Attack.h"
#include "App/Scene/Action/Bg.h"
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
#include "App/Scene/Main/Scene.h"
#include "App/Scene/Result/Scene.h"
#include "App/Sound/Utility.h"
#include "Engine/Action/CallFunc.h"
#include "Engine/Action/DelayTime.h"
#include "Engine/Action/FadeTo.h"
#include "Engine/Action/Sequence.h"
#include "Engine/Base/Log.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/LayerColor.h"
#include "Engine/Widget/Text.h"
#include "GameVersion.h"
#include "Library/Sound/Utility.h"
#include "Library/Ui/Ui.h"
#include "Library/Ui/Utility.h"
#include "Library/Utility/Utility.h"

namespace App::Scene::Action {

namespace {

// Units this far left of the screen's left edge are dropped or hidden.
constexpr float OFF_SCREEN_LEFT_X = -1000.0f;
// Units are stepped while left of the panel's right edge plus this.
constexpr float STEP_MARGIN_RIGHT = 200.0f;
// Monsters closer than this to the screen's left edge attack, on a screen
// of the design width; the line keeps its distance from the hero (who stands
// left of the screen's centre) on a wider or narrower one.
constexpr float MONSTER_ATTACK_SCREEN_X = 1000.0f;
constexpr float REVIVAL_HEIGHT = 500.0f;
constexpr float ATTACK_BUTTON_FADE_DELAY = 10.0f;
constexpr float ATTACK_BUTTON_FADE_SECOND = 2.0f;
constexpr const char* RUN_FRAME_KEY = "Action.runFrame";

uint32_t floatBits(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// FNV-1a, 64 bits: cheap enough for every step, and any changed bit of the
// state changes it.
void fold(uint64_t& check, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        check ^= (value >> (8 * i)) & 0xffu;
        check *= 0x100000001b3ULL;
    }
}

// Kept as strings so that a coin taken in the frame step builds no path.
const std::string& getCoinSoundPath() {
    static const std::string path = Resource::FilePath::SOUND_SE_COIN;
    return path;
}

}  // namespace

// The run in the order it happens: the scene is made and the hero set; the
// run starts and the controls act; every frame the units step, the camera
// follows, the stage changes at its end and the contacts count; units are
// made on the way; a new stage is built behind a fade; the run ends, revives
// once, and hands over to the result.

Scene* Scene::create() { return Engine::initAndAutorelease(new Scene()); }

Scene* Scene::createForReplay(const Data::Replay& replay) {
    Scene* pScene = new Scene();
    pScene->mIsReplay = true;
    pScene->mReplay.seed = replay.seed;
    pScene->mReplay.gamerNumber = replay.gamerNumber;
    pScene->mReplay.startStage = replay.startStage;
    return Engine::initAndAutorelease(pScene);
}

bool Scene::init() {
    if (!Base::init()) return false;
    setName("ActionScene");
    if (!initLayout()) return false;
    mReplay.version = BRINDLEMOOR_GAME_VERSION;
    if (!mIsReplay) {
        mReplay.seed = Library::Utility::drawRunSeed();
        Main::Scene* pRoot = Main::Scene::getInstance();
        const Data::User* pUser = pRoot != nullptr ? pRoot->getGlobalUserData() : nullptr;
        mReplay.gamerNumber = pUser != nullptr ? pUser->mGamerNumber : 0;
    }
    mReplay.check = Data::Replay::startCheck(mReplay.gamerNumber);
    mRunEngine.seed(mReplay.seed);
    Land::preload();
    for (const char* path : {Resource::FilePath::SOUND_SE_ATTACK, Resource::FilePath::SOUND_SE_JUMP,
                             Resource::FilePath::SOUND_SE_LAND, Resource::FilePath::SOUND_SE_DAMAGE,
                             Resource::FilePath::SOUND_SE_COIN, Resource::FilePath::SOUND_SE_BOOST}) {
        Library::Sound::Utility::preload(path);
    }
    setStage(mReplay.startStage);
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
        if (type == Type::ENDED) touch(Data::Replay::Kind::ATTACK);
    });
    Library::Ui::Utility::setTouchCallback(mpJumpButton, [this](Type type) {
        if (type == Type::ENDED) touch(Data::Replay::Kind::JUMP);
    });
    Library::Ui::Utility::setTouchCallback(pBoostButton, [this](Type type) {
        if (type == Type::ENDED) touch(Data::Replay::Kind::BOOST);
    });
    Library::Ui::Utility::setTouchCallback(pPauseButton, [this](Type type) {
        if (type == Type::ENDED) touch(Data::Replay::Kind::PAUSE);
    });

    mDistanceInfo.setWidget(pHeaderPanel);
    mDistanceInfo.set(0.0f);
    mLifeInfo.setWidget(pLifePanel);
    mLifeInfo.set(0.0f);
    mBoostGauge.setWidget(pFooterPanel);
    mBoostGauge.set(0);

    const Engine::Size& playSize = mpScrollPanel->getContentSize();
    // Over the play area, which may stretch across the screen: made at the
    // play area's size in the layout and anchored as it is, so that it
    // follows a resized window as well.
    const Engine::ScreenAnchor* pPlayAnchor = mpScrollPanel->getScreenAnchor();
    const Engine::ScreenAnchor playAnchor = pPlayAnchor != nullptr ? *pPlayAnchor : Engine::ScreenAnchor();
    mpFadeLayer =
        Engine::LayerColor::create(Engine::Color4B(255, 255, 255, 255),
                                   playSize.width - playAnchor.appliedGrowth, playSize.height * 1.5f);
    mpFadeLayer->setName("FadeLayer");
    mpFadeLayer->setPosition(mpScrollPanel->getPositionX() - playAnchor.appliedShift,
                             -(playSize.height * 0.25f));
    if (pPlayAnchor != nullptr) mpFadeLayer->setScreenAnchor(playAnchor.shiftRate, playAnchor.growRate);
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
        mpPause->setEndCallback([this]() { touch(Data::Replay::Kind::RESUME); });
    }

    mpGameOver = GameOver::create();
    if (mpGameOver != nullptr) {
        mpPopupPanel->addChild(mpGameOver);
        mpGameOver->setVisible(false);
        mpGameOver->setRevivalCallback([this]() { touch(Data::Replay::Kind::REVIVE); });
        mpGameOver->setEndCallback([this]() { touch(Data::Replay::Kind::END); });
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
    mpHero->setName(UI_HERO);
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
    // On the layout node, which pausing the run leaves running: run frames
    // go on through the delay after a deadly hit.
    mReplay.widthBits = floatBits(mpScrollPanel->getContentSize().width);
    mpUi->schedule([this](float) { tickRunFrame(); }, 0.0f, RUN_FRAME_KEY);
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
    if (mIsStarted) touch(Data::Replay::Kind::LEAVE);
}

bool Scene::isHeld() const {
    return (mpPause != nullptr && mpPause->isVisible()) || (mpGameOver != nullptr && mpGameOver->isVisible());
}

bool Scene::touch(Data::Replay::Kind kind) {
    using Kind = Data::Replay::Kind;
    const bool isGameOverShown = mpGameOver != nullptr && mpGameOver->isVisible() && !mIsLeft;
    switch (kind) {
        case Kind::JUMP:
            if (!isControllable() || mpHero->getJumpCount() >= HERO_JUMP_MAX) return false;
            onJump();
            break;
        case Kind::ATTACK:
            if (!isControllable() || mpHero->isBoost()) return false;
            onAttack();
            break;
        case Kind::BOOST:
            if (!isControllable() || !mBoostGauge.isReady()) return false;
            onBoost();
            break;
        case Kind::PAUSE:
            if (!isControllable() || mpPause == nullptr) return false;
            onPause();
            break;
        case Kind::LEAVE:
            if (!mIsStarted || !isControllable() || mpPause == nullptr) return false;
            onPause();
            break;
        case Kind::RESUME:
            if (mpPause == nullptr || !mpPause->isVisible() || mIsLeft) return false;
            resumeAction();
            mpPause->setVisible(false);
            break;
        case Kind::REVIVE:
            if (!isGameOverShown || mRevivalNum < 1) return false;
            mpGameOver->setVisible(false);
            revival();
            break;
        case Kind::END:
            if (!isGameOverShown) return false;
            // Recorded before the hand-over, which takes the replay along.
            record(kind);
            changeResultScene();
            return true;
        case Kind::RESIZE:
            return false;
    }
    record(kind);
    return true;
}

void Scene::record(Data::Replay::Kind kind, uint32_t value) {
    // A run that was never started has nothing to play again.
    if (!mIsStarted || mIsLeft) return;
    Data::Replay::Touch touch;
    touch.frame = mRunFrame;
    touch.kind = kind;
    touch.value = value;
    mReplay.touches.push_back(touch);
}

void Scene::tickRunFrame() {
    const uint32_t widthBits = floatBits(mpScrollPanel->getContentSize().width);
    uint32_t lastWidthBits = mReplay.widthBits;
    for (const Data::Replay::Touch& touch : mReplay.touches) {
        if (touch.kind == Data::Replay::Kind::RESIZE) lastWidthBits = touch.value;
    }
    if (widthBits != lastWidthBits) record(Data::Replay::Kind::RESIZE, widthBits);
    if (!isHeld()) ++mRunFrame;
}

void Scene::foldCheck() {
    fold(mReplay.check, mRunFrame);
    fold(mReplay.check, floatBits(mpHero->getPositionX()));
    fold(mReplay.check, floatBits(mpHero->getPositionY()));
    fold(mReplay.check, static_cast<uint32_t>(mTotalScore));
    fold(mReplay.check, static_cast<uint32_t>(mKillNum));
    fold(mReplay.check, static_cast<uint32_t>(mCombo));
    fold(mReplay.check, static_cast<uint32_t>(mCoinNum));
    fold(mReplay.check, static_cast<uint32_t>(mpHero->getHp()));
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

    mAttackPool.forEachActive([dt](Attack* pAttack) { pAttack->update(dt); });
    stepMonsters(dt);
    stepCoinsAndItems(dt);
    followHero();

    if (!mIsEnd) {
        mDistanceInfo.set(mpHero->getPositionX() * DISTANCE_PER_SCROLL);
        setScore(mPoint);
        mBoostGauge.update(dt);
        if (!mIsChangeStage && mDistanceInfo.get() >= DISTANCE_PER_STAGE) changeStage();
        if (!mIsChangeStage) checkCollision();
    }
    foldCheck();
}

// Monsters left behind are dropped; those near the screen step, and attack
// once they come close enough to the hero.
void Scene::stepMonsters(float dt) {
    const float monsterPanelX = mpMonsterPanel->getPositionX();
    const float monsterStepLimit = mpMonsterPanel->getContentSize().width + STEP_MARGIN_RIGHT;
    const float attackLine =
        MONSTER_ATTACK_SCREEN_X +
        (mpScrollPanel->getContentSize().width - Engine::Director::getInstance()->getDesignSize().width) /
            2.0f;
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
}

// Coins and items left behind are hidden (free for reuse); coins near the
// screen step.
void Scene::stepCoinsAndItems(float dt) {
    const float coinPanelX = mpCoinPanel->getPositionX();
    const float coinStepLimit = mpCoinPanel->getContentSize().width + STEP_MARGIN_RIGHT;
    mCoinPool.forEachActive([=](Coin* pCoin) {
        const float screenX = pCoin->getPositionX() + coinPanelX;
        if (screenX < OFF_SCREEN_LEFT_X) pCoin->setVisible(false);
        if (screenX < coinStepLimit) pCoin->update(dt);
    });
    mItemPool.forEachActive([=](Item* pItem) {
        if (pItem->getPositionX() + coinPanelX < OFF_SCREEN_LEFT_X) pItem->setVisible(false);
    });
}

// The camera keeps the hero at its offset, and rises with him above the
// height where it starts to follow.
void Scene::followHero() {
    const Engine::Vec2 heroPosition = mpHero->getPosition();
    if (heroPosition.y > CAMERA_MOVE_START_POS_Y) {
        setCamera(Engine::Vec2(heroPosition.x + CAMERA_OFFSET_FROM_HERO_X,
                               heroPosition.y + CAMERA_DEFAULT_POS_Y - CAMERA_MOVE_START_POS_Y));
    } else {
        setCamera(Engine::Vec2(heroPosition.x + CAMERA_OFFSET_FROM_HERO_X, CAMERA_DEFAULT_POS_Y));
    }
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
    mCollisionPass.run(*mpHero, mAttackPool, mMonsterList, mCoinPool, mItemPool, *this);
}

void Scene::onKill(Monster* pMonster, bool isByAttack) {
    const Data::Monster* pData = pMonster->getData();
    if (pData == nullptr) return;
    dropCoin(pMonster->getPosition(), pData->mCoin);
    if (isByAttack) mBoostGauge.add();
    setScore(mPoint + pData->mScore);
    setCombo(mCombo + 1);
    mKillNum += 1;
}

void Scene::onCoinTouched(Coin* pCoin) {
    pCoin->setVisible(false);
    setCoin(mCoinNum + 1);
    Sound::Utility::playSe(getCoinSoundPath(), false);
    Library::Sound::Utility::preload(getCoinSoundPath());
}

void Scene::onHeroHit() {
    mLifeInfo.set(static_cast<float>(mpHero->getHp()));
    setCombo(0);
    if (!mpHero->isAlive()) {
        pauseAction();
        mpHero->resumeAction();
        end();
    }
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
    Attack* pAttack = mAttackPool.acquire([this]() {
        Attack* pNew = mpHero->createAttack();
        if (pNew != nullptr) {
            mpHeroPanel->addChild(pNew);
            pNew->setRemoveCallback([pNew]() { pNew->setVisible(false); });
        }
        return pNew;
    });
    if (pAttack == nullptr) return;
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
    mCoinPool.add(pCoin);
}

void Scene::dropCoin(const Engine::Vec2& position, int count) {
    if (mpCoinDrop != nullptr) mpCoinDrop->add(position, getStageSpeedRate(), count);
}

int Scene::getPendingCoinNum() const { return mpCoinDrop != nullptr ? mpCoinDrop->getPendingNum() : 0; }

void Scene::throwCoin(const Engine::Vec2& position, float stageSpeedRate) {
    Coin* pCoin = mCoinPool.acquire([this]() {
        Coin* pNew = Coin::create();
        if (pNew != nullptr) mpCoinPanel->addChild(pNew);
        return pNew;
    });
    if (pCoin == nullptr) return;
    pCoin->setLand(mpLand);
    pCoin->setPosition(position);
    pCoin->setMoveSpeedX(COIN_MOVE_SPEED_X * stageSpeedRate * mpHero->getSpeedRate());
    pCoin->jump();
}

void Scene::setStage(int stage) {
    const Library::Utility::RunEngineScope scope(mRunEngine);
    mStage = stage;
    mDistanceInfo.set(0.0f);
    mDistanceInfo.setOffset(static_cast<float>(stage) * DISTANCE_PER_STAGE);
    setMap(stage);
    setMonster(stage);
}

void Scene::setMap(int stage) {
    const StageBuilder::Map map = StageBuilder::chooseMap(stage);
    for (auto& row : mpBgList) {
        for (Bg* pBg : row) pBg->setVisible(false);
    }
    mpBgList[map.kind][map.time]->setVisible(true);

    if (mpLand != nullptr) mpLand->removeFromParent();
    mpLand = Land::create();
    mpLandPanel->addChild(mpLand);
    // The old land is gone: no unit may keep standing on it.
    if (mpHero != nullptr) mpHero->setLand(mpLand);
    mAttackPool.forEach([this](Attack* pAttack) { pAttack->setLand(mpLand); });
    mpLand->set(map.kind, map.time, stage);

    StageBuilder::placeCoinsAndItems(LandShape::of(*mpLand), mStagePlan);
    mCoinPool.clear();
    for (const Engine::Vec2& position : mStagePlan.coins) placeCoin(position);
    mItemPool.clear();
    for (const StagePlan::Item& placed : mStagePlan.items) {
        Item* pItem = Item::create();
        if (pItem == nullptr) continue;
        mpCoinPanel->addChild(pItem);
        pItem->set(placed.speedRate);
        pItem->setLand(mpLand);
        pItem->setPosition(placed.x, ITEM_PLACE_Y);
        mItemPool.add(pItem);
    }
}

void Scene::setMonster(int stage) {
    for (Monster* pMonster : mMonsterList) pMonster->removeFromParent();
    mMonsterList.clear();
    StageBuilder::placeMonsters(stage, LandShape::of(*mpLand), mStagePlan);
    for (const StagePlan::Monster& placed : mStagePlan.monsters) addMonster(placed);
}

void Scene::addMonster(const StagePlan::Monster& placed) {
    Monster* pMonster = Monster::create();
    if (pMonster == nullptr) return;
    mpMonsterPanel->addChild(pMonster);
    pMonster->set(placed.pData);
    pMonster->setLand(mpLand);
    pMonster->setPositionX(placed.x);
    pMonster->setMoveSpeedX(placed.moveSpeedX);
    pMonster->fixHeight();
    pMonster->run();
    // It leaves the list when it has played its defeat.
    pMonster->setRemoveCallback([this, pMonster]() {
        mMonsterList.erase(std::remove(mMonsterList.begin(), mMonsterList.end(), pMonster),
                           mMonsterList.end());
    });
    mMonsterList.push_back(pMonster);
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
    mAttackPool.forEach([](Attack* pAttack) { pAttack->setVisible(false); });
    if (mpHero != nullptr) {
        setCamera(Engine::Vec2(mpHero->getPositionX() + CAMERA_OFFSET_FROM_HERO_X, CAMERA_DEFAULT_POS_Y));
    }
    // The new stage's world is drawn where it is, not slid from the old one.
    for (Engine::Node* pPanel :
         {static_cast<Engine::Node*>(mpBgPanel), static_cast<Engine::Node*>(mpLandPanel),
          static_cast<Engine::Node*>(mpHeroPanel), static_cast<Engine::Node*>(mpMonsterPanel),
          static_cast<Engine::Node*>(mpCoinPanel)}) {
        pPanel->placeAnew();
    }
    mIsChangeStage = false;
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
    mpHero->placeAnew();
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
    mAttackPool.forEach(apply);
    mCoinPool.forEach(apply);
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
    mReplay.heroId = data.mHeroId;
    mReplay.frames = mRunFrame;
    data.mReplay = mReplay.encode();
    mResultData = data;
    // A run played again counts nowhere: no record, no coins, no push; it
    // stays still where it ended.
    if (mIsReplay) {
        pauseAction();
        return;
    }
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

}  // namespace App::Scene::Action
