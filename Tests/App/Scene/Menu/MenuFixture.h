#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "App/Scene/Main/Scene.h"
#include "App/Scene/MenuSceneFixture.h"
#include "AssetGen/Layouts/LayoutBuilder.h"
#include "Engine/Platform/HostBridge.h"
#include "Engine/Widget/Text.h"
#include "Library/Ui/Utility.h"

namespace TestSupport {
// Layouts of the menu screens with the nodes their code looks for, laid out
// so that every button can be tapped.
namespace MenuLayouts {

using Node = AssetGen::LayoutBuilder::Node;

inline std::string document(const std::string& rootName, std::vector<Node> children) {
    Node root = Node::node(rootName);
    for (Node& child : children) root.add(std::move(child));
    return AssetGen::LayoutBuilder(std::move(root)).toJson();
}
// At 120 wide, buttons placed 200 apart in a row keep a gap of 80, so a tap at the centre of one
// cannot land on its neighbour.
inline Node button(const std::string& name, int x, int y) {
    return Node("Button", name).position(x, y).size(120, 60);
}
// The "?" is a marker: a test that still reads it back knows that the screen never wrote the text.
inline Node text(const std::string& name, int x, int y) {
    return Node("Text", name).position(x, y).string("?");
}
// A panel at a place holding the given children.
inline Node group(const std::string& name, int x, int y, int w, int h, std::vector<Node> children) {
    // Child positions count from the panel, not the screen: 200, 30 is the middle of a 400 by 60
    // header wherever that header stands.
    Node panel = Node::panel(name).position(x, y).size(w, h);
    for (Node& child : children) panel.add(std::move(child));
    return panel;
}
// "ListViewRecord" with the items Panel1 ... Panel10, each holding "Panel".
inline Node recordList() {
    Node list = Node::listView("ListViewRecord").position(100, 100).size(1000, 300);
    for (int i = 1; i <= 10; ++i) {
        // The inner panel has the same name in every item, so a search from the root cannot pick
        // one. Find the item first, such as Panel3, and search inside it.
        list.add(
            Node::panel("Panel" + std::to_string(i)).size(1000, 60).add(Node::panel("Panel").size(1000, 60)));
    }
    return list;
}

inline std::string result() {
    return document(
        "Result",
        {text("ScoreNum", 200, 800), text("DistanceNum", 200, 740), text("KillsNum", 200, 680),
         text("CoinNum", 200, 620), text("HighNum", 200, 560), text("TotalNum", 200, 500),
         button("BtnBack", 100, 100), button("BtnRetry", 300, 100), button("BtnRanking", 500, 100),
         button("BtnStatus", 700, 100), button("BtnFeatured", 900, 100), button("BtnOption", 1100, 100)});
}
// Cover takes touches over the whole screen, so it comes before the buttons; added after them it
// would lie on top and take their taps.
inline std::string bestScore() {
    return document("BestScore", {Node::panel("Cover").size(1704, 960).touchEnabled(true),
                                  button("BtnYes", 700, 400), button("BtnNo", 1000, 400)});
}
// "Score" occurs in both ImageHeader and MyInfo, so look it up inside its group with textIn()
// rather than from the root.
inline std::string rankingMain() {
    return document("RankingMain",
                    {button("TabScore", 100, 900), button("TabDistance", 300, 900),
                     button("TabKills", 500, 900), button("Prev", 700, 900), button("Next", 900, 900),
                     button("MyRank", 1100, 900), button("BtnBack", 1300, 900),
                     group("ImageHeader", 100, 780, 400, 60, {text("Score", 200, 30)}), recordList(),
                     group("MyInfo", 1200, 100, 400, 400,
                           {text("Name", 200, 350), text("Score", 200, 250), text("ScoreNum", 200, 150),
                            text("Rank", 200, 50)})});
}
// The size matches the 1000 by 60 items of recordList(). The texts hang under Background, while
// PanelChara is its sibling.
inline std::string rankingRow() {
    return document("RankingList", {Node("ImageView", "Background")
                                        .size(1000, 60)
                                        .add(text("RankNum", 50, 30))
                                        .add(text("Name", 300, 30))
                                        .add(text("Score", 600, 30)),
                                    Node::panel("PanelChara").position(900, 0).size(60, 60)});
}
inline std::string statusMain() {
    return document("StatusMain",
                    {text("CoinNum", 200, 900), button("BtnBack", 1500, 900), recordList(),
                     group("MyInfo", 1200, 100, 400, 600,
                           {text("HighScoreNum", 200, 550), text("TotalScoreNum", 200, 450),
                            text("HighDistanceNum", 200, 350), text("TotalDistanceNum", 200, 250),
                            text("HighKillsNum", 200, 150), text("TotalKillsNum", 200, 50)})});
}
inline std::string statusRow() {
    return document("StatusList", {text("RankNum", 50, 30), text("Score", 200, 30), text("Distance", 350, 30),
                                   text("Kills", 500, 30), text("Combo", 650, 30),
                                   Node::panel("PanelChara").position(900, 0).size(60, 60)});
}
// The on and off buttons of a pair share one place, so position alone does not tell which of them
// a tap is meant for.
inline std::string option() {
    return document(
        "Option", {button("MusicOn", 300, 600), button("MusicOff", 300, 600), button("SoundOn", 600, 600),
                   button("SoundOff", 600, 600), button("Featured", 900, 600), button("OrvaneApp", 1200, 600),
                   button("BtnBack", 1500, 900)});
}

}  // namespace MenuLayouts

// The root scene over the menu layouts above and a fake game server that
// also serves the online rankings, with a host that counts interstitials.
class MenuFixture : public MenuSceneFixture {
public:
    // One entry of an online ranking as the server writes it.
    static std::string entry(long long id, long long rank, const std::string& name, long long score1,
                             long long score2, long long score3, const std::string& heroId) {
        // Name and heroId are pasted in without escaping, so they must hold no quote or backslash.
        // score5 is written as a string, the other scores as numbers.
        return "{\"id\":" + std::to_string(id) + ",\"rank\":" + std::to_string(rank) + ",\"name\":\"" + name +
               "\",\"score1\":" + std::to_string(score1) + ",\"score2\":" + std::to_string(score2) +
               ",\"score3\":" + std::to_string(score3) + ",\"score4\":1,\"score5\":\"" + heroId +
               "\",\"modified\":\"2026-12-23 10:00:00\"}";
    }

protected:
    void SetUp() override {
        // The base goes first because it drops the old HTTP client and points the models at the
        // fake server.
        MenuSceneFixture::SetUp();
        writeResource("Ui/Layer/GamePlay/Result.csb", MenuLayouts::result());
        writeResource("Ui/Layer/GamePlay/BestScore.csb", MenuLayouts::bestScore());
        writeResource("Ui/Layer/Ranking/Main.csb", MenuLayouts::rankingMain());
        writeResource("Ui/Layer/Ranking/List.csb", MenuLayouts::rankingRow());
        writeResource("Ui/Layer/Status/Main.csb", MenuLayouts::statusMain());
        writeResource("Ui/Layer/Status/List.csb", MenuLayouts::statusRow());
        writeResource("Ui/Layer/Option.csb", MenuLayouts::option());
        // The handler writes into this fixture, so it may run only while the fixture lives. "()V"
        // means no arguments and no result, hence the empty Value.
        Engine::HostBridge::getInstance().registerMethod(
            "showAdMobInterstitial", "()V", [this](const std::vector<Engine::HostBridge::Value>&) {
                ++mInterstitialCount;
                return Engine::HostBridge::Value();
            });
        // These routes take precedence over the fake server's built-in answers, so its setCoins()
        // and getCoins() play no part here; use setCoinNum() and getCoinNum(). The first matching
        // prefix in map order wins, so a longer route such as "api/gamers/getcounter/" would never
        // be reached. Use setFailing() for errors.
        mServer.setRoute("api/gamers/", [this](const std::string& path) { return answer(path); });
        mServer.setRoute("api/rankings/", [this](const std::string& path) { return answer(path); });
    }

    // The root scene with nothing on it but what the test shows next.
    App::Scene::Main::Scene* startMenu() {
        // A null root is passed on to the caller, so a test must check the result before using it.
        App::Scene::Main::Scene* pRoot = startRoot();
        // Whatever overlay the logo put up goes with the logo.
        if (pRoot != nullptr) pRoot->hideLoading();
        return pRoot;
    }
    // The screen on top of the stack.
    App::Scene::Base* top() const {
        return root() != nullptr && !root()->getSceneList().empty() ? root()->getSceneList().back() : nullptr;
    }

    // Answers every request whose path begins with the prefix with a server
    // error (the connection-error popup), until cleared.
    void setFailing(const std::string& prefix, bool isFailing) {
        std::lock_guard<std::mutex> lock(mStateMutex);
        // Clearing keeps the entry with a false flag, which answer() skips. The prefix starts at
        // "api/": "api/rankings/get/" fails the list reads but leaves selfrank working.
        mFailing[prefix] = isFailing;
    }
    // The player's coin counter on the server.
    void setCoinNum(int coinNum) {
        std::lock_guard<std::mutex> lock(mStateMutex);
        mCoinNum = coinNum;
    }
    int getCoinNum() {
        std::lock_guard<std::mutex> lock(mStateMutex);
        return mCoinNum;
    }

    // Entries of the online ranking of a kind (0..2), JSON score objects best
    // first, and the player's own entry ("null" when none).
    void setRanking(int kind, const std::vector<std::string>& entries) {
        std::lock_guard<std::mutex> lock(mStateMutex);
        // Replaces the whole list of that kind. Kinds count from 0 here but from 1 in the request
        // path, so kind 0 answers ".../get/1/...".
        mRankings[kind] = entries;
    }
    void setMyScore(int kind, const std::string& entry) {
        std::lock_guard<std::mutex> lock(mStateMutex);
        mMyScores[kind] = entry;
    }
    // Paths asked for after the first n.
    std::vector<std::string> pathsAfter(size_t n) const {
        // Clamping n keeps the iterator in range: of five paths, n = 3 gives the last two and n =
        // 9 gives none.
        std::vector<std::string> paths = mServer.getPaths();
        return std::vector<std::string>(paths.begin() + static_cast<long>(std::min(n, paths.size())),
                                        paths.end());
    }

    // Runs frames until every request, and every request its answer starts,
    // has been answered.
    void pump() { settle(); }
    // A tap, and the frame after it.
    void tapped(const Engine::Node* pNode) {
        // A failed ASSERT leaves only this helper, not the calling test, which goes on with its
        // next line.
        ASSERT_NE(pNode, nullptr);
        tap(pNode);
        frame();
    }
    void tapOk() { tapped(find("BtnOk")); }
    // Reads only the node's own flag. A popup under a hidden parent still counts as shown, unlike
    // with isShown(), which walks up the parents.
    bool isPopupShown() const { return find("ErrorPopUp") != nullptr && find("ErrorPopUp")->isVisible(); }
    bool isSpinnerShown() const { return find("Spinner") != nullptr && find("Spinner")->isVisible(); }

    static Engine::Widget* findIn(Engine::Node* pNode, const std::string& name) {
        return Library::Ui::Utility::searchChildByName(pNode, name);
    }
    static std::string textIn(Engine::Node* pNode, const std::string& name) {
        // A missing node and a node of another type both end in the marker text, so a failed
        // comparison names the widget instead of crashing.
        auto* pText = dynamic_cast<Engine::Text*>(findIn(pNode, name));
        return pText != nullptr ? pText->getString() : "<no text " + name + ">";
    }

    int mInterstitialCount = 0;

private:
    // Runs while the fake server holds its own lock, so calling its setCoins(), getCoins() or
    // setRoute() from here would deadlock.
    std::string answer(const std::string& path) {
        std::lock_guard<std::mutex> lock(mStateMutex);
        // Failures are checked before anything else, so a failing setcounter leaves the coins
        // unchanged.
        for (const auto& failing : mFailing) {
            if (failing.second && path.compare(0, failing.first.size(), failing.first) == 0) {
                return R"({"result":-12})";
            }
        }
        std::vector<std::string> parts;
        std::string part;
        for (char c : path) {
            if (c != '/') {
                part += c;
                continue;
            }
            // A part is stored only when its closing slash comes. "api/gamers/setcounter/1/50/"
            // gives five parts; without the last slash the 50 would be dropped and the coins left
            // as they were.
            parts.push_back(part);
            part.clear();
        }
        // api / gamers or rankings / operation / parameters...
        if (parts.size() < 4) return R"({"result":-12})";
        if (parts[2] == "getcounter") return R"({"result":0,"value":)" + std::to_string(mCoinNum) + "}";
        if (parts[2] == "setcounter" && parts.size() >= 5) {
            // The fifth part is the new total, not an amount to add.
            mCoinNum = std::stoi(parts[4]);
            return R"({"result":0})";
        }
        // Other gamer operations, signup and login included, get a bare success without any gamer
        // fields.
        if (parts[1] != "rankings") return R"({"result":0})";
        // A pushed score is acknowledged but not stored; the rankings change only through
        // setRanking() and setMyScore().
        if (parts[2] == "push") return R"({"result":0,"id":77})";
        const int kind = std::stoi(parts[3]) - 1;
        if (parts[2] == "selfrank") {
            auto found = mMyScores.find(kind);
            return std::string(R"({"result":0,"ranking":)") +
                   (found != mMyScores.end() ? found->second : "null") + "}";
        }
        if (parts[2] != "get" || parts.size() < 6) return R"({"result":-12})";
        // A kind that was never set gets an empty list here, so its ranking reads as empty rather
        // than as an error.
        const std::vector<std::string>& list = mRankings[kind];
        const size_t offset = std::stoul(parts[4]);
        const size_t count = std::stoul(parts[5]);
        std::string body = R"({"result":0,"ranking":[)";
        // The page is cut at the end of the list: 25 entries with offset 20 and count 10 give
        // entries 20 to 24, and an offset past the end gives an empty array.
        for (size_t i = offset; i < list.size() && i < offset + count; ++i) {
            // Compared with offset, not 0, so that a later page does not begin with a comma.
            if (i != offset) body += ",";
            body += list[i];
        }
        return body + "]}";
    }

    // Guards the four members below; mInterstitialCount is outside it.
    std::mutex mStateMutex;
    std::map<std::string, bool> mFailing;
    int mCoinNum = 0;
    std::map<int, std::vector<std::string>> mRankings;
    std::map<int, std::string> mMyScores;
};

}  // namespace TestSupport
