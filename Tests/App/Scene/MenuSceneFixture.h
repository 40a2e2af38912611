#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "App/Model/Base.h"
#include "App/Scene/Main/RootSceneFixture.h"
#include "Engine/Network/HttpClient.h"
#include "Engine/Widget/Text.h"
#include "Support/LoopbackHttpServer.h"

namespace TestSupport {

// A game server on loopback that keeps one player's coin counter and answers
// the other operations the menu screens use; a test may replace the answer
// of any path. Every request target is kept for the checks.
class FakeGameServer {
public:
    using Route = std::function<std::string(const std::string& path)>;

    FakeGameServer()
        : mServer([this](const LoopbackHttpServer::Request& request) { return answer(request.target); }) {}

    std::string getBaseUrl() const { return mServer.getBaseUrl(); }
    void setCoins(int coins) {
        std::lock_guard<std::mutex> lock(mMutex);
        mCoins = coins;
    }
    int getCoins() const {
        std::lock_guard<std::mutex> lock(mMutex);
        return mCoins;
    }
    // Answers the paths beginning with the prefix (after "orvanesystem/")
    // with the route's body instead of the usual one.
    void setRoute(const std::string& prefix, const Route& route) {
        std::lock_guard<std::mutex> lock(mMutex);
        mRoutes[prefix] = route;
    }
    // Paths asked for, after "orvanesystem/", in order.
    std::vector<std::string> getPaths() const {
        std::vector<std::string> paths;
        for (const LoopbackHttpServer::Request& request : mServer.getRequests())
            paths.push_back(strip(request.target));
        return paths;
    }
    int count(const std::string& prefix) const {
        int n = 0;
        for (const std::string& path : getPaths()) n += path.compare(0, prefix.size(), prefix) == 0 ? 1 : 0;
        return n;
    }

private:
    static std::string strip(const std::string& target) {
        const std::string root = "/orvanesystem/";
        return target.compare(0, root.size(), root) == 0 ? target.substr(root.size()) : target;
    }

    LoopbackHttpServer::Reply answer(const std::string& target) {
        std::string path = strip(target);
        LoopbackHttpServer::Reply reply;
        std::lock_guard<std::mutex> lock(mMutex);
        for (const auto& route : mRoutes) {
            if (path.compare(0, route.first.size(), route.first) == 0) {
                reply.body = route.second(path);
                if (reply.body.empty()) reply.status = 500;
                return reply;
            }
        }
        const std::string setCounter = "api/gamers/setcounter/1/";
        if (path.compare(0, setCounter.size(), setCounter) == 0) {
            mCoins = std::stoi(path.substr(setCounter.size()));
            reply.body = R"({"result":0})";
        } else if (path == "api/gamers/getcounter/1/") {
            reply.body = R"({"result":0,"value":)" + std::to_string(mCoins) + "}";
        } else if (path == "api/utils/getngword/") {
            reply.body = R"({"result":0,"words":["bad","ばか"]})";
        } else if (path.compare(0, 18, "api/gamers/signup/") == 0 ||
                   path.compare(0, 17, "api/gamers/login/") == 0) {
            reply.body = R"({"result":0,"gamer_number":7,"username":"hero","uuid":"uuid-7"})";
        } else if (path.compare(0, 22, "api/rankings/selfrank/") == 0) {
            reply.body = R"({"result":0,"ranking":null})";
        } else {
            reply.body = R"({"result":0})";
        }
        return reply;
    }

    mutable std::mutex mMutex;
    int mCoins = 0;
    std::map<std::string, Route> mRoutes;
    LoopbackHttpServer mServer;
};

// The root scene over a test package, talking to a fake game server.
class MenuSceneFixture : public RootSceneFixture {
protected:
    void SetUp() override {
        RootSceneFixture::SetUp();
        Engine::HttpClient::destroyInstance();
        App::Model::Base::setServerAddress(mServer.getBaseUrl());
    }
    void TearDown() override {
        settle();
        Engine::HttpClient::destroyInstance();
        App::Model::Base::setServerAddress("");
        RootSceneFixture::TearDown();
    }

    // Runs frames until no request is in flight, then a few more.
    void settle() {
        Engine::HttpClient* pClient = Engine::HttpClient::getInstance();
        for (int i = 0; i < 100 && pClient->getPendingCount() > 0; ++i) {
            pClient->waitForAnswer(10.0);
            frame();
        }
        frame();
    }

    // A drag from the node's centre by dx, dy in steps of one frame each;
    // the callback runs after every step, before the touch ends.
    void drag(const Engine::Node* pNode, float dx, float dy, int steps = 10,
              const std::function<void(int)>& afterStep = nullptr) {
        const Engine::Size& size = pNode->getContentSize();
        Engine::Vec2 at = pNode->convertToWorldSpace(Engine::Vec2(size.width / 2.0f, size.height / 2.0f));
        Engine::EventDispatcher* pDispatcher = Engine::Director::getInstance()->getEventDispatcher();
        pDispatcher->dispatchTouchBegan(at);
        for (int i = 1; i <= steps; ++i) {
            pDispatcher->dispatchTouchMoved(at + Engine::Vec2(dx * i / steps, dy * i / steps));
            frame();
            if (afterStep) afterStep(i);
        }
        pDispatcher->dispatchTouchEnded(at + Engine::Vec2(dx, dy));
    }

    std::string textOf(const std::string& name) const {
        Engine::Text* pText = dynamic_cast<Engine::Text*>(find(name));
        return pText != nullptr ? pText->getString() : std::string("<no text " + name + ">");
    }
    bool isShown(const Engine::Node* pNode) const {
        for (; pNode != nullptr; pNode = pNode->getParent()) {
            if (!pNode->isVisible()) return false;
        }
        return true;
    }

    FakeGameServer mServer;
};

}  // namespace TestSupport
