/*
 * Runs the social Utility against a HostBridge whose handlers write into mLog, so the order of
 * share attempts, opened pages and callbacks can be compared as one list. openTwitter and
 * openFacebook first ask the host to share; if it answers false they open the web page, and in
 * both cases the callback comes last. A host without the share method gets neither page nor
 * callback.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Platform/HostBridge.h"
#include "Library/Social/Utility.h"

using Engine::HostBridge;

namespace {

// What the host saw: share texts and opened addresses, in order.
class SocialUtilityTest : public ::testing::Test {
protected:
    // The bridge is a singleton and its handlers capture this, so TearDown has to clear it before
    // the fixture goes away.
    void SetUp() override {
        HostBridge::getInstance().clear();
        HostBridge::getInstance().setUrlOpener([this](const std::string& url) {
            mLog.push_back("open " + url);
            return true;
        });
    }
    void TearDown() override { HostBridge::getInstance().clear(); }

    // The signature is in JNI form: one String in, a boolean out. The handler keeps the name
    // pointer itself, so callers have to pass text that outlives it, as the literals here do.
    void registerShare(const char* name, bool isShared) {
        HostBridge::getInstance().registerMethod(
            name, "(Ljava/lang/String;)Z",
            [this, name, isShared](const std::vector<HostBridge::Value>& arguments) {
                mLog.push_back(std::string(name) + " " + arguments.at(0).asString());
                return HostBridge::Value(isShared);
            });
    }

    std::vector<std::string> mLog;
};

}  // namespace

TEST_F(SocialUtilityTest, ShareFallsBackToTheWebPageThenCallsBack) {
    struct Case {
        bool isFacebook;
        bool isShared;
        std::vector<std::string> expected;
    };
    const std::string twitter = Library::Social::TWITTER_URL;
    const std::string facebook = Library::Social::FACEBOOK_URL;
    const Case cases[] = {
        {false, true, {"sendInviteTwitter hi", "callback"}},
        {false, false, {"sendInviteTwitter hi", "open " + twitter, "callback"}},
        {true, true, {"sendInviteFacebook hi", "callback"}},
        {true, false, {"sendInviteFacebook hi", "open " + facebook, "callback"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.isFacebook ? "facebook" : "twitter") +
                     (c.isShared ? " shared" : " not shared"));
        mLog.clear();
        // Each name is registered twice over the loop, and the later registration has to win for
        // the second case to see false.
        registerShare(c.isFacebook ? "sendInviteFacebook" : "sendInviteTwitter", c.isShared);
        auto callback = [this]() { mLog.push_back("callback"); };
        c.isFacebook ? Library::Social::Utility::openFacebook("hi", callback)
                     : Library::Social::Utility::openTwitter("hi", callback);
        EXPECT_EQ(mLog, c.expected);
    }
}

TEST_F(SocialUtilityTest, HostWithoutShareDoesNothingAndEmptyCallbackIsSkipped) {
    bool isCalled = false;
    Library::Social::Utility::openTwitter("hi", [&isCalled]() { isCalled = true; });
    // With no share method registered the callback is dropped, unlike after a share that the host
    // refused.
    EXPECT_FALSE(isCalled);
    EXPECT_TRUE(mLog.empty());

    registerShare("sendInviteTwitter", false);
    Library::Social::Utility::openTwitter("hi", nullptr);
    // The two entries are the share attempt and the opened web page; the null callback must not be
    // called.
    EXPECT_EQ(mLog.size(), 2u);

    Library::Social::Utility::openBrowser("https://example.com/");
    EXPECT_EQ(mLog.back(), "open https://example.com/");
    EXPECT_EQ(Library::Social::Utility::getDeviceName(), "");
}

TEST_F(SocialUtilityTest, OfferListGoesToTheHostOnlyUnderItsOwnSignature) {
    Library::Social::Utility::showGameFeat();
    HostBridge::getInstance().registerMethod("showGameFeatJNI", "(Ljava/lang/String;)V",
                                             [this](const std::vector<HostBridge::Value>&) {
                                                 mLog.push_back("wrong signature");
                                                 return HostBridge::Value();
                                             });
    Library::Social::Utility::showGameFeat();
    // Covers both calls so far: one with no method registered, one where the name matches but the
    // registered method takes a String.
    EXPECT_TRUE(mLog.empty());
    HostBridge::getInstance().registerMethod("showGameFeatJNI", "()V",
                                             [this](const std::vector<HostBridge::Value>&) {
                                                 mLog.push_back("showGameFeatJNI");
                                                 return HostBridge::Value();
                                             });
    Library::Social::Utility::showGameFeat();
    EXPECT_EQ(mLog, std::vector<std::string>{"showGameFeatJNI"});
}
