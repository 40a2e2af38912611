// The action scene's per-frame step and collision pass on the heaviest stage
// a run reaches: stage 10 and beyond, six monsters on every block, all ten
// placed coins, a pool of attack effects in flight and thrown coins, the hero
// boosting through it all. Reports the time of one step, of one collision
// pass, and the heap allocations per step and per whole frame (target: none
// in steady state, i.e. in frames that neither grow the coin pool after a
// stage change nor destroy a monster, which is not pooled).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "App/Data/HeroList.h"
#include "App/Data/MonsterList.h"
#include "App/Data/Stage.h"
#include "App/Scene/Action/Attack.h"
#include "App/Scene/Action/Block.h"
#include "App/Scene/Action/Coin.h"
#include "App/Scene/Action/Hero.h"
#include "App/Scene/Action/Land.h"
#include "App/Scene/Action/Monster.h"
#include "App/Scene/Action/Scene.h"
#include "Engine/Base/Log.h"
#include "Engine/Platform/FileUtils.h"
#include "Engine/Platform/View.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Storage/UserDefault.h"
#include "Library/Utility/Utility.h"
#include "Support/ActionPackage.h"
#include "Support/StoreFolder.h"

// --- heap allocations, counted while gIsCounting is set ---

namespace {
std::atomic<long> gAllocationCount{0};
std::atomic<bool> gIsCounting{false};

void* allocate(std::size_t size) {
    if (gIsCounting.load(std::memory_order_relaxed)) gAllocationCount.fetch_add(1, std::memory_order_relaxed);
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}
}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (gIsCounting.load(std::memory_order_relaxed)) gAllocationCount.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using App::Scene::Action::Block;
using App::Scene::Action::Coin;
using App::Scene::Action::Monster;

constexpr int HEAVY_STAGE = 10;
constexpr int MONSTERS_PER_BLOCK = 6;
constexpr float FRAME_SECOND = 1.0f / 30.0f;
// Before the stage's 1000 m the same stage is built again, so that the load
// and the hero's speed stay those of stage 10.
constexpr float LAP_END_X = 36000.0f;

// The scene with its step timed and its allocations counted; it also fills
// the stage to the heaviest load the stage building can draw.
class BenchScene : public App::Scene::Action::Scene {
public:
    static BenchScene* createBench() {
        BenchScene* pScene = new BenchScene();
        if (!pScene->init()) {
            delete pScene;
            return nullptr;
        }
        pScene->autorelease();
        return pScene;
    }

    void update(float dt) override {
        const long allocationsBefore = gAllocationCount.load();
        const int killsBefore = getKillNum();
        // The frame around this step may be counted too.
        const bool wasCounting = gIsCounting.load();
        gIsCounting = true;
        const auto start = std::chrono::steady_clock::now();
        App::Scene::Action::Scene::update(dt);
        const auto end = std::chrono::steady_clock::now();
        gIsCounting = wasCounting;
        mLastStepSecond = std::chrono::duration<double>(end - start).count();
        mLastAllocations = gAllocationCount.load() - allocationsBefore;
        mIsLastStepQuiet = getKillNum() == killsBefore;
    }

    // Six monsters on every block but the first, as stage 2 and later may
    // draw, and ten placed coins.
    void fill() {
        const App::Data::Stage* pRow = App::Data::Stage::at(App::Data::Stage::getNum() - 1);
        for (int b = 1; b < mpLand->getBlockNum(); ++b) {
            const Block* pBlock = mpLand->getBlock(b);
            int count = 0;
            for (const Monster* pMonster : mMonsterList) {
                const float x = pMonster->getPositionX();
                if (pMonster->isAlive() && pBlock->getPositionX() <= x &&
                    x <= pBlock->getPositionX() + pBlock->getWidth()) {
                    ++count;
                }
            }
            for (; count < MONSTERS_PER_BLOCK; ++count) {
                const int range = std::max(501, static_cast<int>(pBlock->getWidth() - 800.0f));
                addMonster(
                    Library::Utility::getRandom(1, pRow->mMonsterIdMax),
                    pBlock->getPositionX() + static_cast<float>(Library::Utility::getRandom(500, range)));
            }
        }
        while (getCoinList().size() < 10) {
            placeCoin(Engine::Vec2(static_cast<float>(Library::Utility::getRandom(3000, 30000)), 900.0f));
        }
    }

    // What the stage change's switch does, with the same stage number.
    void restartStage() {
        setStage(mStage);
        mpHero->setLand(mpLand);
        mpHero->setPositionX(0.0f);
        mpHero->fixHeight();
        mpHero->run();
        for (App::Scene::Action::Attack* pAttack : getAttackList()) pAttack->setVisible(false);
        setCamera(Engine::Vec2(mpHero->getPositionX() + 400.0f, 600.0f));
        fill();
    }

    double mLastStepSecond = 0.0;
    long mLastAllocations = 0;
    bool mIsLastStepQuiet = true;

private:
    void addMonster(int id, float x) { Scene::addMonster({App::Data::MonsterList::get(id), x, -100.0f}); }
};

// A running engine over the test package with one action scene at stage 10.
class World {
public:
    World() {
        TestSupport::ActionPackage::write(mFolder.file("res"));
        Engine::Log::setMinimumPriority(Engine::Log::Priority::ERROR);
        Engine::FileUtils::getInstance().setResourceRoot(mFolder.file("res"));
        Engine::FileUtils::getInstance().setWritablePath(mFolder.path());
        Engine::UserDefault::setDirectory(mFolder.path());
        Engine::Director* pDirector = Engine::Director::getInstance();
        pDirector->reset();
        pDirector->setView(Engine::View::createWithFrameSize("bench", Engine::Size(1704, 960)));
        Engine::Scene* pScene = Engine::Scene::create();
        pDirector->runWithScene(pScene);
        Library::Utility::seedForTesting(11);

        mpScene = BenchScene::createBench();
        mpScene->retain();
        pScene->addChild(mpScene);
        mpScene->setHero(App::Data::HeroList::at(0));
        mpScene->start();
        while (mpScene->getStage() < HEAVY_STAGE) {
            mpScene->changeStage();
            for (int i = 0; i < 120; ++i) {
                keepBoosting();
                tick();
            }
            if (mpScene->isEnd() || mpScene->isLeft()) {
                std::fprintf(stderr, "the run ended before stage %d\n", HEAVY_STAGE);
                std::exit(1);
            }
        }
        mpScene->fill();
        // Fill the pools: effects and thrown coins reach the sizes they keep.
        for (int i = 0; i < 600; ++i) step();
    }
    ~World() {
        Engine::Director::getInstance()->reset();
        mpScene->release();
    }

    void tick() { Engine::Director::getInstance()->tick(FRAME_SECOND); }

    void keepBoosting() {
        if (!mpScene->getHero()->isBoost()) mpScene->getHero()->boost();
    }

    // One frame of play: an attack effect every third frame, as a player
    // tapping fast would throw (the boost itself ignores taps, so the effect
    // is thrown directly).
    void step() {
        keepBoosting();
        if (mFrame++ % 3 == 0) mpScene->addAttack(mpScene->getHero()->getPosition());
        if (mpScene->getHero()->getPositionX() > LAP_END_X) mpScene->restartStage();
        // The whole frame, engine included: coins of a kill are thrown by an
        // action, after the scene's step.
        const long before = gAllocationCount.load();
        const size_t coinsBefore = mpScene->getCoinList().size();
        const size_t monstersBefore = mpScene->getMonsterList().size();
        gIsCounting = true;
        tick();
        gIsCounting = false;
        mLastFrameAllocations = gAllocationCount.load() - before;
        // A stage's coins are new ones (the last stage's went with it): the
        // pool grows again until it holds the most coins in flight.
        mIsLastFramePoolGrowing = mpScene->getCoinList().size() > coinsBefore;
        // Monsters are not pooled: one that has died or scrolled away is
        // destroyed, and the engine's node removal allocates.
        mIsLastFrameMonsterGone = mpScene->getMonsterList().size() < monstersBefore;
        if (mpScene->isEnd() || mpScene->isLeft()) {
            std::fprintf(stderr, "the run ended at stage %d\n", mpScene->getStage());
            std::exit(1);
        }
    }

    BenchScene* mpScene = nullptr;
    long mLastFrameAllocations = 0;
    bool mIsLastFramePoolGrowing = false;
    bool mIsLastFrameMonsterGone = false;

private:
    TestSupport::StoreFolder mFolder;
    long mFrame = 0;
};

World& world() {
    static World* pWorld = new World();
    return *pWorld;
}

void BM_ActionStep(benchmark::State& state) {
    World& w = world();
    long allocations = 0;
    long quietAllocations = 0;
    long quietSteps = 0;
    long frameAllocations = 0;
    long quietFrameAllocations = 0;
    long steadyFrameAllocations = 0;
    long steadyFrames = 0;
    double maxStep = 0.0;
    double monsters = 0.0;
    std::vector<double> stepTimes;
    stepTimes.reserve(1 << 22);
    for (auto _ : state) {
        w.step();
        BenchScene* pScene = w.mpScene;
        if (stepTimes.size() < stepTimes.capacity()) stepTimes.push_back(pScene->mLastStepSecond);
        monsters += static_cast<double>(pScene->getMonsterList().size());
        state.SetIterationTime(pScene->mLastStepSecond);
        maxStep = std::max(maxStep, pScene->mLastStepSecond);
        allocations += pScene->mLastAllocations;
        frameAllocations += w.mLastFrameAllocations;
        if (!w.mIsLastFramePoolGrowing && !w.mIsLastFrameMonsterGone) {
            steadyFrameAllocations += w.mLastFrameAllocations;
            ++steadyFrames;
        }
        if (pScene->mIsLastStepQuiet) {
            quietAllocations += pScene->mLastAllocations;
            quietFrameAllocations += w.mLastFrameAllocations;
            ++quietSteps;
        }
    }
    const double steps = static_cast<double>(state.iterations());
    state.counters["allocs_per_step"] = static_cast<double>(allocations) / steps;
    // Steps without a kill; sound effects (landings, coins) still allocate
    // their path in the sound layer.
    state.counters["allocs_per_quiet_step"] =
        quietSteps > 0 ? static_cast<double>(quietAllocations) / static_cast<double>(quietSteps) : 0.0;
    state.counters["allocs_per_frame"] = static_cast<double>(frameAllocations) / steps;
    state.counters["allocs_per_quiet_frame"] =
        quietSteps > 0 ? static_cast<double>(quietFrameAllocations) / static_cast<double>(quietSteps) : 0.0;
    // Frames in which no coin was added to the pool and no monster left: the
    // steady state.
    state.counters["allocs_per_steady_frame"] =
        steadyFrames > 0 ? static_cast<double>(steadyFrameAllocations) / static_cast<double>(steadyFrames)
                         : 0.0;
    state.counters["quiet_steps_pct"] = 100.0 * static_cast<double>(quietSteps) / steps;
    state.counters["max_step_us"] = maxStep * 1e6;
    // The slowest steps are mostly the machine's (other processes); the
    // 99th percentile is what a frame can count on.
    if (!stepTimes.empty()) {
        const size_t p99 = stepTimes.size() * 99 / 100;
        std::nth_element(stepTimes.begin(), stepTimes.begin() + static_cast<long>(p99), stepTimes.end());
        state.counters["p99_step_us"] = stepTimes[p99] * 1e6;
    }
    state.counters["monsters_mean"] = monsters / steps;
    state.counters["coins"] = static_cast<double>(w.mpScene->getCoinList().size());
    state.counters["effects"] = static_cast<double>(w.mpScene->getAttackList().size());
    state.counters["stage"] = w.mpScene->getStage();
}
BENCHMARK(BM_ActionStep)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The collision pass alone, on the same stage with effects in flight.
void BM_CollisionPass(benchmark::State& state) {
    World& w = world();
    for (int i = 0; i < 30; ++i) w.step();
    long allocations = 0;
    for (auto _ : state) {
        const long before = gAllocationCount.load();
        gIsCounting = true;
        w.mpScene->checkCollision();
        gIsCounting = false;
        allocations += gAllocationCount.load() - before;
    }
    state.counters["allocs_per_pass"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["monsters"] = static_cast<double>(w.mpScene->getMonsterList().size());
}
BENCHMARK(BM_CollisionPass)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
