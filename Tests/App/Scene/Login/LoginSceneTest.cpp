/*
 * Plays the login screen by taps and typed text against a test server and checks the panels,
 * popups, requests and stored id that follow. The user data set before the screen is created picks
 * the path. Without an id the banned words are fetched, then the name is entered, confirmed and
 * signed up; with an id only the login request goes out. Both paths end at the title screen. A
 * test sends its input and then calls settle() before it looks at what an answer changed, and
 * server routes are replaced before the request they answer.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "App/Resource/UserFile.h"
#include "App/Scene/Login/CheckNameUi.h"
#include "App/Scene/Login/InputNameUi.h"
#include "App/Scene/Login/Scene.h"
#include "App/Scene/MenuSceneFixture.h"
#include "App/Scene/Title/Scene.h"
#include "AssetGen/Layouts/LayoutBuilder.h"
#include "Engine/Storage/UserDefault.h"
#include "Library/Ui/TextField.h"

namespace {

using App::Scene::Login::Scene;

using Node = AssetGen::LayoutBuilder::Node;

// "BtnOk" is also the name of a button in the confirmation panel and in the popup, so a search for
// it has to start inside the panel that is meant.
std::string inputLayout() {
    return AssetGen::LayoutBuilder(Node::node("First")
                                       .add(Node::textField("TextField").position(852, 600).size(400, 80))
                                       .add(Node("Button", "BtnOk").position(852, 300).size(200, 80)))
        .toJson();
}

// "Name" starts as "-", so a test that reads the typed name there knows that the screen wrote it.
std::string checkLayout() {
    return AssetGen::LayoutBuilder(Node::node("NameCheck")
                                       .add(Node("Text", "Name").position(852, 600).string("-"))
                                       .add(Node("Button", "BtnOk").position(652, 300).size(200, 80))
                                       .add(Node("Button", "BtnCancel").position(1052, 300).size(200, 80)))
        .toJson();
}

class LoginSceneTest : public TestSupport::MenuSceneFixture {
protected:
    void SetUp() override {
        MenuSceneFixture::SetUp();
        writeResource("Ui/Layer/First.csb", inputLayout());
        writeResource("Ui/Layer/NameCheck.csb", checkLayout());
    }

    // The root scene under the loading overlay, as the logo leaves it, with
    // a new login screen.
    Scene* startLogin(const std::string& uuid = "") {
        if (startRoot() == nullptr) return nullptr;
        // The id has to be in the root's user data before the login screen is created below. An
        // empty uuid leaves the data alone, which makes a new player.
        if (!uuid.empty()) {
            App::Data::User user;
            user.mUuid = uuid;
            root()->setGlobalUserData(&user);
        }
        root()->showLoading();
        Scene* pScene = Scene::create();
        root()->changeScene(pScene, false);
        // Drops the sounds recorded so far, so sceneEffects() counts from the login screen on.
        mpAudio->clear();
        return pScene;
    }

    // Looks at the top of the stack only. The empty check comes first because back() on an empty
    // list is undefined.
    bool isTitleShown() const {
        return !root()->getSceneList().empty() &&
               dynamic_cast<App::Scene::Title::Scene*>(root()->getSceneList().back()) != nullptr;
    }
    // Goes down from the popup step by step, since a search for "BtnOk" from the root could find a
    // panel's button instead.
    Engine::Node* popupOk() const {
        return find("ErrorPopUp")->getChildByName("Back")->getChildByName("BtnOk");
    }
    // The typed name, as the player's entry ends.
    void type(Scene* pScene, const std::string& text) {
        // Needs the name panel, which is null until the banned words are in. The end of the edit
        // is reported by hand, as no keyboard does it here.
        Library::Ui::TextField* pField = pScene->getInputNameUi()->getTextField();
        pField->getEditBox()->setText(text);
        pField->editBoxEditingDidEnd(pField->getEditBox());
    }
    void tapIn(Library::Ui::Ui* pUi, const char* name) { tap(pUi->searchChildByName(name)); }
    // A new player's login screen once the name is entered and confirmed and
    // the answers are in; null when the screen did not come up.
    Scene* confirmName(const std::string& name) {
        // The first settle() brings the banned words and with them the name panel, the second the
        // signup answer. The returned pointer is of use only while the login screen stays; its
        // callers all have the signup refused.
        Scene* pLogin = startLogin();
        if (pLogin == nullptr) return nullptr;
        settle();
        if (pLogin->getInputNameUi() == nullptr) return nullptr;
        type(pLogin, name);
        tapIn(pLogin->getInputNameUi(), "BtnOk");
        tapIn(pLogin->getCheckNameUi(), "BtnOk");
        settle();
        return pLogin;
    }
    int sceneEffects() const { return mpAudio->countStarts(SE_SCENE); }
};

TEST_F(LoginSceneTest, NewPlayerRegistersAfterConfirmingAndTheIdIsSaved) {
    Scene* pLogin = startLogin();
    ASSERT_NE(pLogin, nullptr);
    EXPECT_TRUE(isShown(find("Spinner")));  // the banned words are fetched
    settle();
    ASSERT_NE(pLogin->getInputNameUi(), nullptr);
    EXPECT_TRUE(isShown(pLogin->getInputNameUi()));
    EXPECT_FALSE(isShown(pLogin->getCheckNameUi()));
    Library::Ui::TextField* pField = pLogin->getInputNameUi()->getTextField();
    EXPECT_EQ(pField->getInputMode(), Library::Ui::TextField::INPUT_MODE_SINGLE_LINE);
    EXPECT_EQ(pField->getEditBox()->getMaxLength(), 8);

    // An empty entry does nothing.
    tapIn(pLogin->getInputNameUi(), "BtnOk");
    EXPECT_TRUE(isShown(pLogin->getInputNameUi()));
    EXPECT_EQ(sceneEffects(), 0);

    // Cancel goes back with the typed text kept.
    type(pLogin, "ゆうしゃ");
    tapIn(pLogin->getInputNameUi(), "BtnOk");
    EXPECT_FALSE(isShown(pLogin->getInputNameUi()));
    EXPECT_TRUE(isShown(pLogin->getCheckNameUi()));
    EXPECT_EQ(textOf("Name"), "ゆうしゃ");
    tapIn(pLogin->getCheckNameUi(), "BtnCancel");
    EXPECT_TRUE(isShown(pLogin->getInputNameUi()));
    EXPECT_EQ(pField->getString(), "ゆうしゃ");
    // Two effects for two panel changes, to the confirmation and back; the empty entry added none.
    EXPECT_EQ(sceneEffects(), 2);

    // Nothing is typed again: the kept text alone must carry the player through to the signup.
    tapIn(pLogin->getInputNameUi(), "BtnOk");
    tapIn(pLogin->getCheckNameUi(), "BtnOk");
    settle();
    EXPECT_TRUE(isTitleShown());
    EXPECT_EQ(root()->getGlobalUserData()->mUuid, "uuid-7");
    // The name typed was another one, so "hero" can only come from the server's answer.
    EXPECT_EQ(root()->getGlobalUserData()->mUserName, "hero");
    // Drops the instance in memory, so the id below has to come from storage.
    Engine::UserDefault::purge();
    EXPECT_EQ(Engine::UserDefault::getInstance()->getString(App::Resource::USER_FILE_KEY_UUID), "uuid-7");
    EXPECT_EQ(mServer.count("api/gamers/signup/"), 1);
}

TEST_F(LoginSceneTest, BannedNameIsRefusedWithoutARequest) {
    // "bad" stands inside the name.
    Scene* pLogin = confirmName("abadc");
    ASSERT_NE(pLogin, nullptr);
    // The warning label, not the error label, and no signup request: the name is checked against
    // the words fetched earlier.
    EXPECT_TRUE(isShown(find("LabelWarning")));
    EXPECT_FALSE(isShown(find("LabelError")));
    EXPECT_EQ(mServer.count("api/gamers/signup/"), 0);
    tap(popupOk());
    EXPECT_FALSE(isShown(find("ErrorPopUp")));
    EXPECT_TRUE(isShown(pLogin->getCheckNameUi()));
    EXPECT_FALSE(isTitleShown());
}

// The result code 0 reports success, but uuid is a number and the other two fields are strings.
// The code alone must not count as a signup.
TEST_F(LoginSceneTest, AnAnswerWithoutAUsableAccountIsAFailedSignupAndStoresNothing) {
    mServer.setRoute("api/gamers/signup/", [](const std::string&) {
        return R"({"result":0,"value":"lots","uuid":12,"gamer_number":"x"})";
    });
    Scene* pLogin = confirmName("hana");
    ASSERT_NE(pLogin, nullptr);
    EXPECT_TRUE(isShown(find("LabelError")));
    EXPECT_FALSE(isTitleShown());
    // Neither the user data nor the storage may keep a part of the bad answer, or the next start
    // would take the player for a registered one.
    EXPECT_EQ(root()->getGlobalUserData()->mUuid, "");
    Engine::UserDefault::purge();
    EXPECT_FALSE(Engine::UserDefault::getInstance()->hasKey(App::Resource::USER_FILE_KEY_UUID));
    tap(popupOk());
    EXPECT_TRUE(isShown(pLogin->getCheckNameUi())) << "the player may try again";
}

TEST_F(LoginSceneTest, TakenNameShowsThePopupAndLeavesTheConfirmationPanel) {
    // Result -100 leads to the overlap label instead of the general error.
    mServer.setRoute("api/gamers/signup/", [](const std::string&) { return R"({"result":-100})"; });
    Scene* pLogin = confirmName("taken");
    ASSERT_NE(pLogin, nullptr);
    EXPECT_TRUE(isShown(find("LabelOverlap")));
    tap(popupOk());
    EXPECT_FALSE(isShown(find("ErrorPopUp")));
    EXPECT_FALSE(isShown(find("Spinner")));
    EXPECT_TRUE(isShown(pLogin->getCheckNameUi()));
    // A refused name leaves the player without an id, in memory as in storage.
    EXPECT_TRUE(root()->getGlobalUserData()->mUuid.empty());
    Engine::UserDefault::purge();
    EXPECT_FALSE(Engine::UserDefault::getInstance()->hasKey(App::Resource::USER_FILE_KEY_UUID));
}

TEST_F(LoginSceneTest, FailedBannedWordFetchIsAskedAgainByTheErrorPopupsOk) {
    std::atomic<int> failures{2};
    mServer.setRoute("api/utils/getngword/", [&failures](const std::string&) -> std::string {
        // The old value is tested, then lowered: the calls see 2, 1 and 0, so two fail and the
        // third gets the words.
        if (failures-- > 0) return "";  // a server error
        return R"({"result":0,"words":["bad"]})";
    });
    Scene* pLogin = startLogin();
    ASSERT_NE(pLogin, nullptr);
    // Each round waits for one failure and sends the next request with the popup's OK. The name
    // panel must not exist before the words do.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        settle();
        ASSERT_TRUE(isShown(find("LabelError"))) << attempt;
        EXPECT_EQ(pLogin->getInputNameUi(), nullptr);
        tap(popupOk());
    }
    settle();
    EXPECT_FALSE(isShown(find("ErrorPopUp")));
    EXPECT_FALSE(isShown(find("Spinner")));
    ASSERT_NE(pLogin->getInputNameUi(), nullptr);
    EXPECT_TRUE(isShown(pLogin->getInputNameUi()));
    // Two failed requests and the one that worked.
    EXPECT_EQ(mServer.count("api/utils/getngword/"), 3);
}

TEST_F(LoginSceneTest, StoredAccountLogsInWithoutPanelsOrSound) {
    Scene* pLogin = startLogin("uuid-7");
    ASSERT_NE(pLogin, nullptr);
    settle();
    EXPECT_TRUE(isTitleShown());
    EXPECT_FALSE(isShown(find("Spinner")));
    // The name panel's layout was never put on the stage, and no banned words were asked for.
    EXPECT_EQ(find("First"), nullptr);
    EXPECT_EQ(mServer.count("api/utils/getngword/"), 0);
    EXPECT_EQ(mServer.count("api/gamers/login/"), 1);
    EXPECT_EQ(sceneEffects(), 0);
    // startLogin() set only the id, so the name comes from the login answer.
    EXPECT_EQ(root()->getGlobalUserData()->mUserName, "hero");
}

TEST_F(LoginSceneTest, FailedLoginOfAStoredAccountIsAskedAgainByTheErrorPopupsOk) {
    std::atomic<bool> isDown{true};
    mServer.setRoute("api/gamers/login/", [&isDown](const std::string&) -> std::string {
        if (isDown) return "";
        return R"({"result":0,"gamer_number":7,"username":"hero","uuid":"uuid-7"})";
    });
    Scene* pLogin = startLogin("uuid-7");
    ASSERT_NE(pLogin, nullptr);
    settle();
    ASSERT_TRUE(isShown(find("LabelError")));
    EXPECT_FALSE(isTitleShown());
    // The server has to be up before the tap, because OK sends the request again at once.
    isDown = false;
    tap(popupOk());
    // The overlay is back while the second request is under way, before settle() lets the answer
    // in.
    EXPECT_TRUE(isShown(find("Spinner")));
    settle();
    EXPECT_TRUE(isTitleShown());
    EXPECT_FALSE(isShown(find("ErrorPopUp")));
    EXPECT_FALSE(isShown(find("Spinner")));
    EXPECT_EQ(mServer.count("api/gamers/login/"), 2);
}

}  // namespace
