// Floods of sign-ups and logins are cut by client address and by account,
// while another client signs up and logs in as usual.
#include <gtest/gtest.h>

#include <mutex>
#include <string>

#include "Server/Api/Results.h"
#include "Server/Http/RawConnection.h"
#include "Server/ServerFixture.h"

namespace ServerTest {

class FloodTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        mConfig.isHttp = true;
    }

    // One request on a connection of its own from the source address, with
    // what a balancer would put before it.
    Answer rawGet(const char* source, const std::string& target, const std::string& before = "",
                  const std::string& cookie = "") {
        RawConnection connection(mpServer->getPort(), source);
        std::string request =
            before + "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
        if (!cookie.empty()) {
            request += "Cookie: " + cookie + "\r\n";
        }
        Answer answer;
        if (!connection.send(request + "\r\n")) {
            return answer;
        }
        std::string raw = connection.receive(5000, true);
        answer.isReceived = !raw.empty();
        answer.status = statusOf(raw);
        size_t end = raw.find("\r\n\r\n");
        std::string head = raw.substr(0, end);
        answer.body = end == std::string::npos ? "" : raw.substr(end + 4);
        size_t cookieAt = head.find("Set-Cookie: ");
        if (cookieAt != std::string::npos) {
            answer.setCookie = head.substr(cookieAt + 12, head.find("\r\n", cookieAt) - cookieAt - 12);
        }
        size_t retryAt = head.find("Retry-After: ");
        mRetryAfter = retryAt == std::string::npos
                          ? ""
                          : head.substr(retryAt + 13, head.find("\r\n", retryAt) - retryAt - 13);
        answer.json.Parse(answer.body.c_str());
        return answer;
    }

    std::string signupPath(const std::string& name) const {
        return path("api/gamers/signup/", {text(mConfig.appCode), text(name)});
    }
    std::string loginPath(const std::string& uuid) const {
        return path("api/gamers/login/", {text(mConfig.appCode), text(uuid)});
    }

    // Sign-up and login from the second address, and a request in the new session.
    void expectServedFrom(const char* source, const std::string& name) {
        Answer signedUp = rawGet(source, signupPath(name));
        ASSERT_EQ(signedUp.status, 200) << signedUp.body;
        ASSERT_EQ(signedUp.result(), Server::Result::SUCCESS) << signedUp.body;
        Answer loggedIn = rawGet(source, loginPath(signedUp.text("uuid")));
        ASSERT_EQ(loggedIn.result(), Server::Result::SUCCESS) << loggedIn.body;
        std::string cookie = loggedIn.setCookie.substr(0, loggedIn.setCookie.find(';'));
        EXPECT_EQ(rawGet(source, path("api/gamers/getcounter/", {"1"}), "", cookie).result(),
                  Server::Result::SUCCESS);
    }

    std::string mRetryAfter;
};

TEST_F(FloodTest, ASignupFloodIsCutWhileAnotherAddressSignsUp) {
    std::mutex linesMutex;
    int warnings = 0;
    mConfig.logSink = [&linesMutex, &warnings](const std::string& line) {
        std::lock_guard<std::mutex> lock(linesMutex);
        warnings +=
            line.find(" level=warn event=refused client=127.0.0.1 reason=signup_rate") != std::string::npos;
    };
    startServer();
    int made = 0;
    int refused = 0;
    for (int i = 0; i < 100; ++i) {
        Answer answer = get(signupPath("flood" + std::to_string(i)));
        if (answer.status == 429) {
            ++refused;
            EXPECT_EQ(answer.result(), Server::Result::TOO_MANY);
        } else {
            made += answer.result() == Server::Result::SUCCESS ? 1 : 0;
        }
    }
    EXPECT_EQ(made, mConfig.signupsPerAddress);
    EXPECT_EQ(refused, 100 - mConfig.signupsPerAddress);
    expectServedFrom("127.0.0.2", "calm");
    // The share comes back one by one.
    EXPECT_EQ(rawGet("127.0.0.1", signupPath("later")).status, 429);
    EXPECT_EQ(mRetryAfter, std::to_string(3600 / mConfig.signupsPerAddress));
    advanceSeconds(3600 / mConfig.signupsPerAddress);
    EXPECT_EQ(get(signupPath("later")).result(), Server::Result::SUCCESS);
    EXPECT_EQ(get(signupPath("later2")).status, 429);
    // Each refusal a warning and a count, as the front's own.
    const int refusedInAll = refused + 2;
    EXPECT_NE(get("/metrics")
                  .body.find("\nbrindlemoor_http_refusals_total{reason=\"signup_rate\"} " +
                             std::to_string(refusedInAll) + "\n"),
              std::string::npos);
    std::lock_guard<std::mutex> lock(linesMutex);
    EXPECT_EQ(warnings, refusedInAll);
}

TEST_F(FloodTest, ALoginFloodIsCutAndAnAccountKeepsFewSessions) {
    startServer();
    Player target = signup("target");
    std::vector<std::string> cookies;
    int refused = 0;
    for (int i = 0; i < 100; ++i) {
        // A millisecond apart, so that the sessions' order is their expiry's.
        *mpNowMs += 1;
        Answer answer = login(target);
        if (answer.status == 429) {
            ++refused;
        } else {
            ASSERT_EQ(answer.result(), Server::Result::SUCCESS);
            cookies.push_back(answer.setCookie.substr(0, answer.setCookie.find(';')));
        }
    }
    EXPECT_EQ(static_cast<int64_t>(cookies.size()), mConfig.loginsPerAccount);
    EXPECT_EQ(refused, 100 - mConfig.loginsPerAccount);
    // The oldest sessions have ended; the newest are live.
    const std::string COUNTER = path("api/gamers/getcounter/", {"1"});
    EXPECT_EQ(get(COUNTER, cookies.front()).result(), Server::Result::SESSION_DISABLE);
    size_t firstLive = cookies.size() - static_cast<size_t>(mConfig.sessionsPerAccount);
    EXPECT_EQ(get(COUNTER, cookies[firstLive - 1]).result(), Server::Result::SESSION_DISABLE);
    for (size_t i = firstLive; i < cookies.size(); ++i) {
        EXPECT_EQ(get(COUNTER, cookies[i]).result(), Server::Result::SUCCESS) << i;
    }
    expectServedFrom("127.0.0.2", "calm");

    // Guessed identifiers from one address: every attempt counts, those
    // above included (the sign-up is another limit).
    int refusedBefore = refused;
    refused = 0;
    Player nobody;
    nobody.uuid = "00000000-0000-4000-8000-000000000000";
    for (int i = 0; i < mConfig.loginsPerAddress + 10; ++i) {
        refused += login(nobody).status == 429 ? 1 : 0;
    }
    EXPECT_EQ(refused, 10 + static_cast<int>(cookies.size()) + refusedBefore);
    expectServedFrom("127.0.0.2", "calmer");
}

// Behind the balancer every client comes from its address: the PROXY line
// names each, and only a balancer may send one.
TEST_F(FloodTest, TheLimitsCountTheClientsABalancerNames) {
    mConfig.balancers = "127.0.0.1";
    mConfig.signupsPerAddress = 3;
    startServer();
    const std::string FIRST = "PROXY TCP4 198.51.100.1 127.0.0.1 40000 8443\r\n";
    const std::string SECOND = "PROXY TCP4 198.51.100.2 127.0.0.1 40000 8443\r\n";
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rawGet("127.0.0.1", signupPath("first" + std::to_string(i)), FIRST).result(),
                  Server::Result::SUCCESS);
    }
    EXPECT_EQ(rawGet("127.0.0.1", signupPath("first3"), FIRST).status, 429);
    EXPECT_EQ(rawGet("127.0.0.1", signupPath("second"), SECOND).result(), Server::Result::SUCCESS);
    // The balancer's own requests count as its own address.
    EXPECT_EQ(rawGet("127.0.0.1", signupPath("balancer")).result(), Server::Result::SUCCESS);
    EXPECT_EQ(rawGet("127.0.0.2", signupPath("forged"), SECOND).status, 400);
    Answer bad = rawGet("127.0.0.1", signupPath("bad"), "PROXY TCP4 nowhere 127.0.0.1 1 2\r\n");
    EXPECT_FALSE(bad.isReceived);
}

}  // namespace ServerTest
