// The ranking screen of the game's own package against the real server: the
// tab of the ranking shown looks chosen and the others do not, whichever way
// the player went through them.
#include <string>
#include <vector>

#include "App/Data/User.h"
#include "App/Model/User.h"
#include "App/Scene/Main/Scene.h"
#include "App/Scene/Ranking/Scene.h"
#include "Engine/Platform/FileUtils.h"
#include "Engine/Render/Texture.h"
#include "Engine/Widget/Button.h"
#include "Integration/GameServerFixture.h"

namespace {

class RankingTabsTest : public IntegrationTest::GameServerFixture {
protected:
    void SetUp() override {
        GameServerFixture::SetUp();
        if (HasFatalFailure()) return;
        startServer();
        Engine::FileUtils::getInstance().setResourceRoot(BRINDLEMOOR_RESOURCES_DIR);
    }

    Engine::Button* tab(const char* name) const { return dynamic_cast<Engine::Button*>(find(name)); }
    // The picture a tab shows now.
    std::string lookOf(const char* name) const {
        const Engine::Texture* texture = tab(name)->getShownTexture();
        return texture != nullptr ? texture->getPath() : "";
    }
};

TEST_F(RankingTabsTest, OnlyTheTabOfTheRankingShownLooksChosen) {
    ASSERT_NE(root(), nullptr);
    App::Data::User account;
    App::Model::User::signup("たぶ", [&account](App::Data::User* pUser) { account = *pUser; });
    settle();
    ASSERT_FALSE(account.mUuid.empty());
    root()->setGlobalUserData(&account);
    App::Scene::Ranking::Scene* pRanking = App::Scene::Ranking::Scene::create();
    root()->changeScene(pRanking, false);
    settle();
    const char* tabs[] = {"TabScore", "TabDistance", "TabKills"};
    for (const char* name : tabs) ASSERT_NE(tab(name), nullptr) << name;
    const std::string chosen = lookOf("TabScore");
    const std::string unchosen = lookOf("TabDistance");
    ASSERT_NE(chosen, unchosen);

    // Each step taps a tab (-1: none, the screen as it opened).
    const int steps[] = {-1, 1, 2, 0, 2, 1, 0};
    for (int step : steps) {
        if (step >= 0) {
            tap(tab(tabs[step]));
            settle();
        }
        ASSERT_FALSE(isSpinnerShown());
        ASSERT_FALSE(isPopupShown(App::Scene::Main::UI_POPUP_LABEL_CONNECT_ERROR));
        const int shown = step >= 0 ? step : 0;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(lookOf(tabs[i]), i == shown ? chosen : unchosen)
                << tabs[i] << " with the ranking of " << tabs[shown] << " shown";
        }
    }
}

}  // namespace
