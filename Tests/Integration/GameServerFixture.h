#pragma once

#include <string>
#include <vector>

#include "App/Scene/Main/RootSceneFixture.h"
#include "Integration/ServerProcess.h"

namespace IntegrationTest {

// The running root scene of the game with a blank screen, its HTTP client
// trusting the local authority, and the game pointed at a server of the
// test's own: a brindlemoor-server process or any address the test gives.
class GameServerFixture : public TestSupport::RootSceneFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A fresh brindlemoor-server with the options; the game talks to it.
    void startServer(const std::vector<std::string>& options = {});
    void pointAt(const std::string& address);

    // Runs frames until every request in flight has been answered and its
    // callback has run (a chain of requests included).
    void settle();

    // The root popup is up with this label (UI_POPUP_LABEL_*) showing.
    bool isPopupShown(const char* label) const;
    bool isSpinnerShown() const;
    void pressPopupOk();

    ServerProcess mServer;
};

}  // namespace IntegrationTest
