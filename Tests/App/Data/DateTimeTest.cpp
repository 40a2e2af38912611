/*
 * Checks how DateTime is filled from a calendar struct, a text, the clock and a server object, and
 * how it is written back as text. The separator character belongs to the date part alone; the time
 * part uses colons. The timestamp is a separate value that only the server object fills here, so
 * the shared field check leaves it out and the tests compare it on their own.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "App/Data/DateTime.h"
#include "Library/File/Json/Document.h"
#include "Support/LogCapture.h"

using App::Data::DateTime;

namespace {

void expectFields(const DateTime& t, int year, int month, int day, int hour, int minute, int second) {
    EXPECT_EQ(t.mYear, year);
    EXPECT_EQ(t.mMonth, month);
    EXPECT_EQ(t.mDay, day);
    EXPECT_EQ(t.mHour, hour);
    EXPECT_EQ(t.mMinute, minute);
    EXPECT_EQ(t.mSecond, second);
}

// The C struct counts years from 1900 and months from 0, so May 2016 goes in as 116 and 4.
DateTime make(int year, int month, int day, int hour, int minute, int second) {
    tm calendar{};
    calendar.tm_year = year - 1900;
    calendar.tm_mon = month - 1;
    calendar.tm_mday = day;
    calendar.tm_hour = hour;
    calendar.tm_min = minute;
    calendar.tm_sec = second;
    return DateTime(&calendar);
}

}  // namespace

TEST(DateTimeTest, DefaultIsAllZero) {
    DateTime t;
    expectFields(t, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(t.mTimestamp, 0);
    EXPECT_EQ(t.getDateTime('-'), "0000-00-00 00:00:00");
}

TEST(DateTimeTest, TextsAreZeroPadded) {
    DateTime t = make(2016, 5, 3, 9, 5, 7);
    EXPECT_EQ(t.getDate('/'), "2016/05/03");
    EXPECT_EQ(t.getDateTime('-'), "2016-05-03 09:05:07");
}

TEST(DateTimeTest, ReadsBackWhatGetDateTimeWrites) {
    // Second 60 is a leap second, which the struct allows, and it must survive the round trip
    // unchanged.
    const DateTime original = make(2031, 12, 31, 23, 59, 60);
    // The colon and the space also occur in the time part, so these two show that the reader still
    // splits the text in the right places.
    for (char separator : {'-', '/', '.', ':', ' '}) {
        SCOPED_TRACE(separator);
        DateTime back(original.getDateTime(separator).c_str(), separator);
        expectFields(back, 2031, 12, 31, 23, 59, 60);
    }
}

TEST(DateTimeTest, ReaderOnTextsOfOtherShapes) {
    struct Case {
        const char* text;
        char separator;
        int fields[6];
    };
    // With '-' as separator, "2016/05/12 10:20:30" has none to find, so month and day repeat 2016,
    // while the time is still found after the space. An "x" reads as 0 and the next field carries
    // on as usual. 70000 keeps its low 16 bits, 4464, and the saturated long has all of them set,
    // 0xFFFF.
    const Case cases[] = {
        {"2016-05-12 10:20:30", '-', {2016, 5, 12, 10, 20, 30}},
        {"2016/05/12 10:20:30", '/', {2016, 5, 12, 10, 20, 30}},
        // A missing separator repeats the number before it.
        {"2016-05-12", '-', {2016, 5, 12, 12, 12, 12}},
        {"2016/05/12 10:20:30", '-', {2016, 2016, 2016, 10, 20, 30}},
        {"", '-', {0, 0, 0, 0, 0, 0}},
        {"not a date", '-', {0, 0, 0, 0, 0, 0}},
        {"  2016-x-5 7:8:9", '-', {2016, 0, 5, 7, 8, 9}},
        // Numbers are kept to 16 bits.
        {"70000-1-1", '-', {70000 & 0xFFFF, 1, 1, 1, 1, 1}},
        // Beyond the range of a long: the saturated value, no undefined read.
        {"99999999999999999999-1-1", '-', {0xFFFF, 1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DateTime t(c.text, c.separator);
        const int* f = c.fields;
        expectFields(t, f[0], f[1], f[2], f[3], f[4], f[5]);
    }
    DateTime fromNull(nullptr, '-');
    expectFields(fromNull, 0, 0, 0, 0, 0, 0);
}

TEST(DateTimeTest, SettersLeaveTheTimestamp) {
    DateTime t;
    // An arbitrary marker value, so any write to the timestamp by setNow() or set() would show.
    t.mTimestamp = 1234567890123LL;
    t.setNow();
    EXPECT_EQ(t.mTimestamp, 1234567890123LL);
    EXPECT_GE(t.mYear, 2020);
    EXPECT_GE(t.mMonth, 1);
    EXPECT_LE(t.mMonth, 12);
    t.set("2016-05-12 10:20:30", '-');
    EXPECT_EQ(t.mTimestamp, 1234567890123LL);
}

TEST(DateTimeTest, FromServerObject) {
    // The server writes dates with '/'. Fields and timestamp are read independently: 1463016030 is
    // 01:20:30 UTC on that day, yet the hour stays the 10 of the text.
    Library::File::Json::Document document("{\"datetime\":\"2016/05/12 10:20:30\",\"timestamp\":1463016030}");
    DateTime t(&document);
    expectFields(t, 2016, 5, 12, 10, 20, 30);
    EXPECT_EQ(t.mTimestamp, 1463016030);

    TestSupport::LogCapture log;
    Library::File::Json::Document empty;
    DateTime missing(&empty);
    expectFields(missing, 0, 0, 0, 0, 0, 0);
    // One assert each for the missing datetime and the missing timestamp.
    EXPECT_EQ(log.countAsserts("getMember"), 2);
}
