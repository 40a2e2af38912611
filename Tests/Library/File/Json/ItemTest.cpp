/*
 * Pins down how an Item reads and writes JSON values, above all when the kind is wrong or the
 * value is absent. A getter whose check fails writes an error line under its own name, which
 * LogCapture counts, and the cases here then read zero, false or an empty text. A failed lookup
 * yields a null item shared between documents, so writes through it have to be refused. The last
 * test derives from Item to watch the calls between its own methods.
 */
#include <gtest/gtest.h>

#include <string>

#include "Library/File/Json/Document.h"
#include "Support/LogCapture.h"

using Library::File::Json::Document;
using Library::File::Json::Item;

namespace {

// Which typed getters accept a value: each getter writes its error line when
// its check fails.
struct GetterCase {
    // Pasted as the value of "v" into an object, so it has to be valid JSON by itself.
    const char* json;
    bool isBool, isInt, isInt64, isUint, isUint64, isDouble, isString;
};

// Integers are accepted by range: 5 fits all four integer getters, -5 just the signed ones,
// 4294967296 (2 to the 32nd) just the 64-bit ones and 18446744073709551615 just getUint64. No
// integer passes as a double, and "5e2" is a double although its value is the whole number 500.
const GetterCase kGetterCases[] = {
    {"true", true, false, false, false, false, false, false},
    {"5", false, true, true, true, true, false, false},
    {"-5", false, true, true, false, false, false, false},
    {"4294967296", false, false, true, false, true, false, false},
    {"18446744073709551615", false, false, false, false, true, false, false},
    {"1.5", false, false, false, false, false, true, false},
    {"5e2", false, false, false, false, false, true, false},
    {"\"text\"", false, false, false, false, false, false, true},
    {"null", false, false, false, false, false, false, false},
    {"[1]", false, false, false, false, false, false, false},
    {"{}", false, false, false, false, false, false, false},
};

}  // namespace

TEST(JsonItemTest, EachGetterChecksTheKindOfValue) {
    for (const GetterCase& c : kGetterCases) {
        SCOPED_TRACE(c.json);
        Document document((std::string("{\"v\":") + c.json + "}").c_str());
        Item value = document.getMember("v");
        TestSupport::LogCapture log;
        value.getBool();
        value.getInt();
        value.getInt64();
        value.getUint();
        value.getUint64();
        value.getDouble();
        value.getString();
        value.getStringLength();
        EXPECT_EQ(log.countAsserts("getBool"), c.isBool ? 0 : 1);
        // The name has to match in full: for 1.5 both getInt and getInt64 write a line, and a
        // match by prefix would count two here.
        EXPECT_EQ(log.countAsserts("getInt"), c.isInt ? 0 : 1);
        EXPECT_EQ(log.countAsserts("getInt64"), c.isInt64 ? 0 : 1);
        EXPECT_EQ(log.countAsserts("getUint"), c.isUint ? 0 : 1);
        EXPECT_EQ(log.countAsserts("getUint64"), c.isUint64 ? 0 : 1);
        EXPECT_EQ(log.countAsserts("getDouble"), c.isDouble ? 0 : 1);
        EXPECT_EQ(log.countAsserts("getString"), c.isString ? 0 : 1);
        EXPECT_EQ(log.countAsserts("getStringLength"), c.isString ? 0 : 1);
        // The kind test agrees with the getters and writes nothing.
        const size_t getterLines = log.lines().size();
        EXPECT_EQ(value.isType(Item::Type::BOOL), c.isBool);
        EXPECT_EQ(value.isType(Item::Type::INT), c.isInt);
        EXPECT_EQ(value.isType(Item::Type::INT64), c.isInt64);
        EXPECT_EQ(value.isType(Item::Type::UINT), c.isUint);
        EXPECT_EQ(value.isType(Item::Type::UINT64), c.isUint64);
        EXPECT_EQ(value.isType(Item::Type::DOUBLE), c.isDouble);
        EXPECT_EQ(value.isType(Item::Type::STRING), c.isString);
        // These three kinds have no flag in the table, so the JSON text itself decides. It is
        // wrapped in std::string because == on two char pointers would compare addresses.
        EXPECT_EQ(value.isType(Item::Type::NUL), std::string(c.json) == "null");
        EXPECT_EQ(value.isType(Item::Type::ARRAY), std::string(c.json) == "[1]");
        EXPECT_EQ(value.isType(Item::Type::OBJECT), std::string(c.json) == "{}");
        EXPECT_EQ(log.lines().size(), getterLines);
    }
}

TEST(JsonItemTest, AMemberOfAKindIsPresentOnlyWithThatKindAndItsAbsenceWritesNothing) {
    Document document("{\"uuid\":\"ab\",\"number\":7,\"inner\":{\"uuid\":12}}");
    TestSupport::LogCapture log;
    EXPECT_TRUE(document.isHaveMemberOf("uuid", Item::Type::STRING));
    // The 7 counts as INT64 because it fits, not because it needs 64 bits.
    EXPECT_TRUE(document.isHaveMemberOf("number", Item::Type::INT64));
    EXPECT_FALSE(document.isHaveMemberOf("number", Item::Type::STRING));
    EXPECT_FALSE(document.isHaveMemberOf("missing", Item::Type::INT));
    EXPECT_FALSE(document.isHaveMemberOf(nullptr, Item::Type::INT));
    Item inner = document.getMember("inner");
    // The inner "uuid" is the number 12; the text of the same name one level up does not count.
    EXPECT_FALSE(inner.isHaveMemberOf("uuid", Item::Type::STRING));
    EXPECT_FALSE(document.getMember("number").isHaveMemberOf("uuid", Item::Type::STRING)) << "not an object";
    EXPECT_FALSE(Item().isHaveMemberOf("uuid", Item::Type::STRING)) << "an item pointing nowhere";
    EXPECT_TRUE(log.lines().empty());
}

TEST(JsonItemTest, WideIntegerReadsAs64BitOnly) {
    Document document("{\"big\":4294967296}");
    TestSupport::LogCapture log;
    EXPECT_EQ(document.getMember("big").getInt64(), 4294967296LL);
    EXPECT_EQ(log.countAsserts(), 0);
    // The low 32 bits of 2 to the 32nd are 0 too, so the value alone would not tell a refusal from
    // a cut-off; the error line below does.
    EXPECT_EQ(document.getMember("big").getInt(), 0);
    EXPECT_EQ(log.countAsserts("getInt"), 1);
}

TEST(JsonItemTest, MissingMemberReadsAsTheSharedNull) {
    Document document("{\"y\":1}");
    TestSupport::LogCapture log;
    Item missing = document.getMember("x");
    ASSERT_EQ(log.lines().size(), 1u);
    const auto& line = log.lines()[0];
    EXPECT_EQ(line.priority, Engine::Log::Priority::ERROR);
    EXPECT_EQ(line.tag, Engine::Log::ASSERT_TAG);
    // The text stops before the line number, so moving code inside Item.cpp does not break the
    // test.
    EXPECT_NE(line.message.find("Item.cpp function:getMember line:"), std::string::npos) << line.message;

    EXPECT_TRUE(missing.isNull());
    EXPECT_FALSE(missing.getBool());
    EXPECT_EQ(missing.getInt(), 0);
    EXPECT_EQ(missing.getInt64(), 0);
    EXPECT_EQ(missing.getDouble(), 0.0);
    // A failed read gives an empty text and not a null pointer, so the result can be used as a C
    // string.
    ASSERT_NE(missing.getString(), nullptr);
    EXPECT_STREQ(missing.getString(), "");
    EXPECT_EQ(missing.getStringLength(), 0u);
    EXPECT_FALSE(document.isHaveMember("x"));
    EXPECT_TRUE(document.isHaveMember("y"));
}

TEST(JsonItemTest, WritingThroughAFailedLookupChangesNothing) {
    Document document("{}");
    TestSupport::LogCapture log;
    Item missing = document.getMember("x");
    missing.setInt(5);
    missing.setString("poison");
    missing.addMember("m").setInt(1);
    missing.addArray().setInt(2);
    // Three setInt() calls above run on a null item, two of them on what addMember() and
    // addArray() returned; how many of them write a line is left open.
    EXPECT_GE(log.countAsserts("setInt"), 1);

    // Every later failed lookup, of any document, still reads null.
    Document other("{}");
    EXPECT_TRUE(other.getMember("z").isNull());
    EXPECT_EQ(other.getMember("z").getInt(), 0);
    EXPECT_EQ(document.getJsonString(), "{}");
}

TEST(JsonItemTest, SizeOfAnEmptyObjectIsZeroWithAnErrorLine) {
    Document document("{}");
    TestSupport::LogCapture log;
    EXPECT_EQ(document.getSize(), 0);
    EXPECT_EQ(log.countAsserts("getSize"), 1);
}

TEST(JsonItemTest, IndexOutsideTheArrayReadsNull) {
    Document document("[1,2]");
    TestSupport::LogCapture log;
    EXPECT_EQ(document[1].getInt(), 2);
    EXPECT_TRUE(document[2].isNull());
    EXPECT_TRUE(document[-1].isNull());
    // One line for index 2, just past the end, and one for -1; the valid index 1 writes none.
    EXPECT_EQ(log.countAsserts("operator[]"), 2);
    Document object("{\"a\":1}");
    EXPECT_TRUE(object[0].isNull());
}

TEST(JsonItemTest, DuplicateMemberNameReturnsTheFirst) {
    Document document;
    document.addMember("a").setInt(1);
    Item second = document.addMember("a");
    // addMember() finds its result by name, and the first match wins. The item therefore points at
    // the old value 1, and a write through it would change that one while the new member stays
    // null.
    EXPECT_EQ(second.getInt(), 1);
    EXPECT_EQ(document.getJsonString(), "{\"a\":1,\"a\":null}");
}

TEST(JsonItemTest, SettersReplaceWhateverWasThere) {
    Document document("{\"v\":{\"deep\":[1,2]}}");
    Item value = document.getMember("v");
    // The same item is used through all the changes of kind below: a setter replaces the value in
    // place, so the handle stays usable.
    value.setInt64(-4294967296LL);
    EXPECT_EQ(document.getJsonString(), "{\"v\":-4294967296}");
    value.setBool(true);
    EXPECT_TRUE(value.getBool());
    value.setUint64(18446744073709551615ULL);
    EXPECT_EQ(value.getUint64(), 18446744073709551615ULL);
    value.setDouble(0.25);
    EXPECT_EQ(value.getDouble(), 0.25);
    // A null pointer is stored as an empty text.
    value.setString(nullptr);
    EXPECT_STREQ(value.getString(), "");
}

TEST(JsonItemTest, DefaultItemIsNullAndRefusesWrites) {
    Item item;
    TestSupport::LogCapture log;
    EXPECT_TRUE(item.isNull());
    EXPECT_STREQ(item.getString(), "");
    // An item without a document has nowhere to write, so each of the three calls is refused with
    // one line of its own.
    item.setString("x");
    item.addMember("a");
    item.addArray();
    EXPECT_EQ(log.countAsserts("setString"), 1);
    EXPECT_EQ(log.countAsserts("addMember"), 1);
    EXPECT_EQ(log.countAsserts("addArray"), 1);
}

namespace {

// Counts lookups, to show that addMember looks the member up through the
// virtual slot.
class CountingItem : public Item {
public:
    using Item::Item;
    Item getMember(const char* name) const override {
        ++mGetMemberCalls;
        return Item::getMember(name);
    }
    // Mutable because getMember() is const and still has to count.
    mutable int mGetMemberCalls = 0;
};

}  // namespace

TEST(JsonItemTest, AddMemberAnswersThroughTheVirtualGetMember) {
    rapidjson::Document raw;
    raw.SetObject();
    // A rapidjson::Document is itself a Value, so raw can be passed in both places.
    CountingItem item(&raw, &raw);
    item.addMember("k").setInt(3);
    // One lookup for one addMember(): the returned item comes from the overridden getMember().
    // Reading raw directly afterwards shows that the 3 went into that tree and not into a copy.
    EXPECT_EQ(item.mGetMemberCalls, 1);
    EXPECT_EQ(raw["k"].GetInt(), 3);
}
