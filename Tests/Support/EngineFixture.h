#pragma once

#include <gtest/gtest.h>

#include "Engine/Base/AutoreleasePool.h"
#include "Engine/Platform/View.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Scene.h"

// A running scene on a fresh director, torn down after each test.
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Director* director = Engine::Director::getInstance();
        director->reset();
        director->setView(Engine::View::createWithFrameSize("test", Engine::Size(1704, 960)));
        mpScene = Engine::Scene::create();
        director->runWithScene(mpScene);
    }
    void TearDown() override { Engine::Director::getInstance()->reset(); }

    // Runs frames of 1/30 s for the given number of seconds.
    void advance(float seconds) {
        int frames = static_cast<int>(seconds * 30.0f + 0.5f);
        for (int i = 0; i < frames; ++i) Engine::Director::getInstance()->tick(1.0f / 30.0f);
    }
    void frame() { Engine::Director::getInstance()->tick(1.0f / 30.0f); }

    Engine::Scene* mpScene = nullptr;
};
