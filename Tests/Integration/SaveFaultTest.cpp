// What a player earns survives a device whose storage is full: the game's
// own package and the real reference server, with every file write of the
// process failing while the test says so.
#include <memory>

#include "App/Data/HeroFlag.h"
#include "App/Data/User.h"
#include "App/Model/User.h"
#include "App/Resource/UserFile.h"
#include "App/Scene/Login/CheckNameUi.h"
#include "App/Scene/Login/InputNameUi.h"
#include "App/Scene/Login/Scene.h"
#include "App/Scene/Result/Scene.h"
#include "App/Scene/Select/Scene.h"
#include "App/Scene/Select/Unit.h"
#include "App/Scene/Title/Scene.h"
#include "Engine/Widget/ListView.h"
#include "Integration/GameServerFixture.h"
#include "Library/Ui/TextField.h"
#include "Support/StorageFull.h"

namespace {

using App::Scene::Main::UI_POPUP_LABEL_SAVE_ERROR;

// Shared steps for the storage tests. Helpers that ask the server settle before they return;
// pressOk runs a single frame, so a test can tell a retry that only saves from one that needs the
// server.
class SaveFaultTest : public IntegrationTest::GameServerFixture {
protected:
    void SetUp() override {
        GameServerFixture::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be asked
        // for here before a server is started.
        if (HasFatalFailure()) return;
        startServer();
        // Every screen from the game's own package.
        Engine::FileUtils::getInstance().setResourceRoot(BRINDLEMOOR_RESOURCES_DIR);
    }

    // The game started again on the same save folder: a new process has
    // neither the loaded store nor a session.
    void restart() {
        // The server process keeps running; just the game's side is rebuilt. The new client has no
        // CA file until it is given one, and the store is purged before the root starts, so that
        // the root reads the file and not the old values in memory. Scene pointers taken before
        // this call must not be used after it.
        Engine::HttpClient::destroyInstance();
        Engine::HttpClient::getInstance()->setCaFile(IntegrationTest::ServerProcess::getCaFile());
        Engine::Director* pDirector = Engine::Director::getInstance();
        pDirector->reset();
        pDirector->setView(Engine::View::createWithFrameSize("test", Engine::Size(1704, 960)));
        App::Scene::Main::Scene::resetInstanceForTesting();
        Engine::UserDefault::purge();
        ASSERT_NE(startRoot(), nullptr);
    }

    App::Scene::Login::Scene* showLogin() {
        root()->showLoading();
        App::Scene::Login::Scene* pLogin = App::Scene::Login::Scene::create();
        root()->changeScene(pLogin, false);
        settle();
        return pLogin;
    }

    // Skips the login screen: the account goes into the running game and into the save file, so
    // the test starts with a player the device already holds. It needs working storage.
    void signUp(const std::string& name) {
        App::Data::User account;
        App::Model::User::signup(name, [&account](App::Data::User* pUser) { account = *pUser; });
        settle();
        ASSERT_FALSE(account.mUuid.empty());
        root()->setGlobalUserData(&account);
        App::Resource::UserFile::setUserData(&account);
    }

    int readServerCoins() {
        // Stays -1 when no answer comes, which no real count of coins can be mistaken for.
        int coins = -1;
        App::Model::User::getCoinNum([&coins](int count) { coins = count; });
        settle();
        return coins;
    }
    void writeServerCoins(int count) {
        App::Model::User::setCoinNum(count, [] {});
        settle();
    }

    // What the save folder holds, read as the next start reads it.
    std::string savedText(const char* key) {
        // Purging drops the values in memory, so what comes back was really written to the file.
        Engine::UserDefault::purge();
        return Engine::UserDefault::getInstance()->getString(key);
    }
    int savedInt(const char* key) {
        Engine::UserDefault::purge();
        // The default of -1 tells a key that was never saved from a saved 0.
        return Engine::UserDefault::getInstance()->getInt(key, -1);
    }

    // The name typed and its OK pressed: the confirmation panel shows.
    void enterName(App::Scene::Login::Scene* pLogin, const char* name) {
        // Setting the text does not end the editing, so the field is told by hand before OK is
        // tapped.
        Library::Ui::TextField* pField = pLogin->getInputNameUi()->getTextField();
        pField->getEditBox()->setText(name);
        pField->editBoxEditingDidEnd(pField->getEditBox());
        tap(pLogin->getInputNameUi()->searchChildByName("BtnOk"));
    }

    bool isStorageWarningShown() const { return isPopupShown(UI_POPUP_LABEL_SAVE_ERROR); }
    // Looks for the button inside the popup's panel, because panels beneath it may have buttons as
    // well. There is one frame and no settle: a caller whose retry goes to the server has to
    // settle itself.
    void pressOk() {
        Engine::Widget* pPopup = find(App::Scene::Main::UI_POPUP_PANEL);
        tap(Library::Ui::Utility::searchChildByName(pPopup, App::Scene::Main::UI_POPUP_BUTTON));
        frame();
    }
    // True when the last scene in the root's list is a T or derives from it; an empty list gives
    // false.
    template <typename T>
    bool isOnTop() const {
        return !root()->getSceneList().empty() && dynamic_cast<T*>(root()->getSceneList().back()) != nullptr;
    }
};

TEST_F(SaveFaultTest, SignupOnAFullDeviceMakesNoAccountUntilTheDeviceCanSave) {
    App::Scene::Login::Scene* pLogin = showLogin();
    ASSERT_NE(pLogin->getInputNameUi(), nullptr);
    enterName(pLogin, "あおい");

    TestSupport::StorageFull full;
    // Without a fault in force the rest would run on a working device and test nothing, hence the
    // fatal check.
    ASSERT_TRUE(full.isActive());
    tap(pLogin->getCheckNameUi()->searchChildByName("BtnOk"));
    settle();
    EXPECT_TRUE(isStorageWarningShown());
    EXPECT_FALSE(isSpinnerShown());
    // Either form means no account: no user data at all, or user data without a uuid.
    EXPECT_TRUE(root()->getGlobalUserData() == nullptr || root()->getGlobalUserData()->mUuid.empty());
    pressOk();
    settle();
    EXPECT_TRUE(isStorageWarningShown()) << "still full: asked again";

    // From here on writes work again. The settle after OK is needed because this retry still has
    // to make the account on the server.
    full.end();
    pressOk();
    settle();
    // The name was still free: no account was made while the device was full.
    EXPECT_FALSE(isStorageWarningShown());
    EXPECT_TRUE(isOnTop<App::Scene::Title::Scene>());
    EXPECT_EQ(root()->getGlobalUserData()->mUserName, "あおい");
    // Read back from the file, so memory and device must agree on the account.
    EXPECT_EQ(savedText(App::Resource::USER_FILE_KEY_UUID), root()->getGlobalUserData()->mUuid);
    EXPECT_EQ(savedText(App::Resource::USER_FILE_KEY_PENDING_SIGNUP), "");
}

// The device fills while the server makes the account: the game keeps it
// in memory and goes on once it is saved.
TEST_F(SaveFaultTest, SignupOnAFullDeviceGoesOnOnlyOnceTheAccountIsSavedAndSurvivesARestart) {
    App::Scene::Login::Scene* pLogin = showLogin();
    ASSERT_NE(pLogin->getInputNameUi(), nullptr);
    enterName(pLogin, "みどり");

    // The order matters: the signup leaves while the device can still save, and the fault begins
    // before settle handles the answer. The other way round this would be the test above.
    tap(pLogin->getCheckNameUi()->searchChildByName("BtnOk"));
    // The request is on its way; its answer is read in the next frames.
    TestSupport::StorageFull full;
    ASSERT_TRUE(full.isActive());
    settle();
    EXPECT_TRUE(isStorageWarningShown());
    EXPECT_FALSE(isSpinnerShown());
    EXPECT_FALSE(isOnTop<App::Scene::Title::Scene>());
    // The account exists on the server; the game keeps it while it waits.
    const App::Data::User account = *root()->getGlobalUserData();
    // The length of a uuid as text: 32 hexadecimal digits and 4 hyphens.
    EXPECT_EQ(account.mUuid.size(), 36u);

    // No settle here or after the next OK: the account is already made, so trying again is just
    // another write, done within the frame. The same uuid afterwards shows that no second account
    // was asked for.
    pressOk();
    EXPECT_TRUE(isStorageWarningShown()) << "still full: asked again";
    EXPECT_FALSE(isOnTop<App::Scene::Title::Scene>());
    EXPECT_EQ(root()->getGlobalUserData()->mUuid, account.mUuid);

    full.end();
    pressOk();
    EXPECT_FALSE(isStorageWarningShown());
    EXPECT_TRUE(isOnTop<App::Scene::Title::Scene>());

    // The save file alone has to bring the player back now. The login screen then shows no name
    // field and goes on to the title by itself.
    restart();
    EXPECT_EQ(root()->getGlobalUserData()->mUuid, account.mUuid);
    pLogin = showLogin();
    EXPECT_EQ(pLogin->getInputNameUi(), nullptr) << "no name asked again";
    EXPECT_TRUE(isOnTop<App::Scene::Title::Scene>());
    EXPECT_EQ(root()->getGlobalUserData()->mUserName, "みどり");
    EXPECT_EQ(root()->getGlobalUserData()->mGamerNumber, account.mGamerNumber);
}

TEST_F(SaveFaultTest, APurchaseOnAFullDeviceOpensTheHeroOnlyOnceHeIsSaved) {
    signUp("かい");
    writeServerCoins(150);
    App::Scene::Select::Scene* pSelect = App::Scene::Select::Scene::create();
    root()->changeScene(pSelect, false);
    settle();
    auto* pList = dynamic_cast<Engine::ListView*>(find("ListView"));
    ASSERT_NE(pList, nullptr);
    Engine::Widget* pItem = Library::Ui::Utility::searchChildByName(pList, "Yuusya2");
    ASSERT_NE(pItem, nullptr);
    // The tile has to be selected before a tap on it offers the purchase, so the list is scrolled
    // until the item's middle lies at the middle of the view.
    pList->jumpToItem(pList->getIndex(pItem), Engine::Vec2(0.5f, 0.5f), Engine::Vec2(0.5f, 0.5f));
    frame();
    Engine::Node* pAnimation = pItem->getChildByName("Animation");
    auto* pTile = dynamic_cast<App::Scene::Select::Unit*>(pAnimation->getChildren().front());
    ASSERT_EQ(pSelect->getSelectedUnit(), pTile);
    tap(pAnimation);
    Engine::Widget* pBuy = find("BuyCheck");
    ASSERT_TRUE(pBuy != nullptr && pBuy->isVisible());

    // Begins after the purchase is offered and before it is confirmed, so the failing write is the
    // one that stores the hero.
    TestSupport::StorageFull full;
    ASSERT_TRUE(full.isActive());
    tap(Library::Ui::Utility::searchChildByName(pBuy, "BtnYes"));
    settle();
    EXPECT_TRUE(isStorageWarningShown());
    EXPECT_FALSE(pTile->isOpened()) << "not before the device holds him";
    // Bit 0 is the rightmost digit, so the first hero and the new one are set. Memory already has
    // him while the tile stays closed; the tile follows the save.
    EXPECT_EQ(root()->getGlobalHeroFlagData()->to_string(), "0000000011");

    full.end();
    pressOk();
    EXPECT_FALSE(isStorageWarningShown());
    EXPECT_TRUE(pTile->isOpened());
    // 150 coins less one price of 100. A retry that paid again would not leave 50.
    EXPECT_EQ(readServerCoins(), 50);
    EXPECT_EQ(savedText(App::Resource::USER_FILE_KEY_HERO_FLAG), "0000000011");
}

// Chooses on which side of the run's hand-over the storage fails.
struct PayoutCase {
    const char* label;
    // Full before the run is saved, or only once its payout is on its way
    // (the clearing of the unpaid coins fails).
    bool isFullBeforeTheRun;
};

void PrintTo(const PayoutCase& c, std::ostream* os) { *os << c.label; }

// Adds the parameter to the fixture above, so its helpers serve both cases.
class SaveFaultPayoutTest : public SaveFaultTest, public ::testing::WithParamInterface<PayoutCase> {};

TEST_P(SaveFaultPayoutTest, TheRunsCoinsArePaidOnceAndTheSaveFileAgreesWithTheServer) {
    signUp("りく");
    writeServerCoins(120);
    App::Scene::Result::Data run;
    run.mHeroId = 1;
    run.mScore = 300;
    run.mDistance = 250;
    run.mCoinNum = 15;

    App::Scene::Result::Scene* pResult = App::Scene::Result::Scene::create();
    root()->changeScene(pResult, false);
    // Held by pointer because the fault begins at its construction, which has to fall before set
    // in one case and after it in the other.
    std::unique_ptr<TestSupport::StorageFull> full;
    if (GetParam().isFullBeforeTheRun) full = std::make_unique<TestSupport::StorageFull>();
    pResult->set(&run);
    // In the second case set has already saved the run and sent its payout. The answer is handled
    // in settle, so what fails is the write that follows it.
    if (!full) full = std::make_unique<TestSupport::StorageFull>();
    ASSERT_TRUE(full->isActive());
    settle();
    EXPECT_TRUE(isStorageWarningShown());
    EXPECT_FALSE(isSpinnerShown());

    full->end();
    pressOk();
    settle();
    EXPECT_FALSE(isStorageWarningShown());
    EXPECT_FALSE(isSpinnerShown());
    // 120 coins plus the run's 15. A lost payout would leave 120 and a double one 150.
    EXPECT_EQ(readServerCoins(), 135);
    EXPECT_EQ(savedInt(App::Resource::USER_FILE_KEY_UNPAID_COIN), 0) << "nothing left to pay twice";
    // The record counts the coins of runs, not the player's balance: 15 from this one run, added
    // once in spite of the retry.
    EXPECT_NE(savedText(App::Resource::USER_FILE_KEY_RECORD).find("\"coin_total\":15"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveFaultPayoutTest,
                         ::testing::Values(PayoutCase{"FullBeforeTheRun", true},
                                           PayoutCase{"FullWhileItIsPaid", false}),
                         [](const ::testing::TestParamInfo<PayoutCase>& tested) {
                             // The label becomes part of the test's name, so labels have to be
                             // unique and made of letters and digits.
                             return tested.param.label;
                         });

}  // namespace
