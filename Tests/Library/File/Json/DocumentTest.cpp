/*
 * Checks the JSON document by building or parsing a tree and comparing the text it writes back.
 * Items act as handles into their document, so several tests change the tree through one item and
 * then look at the whole. The later tests cover input that can't be parsed, nesting that is too
 * deep, and files, where the outcome depends on what the root was before.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "Library/File/Json/Document.h"
#include "Support/LogCapture.h"
#include "Support/TempDir.h"

using Library::File::Json::Document;
using Library::File::Json::Item;

TEST(JsonDocumentTest, FreshDocumentIsAnEmptyObject) {
    Document document;
    EXPECT_EQ(document.getJsonString(), "{}");
}

TEST(JsonDocumentTest, MembersAreWrittenInInsertionOrderWithoutSpaces) {
    Document document;
    document.addMember("b").setInt(1);
    document.addMember("a").setString("x");
    document.addMember("name").setString("駆出しジミー \"q\"");
    EXPECT_EQ(document.getJsonString(), "{\"b\":1,\"a\":\"x\",\"name\":\"駆出しジミー \\\"q\\\"\"}");
}

TEST(JsonDocumentTest, AddArrayTurnsTheEmptyRootIntoAList) {
    Document document;
    document.addArray().setInt(5);
    EXPECT_EQ(document.getJsonString(), "[5]");
    document.addArray().setInt(7);
    EXPECT_EQ(document.getJsonString(), "[5,7]");
    EXPECT_EQ(document.getSize(), 2);
    EXPECT_EQ(document[1].getInt(), 7);
}

TEST(JsonDocumentTest, AddArrayOnANumberReplacesItWithOneZero) {
    Document document;
    Item number = document.addMember("n");
    number.setInt(3);
    // The returned item stands for the new element, not the array: setting it below changes the 0
    // inside the brackets.
    Item element = number.addArray();
    EXPECT_EQ(document.getJsonString(), "{\"n\":[0]}");
    element.setString("s");
    EXPECT_EQ(document.getJsonString(), "{\"n\":[\"s\"]}");
}

TEST(JsonDocumentTest, SetObjectCopiesTheWholeSubtreeOfAnotherDocument) {
    Document target;
    {
        auto source = std::make_unique<Document>("{\"list\":[{\"k\":\"v\"},2],\"t\":\"text\"}");
        target.addMember("copy").setObject(source.get());
    }
    // The source is gone; the copy must not point into it.
    EXPECT_EQ(target.getJsonString(), "{\"copy\":{\"list\":[{\"k\":\"v\"},2],\"t\":\"text\"}}");
    EXPECT_STREQ(target.getMember("copy").getMember("t").getString(), "text");
}

TEST(JsonDocumentTest, SetObjectOfTheOwnRootIntoAMemberDoesNotCorruptIt) {
    Document document("{\"a\":[1,2]}");
    Item member = document.getMember("a");
    // Source and target overlap here: the member is part of the tree being copied, so the copy has
    // to be complete before the old value is replaced.
    member.setObject(&document);
    EXPECT_EQ(document.getJsonString(), "{\"a\":{\"a\":[1,2]}}");
}

TEST(JsonDocumentTest, TextThatIsNotJson) {
    TestSupport::LogCapture log;
    Document words("plain words");
    EXPECT_TRUE(words.isNull());

    // A document whose root was an object keeps it, emptied.
    Document object("{\"a\":1}");
    // The text breaks off after the colon. The old member is gone afterwards, but the root is
    // still an object, unlike in the document made from plain words.
    object.set("{\"a\":");
    EXPECT_EQ(object.getJsonString(), "{}");

    Document fromNull(nullptr);
    EXPECT_TRUE(fromNull.isNull());
}

TEST(JsonDocumentTest, TextNestedTooDeepIsRefusedLikeTextThatIsNotJson) {
    // Wraps the inner text in depth pairs of brackets: nested(2, "1") gives "[[1]]".
    auto nested = [](int depth, const std::string& inner) {
        return std::string(static_cast<size_t>(depth), '[') + inner +
               std::string(static_cast<size_t>(depth), ']');
    };
    struct Case {
        std::string text;
        bool isParsed;
    };
    // The limit is 1000 levels, objects and arrays counted alike. The last case just meets it: one
    // outer object, 998 arrays and the inner "{}" make 1000.
    const Case cases[] = {
        {nested(1000, "1"), true},
        {nested(1001, "1"), false},
        // A broken answer of a million brackets must not take the stack down.
        {nested(1000000, ""), false},
        // Brackets inside strings, escaped quotes included, are text.
        {"[\"\\\"" + std::string(5000, '[') + "\"]", true},
        {"{\"a\":" + nested(998, "{}") + "}", true},
    };
    for (const Case& c : cases) {
        // Cuts the text to 40 characters, as a failure would otherwise print up to two million
        // brackets.
        SCOPED_TRACE(c.text.substr(0, 40));
        Document document(c.text.c_str());
        EXPECT_EQ(document.isNull(), !c.isParsed);
    }
    // An object root stays, emptied, as for any text that is not JSON.
    Document object("{\"a\":1}");
    object.set(nested(2000, "").c_str());
    EXPECT_EQ(object.getJsonString(), "{}");
}

TEST(JsonDocumentTest, SetReplacesTheRootAndRepointsTheItem) {
    Document document("{\"a\":1}");
    document.set("[1,2,3]");
    EXPECT_EQ(document.getSize(), 3);
    EXPECT_EQ(document[2].getInt(), 3);
    EXPECT_EQ(document.getJsonString(), "[1,2,3]");
}

TEST(JsonDocumentTest, LoadReadsTheFileAndAlwaysSucceeds) {
    TestSupport::TempDir folder("json-load");
    ASSERT_FALSE(folder.path().empty());
    std::string path = folder.file("record.json");
    std::ofstream(path) << "{\"score_max\":42}";

    Document document;
    EXPECT_TRUE(document.load(path.c_str()));
    EXPECT_EQ(document.getMember("score_max").getInt64(), 42);

    TestSupport::LogCapture log;
    // The return value can't tell a missing file from a read one; only the content does. The score
    // loaded before must not survive.
    EXPECT_TRUE(document.load(folder.file("missing.json").c_str()));
    EXPECT_EQ(document.getJsonString(), "{}");
}
