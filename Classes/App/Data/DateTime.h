#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace Library::File::Json {
class Item;
}  // namespace Library::File::Json

namespace App {
namespace Data {

// A calendar date and time of day, with the server's timestamp.
class DateTime {
public:
    DateTime();
    // "datetime" (separator '/') and "timestamp" of a server object.
    explicit DateTime(const Library::File::Json::Item* pItem);
    explicit DateTime(const tm* pTime);
    DateTime(const char* text, char separator);

    // Neither set changes mTimestamp.
    void set(const tm* pTime);
    // Reads "year<sep>month<sep>day hour:minute:second" from the front; a
    // part whose separator is missing repeats the number before it.
    void set(const char* text, char separator);
    void setNow();

    std::string getDate(char separator) const;
    std::string getDateTime(char separator) const;

    uint16_t mYear;
    uint16_t mMonth;
    uint16_t mDay;
    uint16_t mHour;
    uint16_t mMinute;
    uint16_t mSecond;
    int64_t mTimestamp;
};

}  // namespace Data
}  // namespace App
