/*
 * Ties the game's root scene, its HTTP client and a test server into one fixture. SetUp prepares
 * certificates and a new client before the screen starts; a test then starts a server or gives an
 * address, makes requests and calls settle() to drive frames until their callbacks are done. The
 * popup and spinner checks read the widgets as the last frame left them.
 */
#include "Integration/GameServerFixture.h"

#include "App/Model/Base.h"
#include "Engine/Network/HttpClient.h"

namespace IntegrationTest {

void GameServerFixture::SetUp() {
    RootSceneFixture::SetUp();
    std::string error;
    ASSERT_TRUE(ServerProcess::makeCertificates(error)) << error;
    // A fresh client: no cookie of another test, the jar in this test's folder.
    Engine::HttpClient::destroyInstance();
    // The setting belongs to the client instance, so it is made again after each
    // destroyInstance().
    Engine::HttpClient::getInstance()->setCaFile(ServerProcess::getCaFile());
    Engine::HttpClient::getInstance()->setTimeout(10.0);
    ASSERT_NE(startWithScreen(), nullptr);
}

void GameServerFixture::TearDown() {
    // The client goes before the server, so that no kept-alive connection holds up the stop.
    Engine::HttpClient::destroyInstance();
    mServer.stop();
    App::Model::Base::setServerAddress("");
    RootSceneFixture::TearDown();
}

void GameServerFixture::startServer(const std::vector<std::string>& options) {
    std::string error;
    ASSERT_TRUE(mServer.start(mFolder.path(), options, error)) << error;
    pointAt(mServer.getUrl());
}

void GameServerFixture::pointAt(const std::string& address) { App::Model::Base::setServerAddress(address); }

void GameServerFixture::settle() {
    Engine::HttpClient* client = Engine::HttpClient::getInstance();
    // A chain that never ends (a re-login without limit) fails instead of hanging.
    for (int round = 0; client->getPendingCount() > 0; ++round) {
        if (round == 200) {
            ADD_FAILURE() << "requests still going after 200 answers";
            return;
        }
        // A wait without success counts as a timeout just when requests are still pending and no
        // answer is ready to be handled.
        if (!client->waitForAnswer(15.0) && client->getPendingCount() > 0 && !client->isAnswerReady()) {
            ADD_FAILURE() << "no answer within 15 s";
            return;
        }
        frame();
    }
    frame();
}

bool GameServerFixture::isPopupShown(const char* label) const {
    Engine::Widget* pPopup = find(App::Scene::Main::UI_POPUP_PANEL);
    Engine::Widget* pLabel = find(label);
    return pPopup != nullptr && pPopup->isVisible() && pLabel != nullptr && pLabel->isVisible();
}

bool GameServerFixture::isSpinnerShown() const {
    Engine::Widget* pSpinner = find(App::Scene::Main::UI_SPINNER_PANEL);
    return pSpinner != nullptr && pSpinner->isVisible();
}

void GameServerFixture::pressPopupOk() {
    Engine::Widget* pButton = find(App::Scene::Main::UI_POPUP_BUTTON);
    if (pButton != nullptr) tap(pButton);
    frame();
}

}  // namespace IntegrationTest
