/*
 * Drives the boost gauge on a small layout written to a temporary directory and loaded through the
 * engine. Kills are fed in with add(), time with update(), and the results are read from the bar,
 * the button and the layout's timeline. The tests follow the cycle of filling, firing, running
 * down and filling again, and the count set at a revival.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "App/Scene/Action/Boost.h"
#include "AssetGen/Layouts/LayoutBuilder.h"
#include "Engine/Layout/Timeline.h"
#include "Engine/Platform/FileUtils.h"
#include "Engine/Widget/LoadingBar.h"
#include "Library/Ui/Ui.h"
#include "Library/Ui/Utility.h"
#include "Support/EngineFixture.h"
#include "Support/FileUtilsGuard.h"

using App::Scene::Action::Boost;

namespace {

// The footer panel two levels under the layout's content, as in the run's
// layout, so that the gauge finds the animation around it.
std::string mainLayout() {
    using Node = AssetGen::LayoutBuilder::Node;
    AssetGen::LayoutBuilder doc(Node::node("Main").add(Node::panel("Scene").size(1704, 960).add(
        Node::panel("PanelFooter")
            .size(1704, 200)
            .add(Node("LoadingBar", "BoostGauge").size(400, 40).position(300, 100))
            .add(Node("Button", "Boost").size(200, 100).position(1500, 100))
            .add(Node::widget("BoostAnimation").size(200, 100).position(1500, 100)))));
    // The only animated node is BoostAnimation, so whether the layout's timeline plays tells
    // whether the boost animation runs.
    doc.getTimeline()
        .duration(60)
        .key("Scene/PanelFooter/BoostAnimation", "scale", 0, 1)
        .key("Scene/PanelFooter/BoostAnimation", "scale", 60, 1.2);
    return doc.toJson();
}

// Holds the loaded layout and a Boost bound to its footer panel. The fixture is built anew for
// each test, so no count or running boost carries over.
class BoostTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The process id keeps test processes running at the same time out of each other's
        // directory.
        mRoot = std::filesystem::temp_directory_path() / ("boost-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(mRoot / "Ui");
        // The temporary stream closes at the end of this statement, so the layout is completely
        // written before it is loaded below.
        std::ofstream(mRoot / "Ui" / "Main.csb") << mainLayout();
        mFiles.emplace();
        Engine::FileUtils::getInstance().setResourceRoot(mRoot.string());

        mpUi = Library::Ui::Ui::create("Ui/Main.csb");
        mpScene->addChild(mpUi);
        Engine::Widget* panel = mpUi->searchChildByName("PanelFooter");
        // The cast gives null for a missing node as well as for one of another type; the assertion
        // below catches both.
        mpBar = dynamic_cast<Engine::LoadingBar*>(mpUi->searchChildByName("BoostGauge"));
        mpButton = mpUi->searchChildByName("Boost");
        mpAnimation = mpUi->searchChildByName("BoostAnimation");
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(mpBar, nullptr);
        mBoost.setWidget(panel);
    }
    // The directory goes last, after the scene and the file guard that worked with it.
    void TearDown() override {
        EngineFixture::TearDown();
        mFiles.reset();
        std::filesystem::remove_all(mRoot);
    }
    // Books the kills first and then runs a single frame, because the bar and the button are
    // checked as update() leaves them.
    void kill(int times) {
        for (int i = 0; i < times; ++i) mBoost.add();
        mBoost.update(1.0f / 30.0f);
    }
    bool isAnimationPlaying() const { return mpUi->getTimeline()->isPlaying(); }

    std::filesystem::path mRoot;
    std::optional<TestSupport::FileUtilsGuard> mFiles;
    Library::Ui::Ui* mpUi = nullptr;
    Engine::LoadingBar* mpBar = nullptr;
    Engine::Widget* mpButton = nullptr;
    Engine::Widget* mpAnimation = nullptr;
    Boost mBoost;
};

}  // namespace

TEST_F(BoostTest, StartsEmptyWithTheButtonOff) {
    EXPECT_EQ(mpBar->getPercent(), 0.0f);
    EXPECT_FALSE(mpButton->isEnabled());
    EXPECT_FALSE(mpAnimation->isVisible());
    EXPECT_FALSE(mBoost.isBoost());
}

// Each kill is worth 100 / 20 = 5 percent, so 19 kills show 95. The twenty-first must leave both
// the count and the bar at their limits.
TEST_F(BoostTest, TwentyKillsFillTheGaugeAndLightTheButton) {
    kill(19);
    EXPECT_FLOAT_EQ(mpBar->getPercent(), 95.0f);
    EXPECT_FALSE(mpButton->isEnabled());
    EXPECT_FALSE(isAnimationPlaying());

    kill(1);
    EXPECT_EQ(mpBar->getPercent(), 100.0f);
    EXPECT_TRUE(mpButton->isEnabled());
    EXPECT_TRUE(mpAnimation->isVisible());
    EXPECT_TRUE(isAnimationPlaying());
    EXPECT_TRUE(mpUi->getTimeline()->isLooping());

    kill(1);
    EXPECT_EQ(mBoost.getCount(), 20);
    EXPECT_EQ(mpBar->getPercent(), 100.0f);
}

TEST_F(BoostTest, FiringRunsTheBarDownOverTenSecondsAndIgnoresKills) {
    kill(20);
    mBoost.boost();
    EXPECT_TRUE(mBoost.isBoost());
    EXPECT_EQ(mBoost.getCount(), 0);
    EXPECT_FALSE(mpAnimation->isVisible());
    EXPECT_FALSE(isAnimationPlaying()) << "only the animation's timeline stops";
    EXPECT_FALSE(mpUi->isPaused());

    // A step of no time redraws the bar: it is full although the count is already 0, because
    // during a boost it shows the time left.
    mBoost.update(0.0f);
    EXPECT_EQ(mpBar->getPercent(), 100.0f);
    EXPECT_FALSE(mpButton->isEnabled());

    struct Case {
        float seconds;  // further seconds run
        float percent;
    };
    // The steps add up: after 2.5 s 75 percent is left, after 7.5 s 25, and after 10 s nothing,
    // which also ends the boost.
    const Case cases[] = {{2.5f, 75.0f}, {5.0f, 25.0f}, {2.5f, 0.0f}};
    for (const Case& c : cases) {
        for (int i = 0; i < 5; ++i) mBoost.add();  // ignored while boosting
        mBoost.update(c.seconds);
        EXPECT_NEAR(mpBar->getPercent(), c.percent, 0.01f);
        EXPECT_FALSE(mpButton->isEnabled());
    }
    EXPECT_FALSE(mBoost.isBoost());
    EXPECT_EQ(mBoost.getCount(), 0);

    // Had any of the 15 kills added during the boost been kept, the button would light before the
    // twentieth new one.
    kill(19);
    EXPECT_FALSE(mpButton->isEnabled());
    kill(1);
    EXPECT_TRUE(mpButton->isEnabled());
    EXPECT_TRUE(isAnimationPlaying());
}

TEST_F(BoostTest, RevivalCountIsCappedAndNotShownUntilTheNextUpdate) {
    mBoost.set(25);
    EXPECT_EQ(mBoost.getCount(), 20);
    EXPECT_EQ(mpBar->getPercent(), 0.0f);
    mBoost.updateUi();
    EXPECT_EQ(mpBar->getPercent(), 100.0f);
    EXPECT_TRUE(mpButton->isEnabled());
}
