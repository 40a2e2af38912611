/*
 * Converts between calendar fields and their outside forms: a tm, a separated text and a JSON
 * object. Each constructor zeroes the fields through the default constructor, and the ones with an
 * argument then hand over to one of the two set methods. These fill the six date and time fields,
 * which the getters print back as zero-padded text.
 */
#include "App/Data/DateTime.h"

#include <cstdio>
#include <cstdlib>

#include "Library/File/Json/Item.h"
#include "Library/Utility/Utility.h"

namespace App {
namespace Data {

namespace {

// The leading number as atoi reads it, kept to its low 16 bits. strtol is
// used because atoi is undefined on overflow.
uint16_t leadingNumber(const std::string& text) {
    // Text with no leading number gives 0. Only the low 16 bits stay, so "65537" becomes 1 and
    // "-1" becomes 65535.
    long value = std::strtol(text.c_str(), nullptr, 10);
    return static_cast<uint16_t>(static_cast<unsigned long>(value));
}

void dropThrough(std::string& text, char c) {
    std::string::size_type position = text.find(c);
    if (position != std::string::npos) {
        text.erase(0, position + 1);
    }
}

}  // namespace

DateTime::DateTime() : mYear(0), mMonth(0), mDay(0), mHour(0), mMinute(0), mSecond(0), mTimestamp(0) {}

DateTime::DateTime(const Library::File::Json::Item* pItem) : DateTime() {
    if (pItem == nullptr) {
        return;
    }
    set(pItem->getMember("datetime").getString(), '/');
    mTimestamp = pItem->getMember("timestamp").getInt64();
}

DateTime::DateTime(const tm* pTime) : DateTime() { set(pTime); }

DateTime::DateTime(const char* text, char separator) : DateTime() { set(text, separator); }

void DateTime::set(const tm* pTime) {
    if (pTime == nullptr) {
        return;
    }
    // A tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
    mYear = static_cast<uint16_t>(pTime->tm_year + 1900);
    mMonth = static_cast<uint16_t>(pTime->tm_mon + 1);
    mDay = static_cast<uint16_t>(pTime->tm_mday);
    mHour = static_cast<uint16_t>(pTime->tm_hour);
    mMinute = static_cast<uint16_t>(pTime->tm_min);
    mSecond = static_cast<uint16_t>(pTime->tm_sec);
}

void DateTime::set(const char* text, char separator) {
    // A working copy that is eaten from the front; null counts as empty text and gives six zeros.
    // With '/', "2024/03" reads 2024, then 3, and the day and the time fields all repeat that 3.
    std::string rest = text ? text : "";
    mYear = leadingNumber(rest);
    dropThrough(rest, separator);
    mMonth = leadingNumber(rest);
    dropThrough(rest, separator);
    mDay = leadingNumber(rest);
    dropThrough(rest, ' ');
    mHour = leadingNumber(rest);
    dropThrough(rest, ':');
    mMinute = leadingNumber(rest);
    dropThrough(rest, ':');
    mSecond = leadingNumber(rest);
}

void DateTime::setNow() {
    tm now{};
    Library::Utility::getDate(&now);
    set(&now);
}

std::string DateTime::getDate(char separator) const {
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "%04d%c%02d%c%02d", mYear, separator, mMonth, separator, mDay);
    return buffer;
}

std::string DateTime::getDateTime(char separator) const {
    char buffer[48];
    // A field has at most five digits, so the text needs no more than 35 characters and the
    // terminator.
    std::snprintf(buffer, sizeof(buffer), "%04d%c%02d%c%02d %02d:%02d:%02d", mYear, separator, mMonth,
                  separator, mDay, mHour, mMinute, mSecond);
    return buffer;
}

}  // namespace Data
}  // namespace App
