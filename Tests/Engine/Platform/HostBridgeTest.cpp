/*
 * Exercises HostBridge, which maps a method name and a JNI-style signature to a C++ callable. A
 * caller looks the pair up to fill a MethodInfo and then uses the typed call that matches the
 * result; a mismatch in lookup, arguments or result yields false, zero or an empty string. The
 * bridge is a singleton, so the fixture clears it around each test.
 */
#include <gtest/gtest.h>

#include "Engine/Platform/HostBridge.h"
#include "Support/LogCapture.h"

using namespace Engine;
using Value = HostBridge::Value;

class HostBridgeTest : public ::testing::Test {
protected:
    void SetUp() override { HostBridge::getInstance().clear(); }
    void TearDown() override { HostBridge::getInstance().clear(); }
    HostBridge& bridge() { return HostBridge::getInstance(); }
    TestSupport::LogCapture mLog;
};

TEST_F(HostBridgeTest, SignaturesAreReadOrRefused) {
    struct Case {
        const char* signature;
        bool isValid;
        size_t arguments;
        Value::Type result;
    };
    // In the longest valid case I, J, F, D and Z take one letter each and the String class runs to
    // its semicolon, so six arguments are counted. V is refused as an argument, and nothing may
    // follow the result.
    const Case cases[] = {
        {"()V", true, 0, Value::Type::VOID},
        {"()F", true, 0, Value::Type::FLOAT},
        {"(Ljava/lang/String;)Z", true, 1, Value::Type::BOOL},
        {"(IJFDZLjava/lang/String;)Ljava/lang/String;", true, 6, Value::Type::STRING},
        {"", false, 0, Value::Type::VOID},
        {"()", false, 0, Value::Type::VOID},
        {"(V)V", false, 0, Value::Type::VOID},
        {"(Ljava/lang/Object;)V", false, 0, Value::Type::VOID},
        {"()VV", false, 0, Value::Type::VOID},
        {"(I", false, 0, Value::Type::VOID},
    };
    for (const Case& c : cases) {
        std::vector<Value::Type> arguments;
        Value::Type result = Value::Type::VOID;
        EXPECT_EQ(HostBridge::parseSignature(c.signature, arguments, result), c.isValid) << c.signature;
        // arguments and result are compared only for a valid signature; nothing is expected of
        // them after a refusal.
        if (c.isValid) {
            EXPECT_EQ(arguments.size(), c.arguments) << c.signature;
            EXPECT_EQ(result, c.result) << c.signature;
        }
    }
}

TEST_F(HostBridgeTest, LookupNeedsTheExactNameAndSignature) {
    std::vector<std::string> shared;
    bridge().registerMethod("sendInviteTwitter", "(Ljava/lang/String;)Z",
                            [&](const std::vector<Value>& args) {
                                shared.push_back(args[0].asString());
                                return Value(true);
                            });
    HostBridge::MethodInfo info;
    // Same name with other arguments: the signature is part of the key, so this is a miss.
    EXPECT_FALSE(bridge().getStaticMethodInfo(info, "sendInviteTwitter", "()Z"));
    EXPECT_FALSE(bridge().getStaticMethodInfo(info, "sendInviteFacebook", "(Ljava/lang/String;)Z"));
    EXPECT_TRUE(mLog.contains("sendInviteFacebook"));
    ASSERT_TRUE(bridge().getStaticMethodInfo(info, "sendInviteTwitter", "(Ljava/lang/String;)Z"));
    EXPECT_TRUE(bridge().callStaticBooleanMethod(info, {"走って跳ぶ"}));
    EXPECT_EQ(shared, std::vector<std::string>{"走って跳ぶ"});

    bridge().unregisterMethod("sendInviteTwitter", "(Ljava/lang/String;)Z");
    EXPECT_FALSE(bridge().getStaticMethodInfo(info, "sendInviteTwitter", "(Ljava/lang/String;)Z"));
}

TEST_F(HostBridgeTest, MismatchedCallsAreRefusedWithTheNeutralValue) {
    int calls = 0;
    bridge().registerMethod("getDeviceDpHeight", "()F", [&](const std::vector<Value>&) {
        ++calls;
        return Value(360.0f);
    });
    bridge().registerMethod("lies", "()Z", [&](const std::vector<Value>&) {
        ++calls;
        return Value("yes");
    });
    HostBridge::MethodInfo height;
    HostBridge::MethodInfo lies;
    ASSERT_TRUE(bridge().getStaticMethodInfo(height, "getDeviceDpHeight", "()F"));
    ASSERT_TRUE(bridge().getStaticMethodInfo(lies, "lies", "()Z"));

    EXPECT_FLOAT_EQ(bridge().callStaticFloatMethod(height), 360.0f);
    // height returns a float, so the boolean call is refused before the callable runs, and so is
    // the next call with its surplus argument. That leaves calls at 1.
    EXPECT_FALSE(bridge().callStaticBooleanMethod(height));
    EXPECT_FLOAT_EQ(bridge().callStaticFloatMethod(height, {1}), 0.0f);
    EXPECT_EQ(calls, 1);
    // This callable does run, which raises calls to 2, but it returns a string where Z promises a
    // boolean, so the caller gets false.
    EXPECT_FALSE(bridge().callStaticBooleanMethod(lies));
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(bridge().callStaticBooleanMethod(HostBridge::MethodInfo()));
}

TEST_F(HostBridgeTest, WideningArgumentsAndReplacingAMethod) {
    bridge().registerMethod("sum", "(JD)Ljava/lang/String;", [](const std::vector<Value>& args) {
        return Value(std::to_string(args[0].asLong() + static_cast<long long>(args[1].asDouble())));
    });
    HostBridge::MethodInfo info;
    ASSERT_TRUE(bridge().getStaticMethodInfo(info, "sum", "(JD)Ljava/lang/String;"));
    // The int 40 widens to J and the float 2.0 to D, giving 40 + 2 = 42. The next call offers a
    // double for J, which would narrow, and gets an empty string.
    EXPECT_EQ(bridge().callStaticStringMethod(info, {40, 2.0f}), "42");
    EXPECT_EQ(bridge().callStaticStringMethod(info, {40.0, 2}), "");

    bridge().registerMethod("sum", "(JD)Ljava/lang/String;",
                            [](const std::vector<Value>&) { return Value(std::string("replaced")); });
    ASSERT_TRUE(bridge().getStaticMethodInfo(info, "sum", "(JD)Ljava/lang/String;"));
    EXPECT_EQ(bridge().callStaticStringMethod(info, {1, 1.0}), "replaced");
    EXPECT_FALSE(bridge().registerMethod("", "()V", [](const std::vector<Value>&) { return Value(); }));
    EXPECT_FALSE(bridge().registerMethod("x", "()V", HostBridge::Method()));
}

TEST_F(HostBridgeTest, OpeningAnAddressNeedsAnOpener) {
    // With no opener set the call returns false; once one is set, it receives the address
    // unchanged.
    EXPECT_FALSE(bridge().openURL("https://example.org/"));
    std::vector<std::string> opened;
    bridge().setUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    EXPECT_TRUE(bridge().openURL("https://example.org/"));
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/"});
}
