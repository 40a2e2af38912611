/*
 * Checks the action scene's distance and life readouts by driving them with numbers and reading
 * back the widgets they write to. Each test builds a small panel of named widgets, hangs it in the
 * fixture's scene and hands just the panel to the readout. Expected values sit in case tables that
 * run through one readout object, so a later case also shows that nothing sticks from the one
 * before.
 */
#include <gtest/gtest.h>

#include <string>

#include "App/Scene/Action/Distance.h"
#include "App/Scene/Action/Life.h"
#include "Engine/Widget/ImageView.h"
#include "Engine/Widget/Layout.h"
#include "Engine/Widget/LoadingBar.h"
#include "Engine/Widget/Text.h"
#include "Support/EngineFixture.h"

using App::Scene::Action::Distance;
using App::Scene::Action::Life;

namespace {

class DistanceTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        mpPanel = Engine::Layout::create();
        mpText = Engine::Text::create();
        mpText->setName("DistanceNum");
        mpBar = Engine::LoadingBar::create();
        mpBar->setName("DistanceGauge");
        mpPanel->addChild(mpText);
        mpPanel->addChild(mpBar);
        mpScene->addChild(mpPanel);
        // The children are named and attached before this call, so they can already be found from
        // the panel.
        mDistance.setWidget(mpPanel);
    }

    Engine::Layout* mpPanel = nullptr;
    Engine::Text* mpText = nullptr;
    Engine::LoadingBar* mpBar = nullptr;
    Distance mDistance;
};

}  // namespace

TEST_F(DistanceTest, TextShowsWholeMetresOfTheRunAndTheBarTheStage) {
    struct Case {
        float offset;
        float distance;
        const char* text;
        float percent;  // as the bar keeps it (it clamps to 100)
    };
    // Text is the offset plus the distance, cut to whole metres: 3000 + 999.9 gives 3,999. The bar
    // ignores the offset: 999.9 of 1000 is 99.99 percent.
    const Case cases[] = {
        {0.0f, 0.0f, "0m", 0.0f},
        {0.0f, 999.9f, "999m", 99.99f},
        {3000.0f, 999.9f, "3,999m", 99.99f},
        // Past the stage length the text stops at the stage's end.
        {3000.0f, 1234.5f, "4,000m", 100.0f},
    };
    for (const Case& c : cases) {
        mDistance.setOffset(c.offset);
        mDistance.set(c.distance);
        EXPECT_EQ(mpText->getString(), c.text) << c.offset << " + " << c.distance;
        EXPECT_NEAR(mpBar->getPercent(), c.percent, 0.001f) << c.offset << " + " << c.distance;
        // The getter stays uncapped: it returns 1234.5 even while the text stops at 4,000m.
        EXPECT_EQ(mDistance.get(), c.distance);
        EXPECT_EQ(mDistance.getOffset(), c.offset);
    }
}

TEST_F(DistanceTest, AddGoesOnFromTheCurrentDistance) {
    mDistance.set(10.0f);
    mDistance.add(2.5f);
    EXPECT_EQ(mDistance.get(), 12.5f);
    // 12.5 is cut, not rounded up.
    EXPECT_EQ(mpText->getString(), "12m");
}

TEST_F(DistanceTest, NewOffsetRewritesTheTextAtTheSameDistance) {
    mDistance.set(5.0f);
    mDistance.setOffset(1000.0f);
    EXPECT_EQ(mpText->getString(), "1,005m");
}

TEST_F(EngineFixture, LifeShowsOneHeartPerLifePoint) {
    Engine::Layout* panel = Engine::Layout::create();
    Engine::ImageView* hearts[5];
    for (int i = 0; i < 5; ++i) {
        hearts[i] = Engine::ImageView::create();
        hearts[i]->setName("0" + std::to_string(i + 1));
        panel->addChild(hearts[i]);
    }
    mpScene->addChild(panel);
    Life life;
    life.setWidget(panel);

    struct Case {
        float life;
        int shown;
    };
    // A started point counts as a whole heart, so 0.5 shows one; 7 stops at the five hearts there
    // are, and -1 shows none.
    const Case cases[] = {{3.0f, 3}, {0.0f, 0}, {5.0f, 5}, {7.0f, 5}, {0.5f, 1}, {-1.0f, 0}};
    for (const Case& c : cases) {
        life.set(c.life);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(hearts[i]->isVisible(), i < c.shown) << "life " << c.life << ", heart " << i + 1;
        }
    }
}
