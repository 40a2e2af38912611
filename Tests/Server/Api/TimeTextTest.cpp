#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>

#include "Server/Api/Api.h"

namespace {

std::string libraryText(int64_t seconds, char separator) {
    time_t t = static_cast<time_t>(seconds);
    struct tm local {};
    localtime_r(&t, &local);
    char text[64];
    std::snprintf(text, sizeof(text), "%04d%c%02d%c%02d %02d:%02d:%02d", local.tm_year + 1900, separator,
                  local.tm_mon + 1, separator, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

// The answers' times read as the C library's local time does, in zones with
// summer time, with quarter-hour offsets and west of UTC, around the changes
// of offset, leap days and the turn of a century. Each zone on a thread of
// its own: a thread keeps the offsets it has looked up.
TEST(TimeTextTest, ReadsAsTheLibrarysLocalTimeInEveryZoneAroundItsChanges) {
    const char* const ZONES[] = {"UTC", "America/New_York", "Asia/Kathmandu", "Australia/Lord_Howe",
                                 "Europe/Berlin"};
    const int64_t TIMES[] = {
        0,          951782400,  951868799,   // 1970; 2000-02-29 and its last second
        1710054000, 1710054001, 1710053999,  // 2024-03-10 07:00 UTC, New York's spring change
        1730613600, 1730617200, 1730620800,  // 2024-11-03 around New York's fall change
        1711846800, 1711846799, 1711850400,  // 2024-03-31 01:00 UTC, Berlin's change
        1712415600, 1712417400,              // 2024-04-07, Lord Howe's half-hour change
        4102444799, 4102444800, 1798761599,  // the last second of 2099, of 2026
        -86400,     -1};
    const char* previous = std::getenv("TZ");
    std::string saved = previous ? previous : "";
    for (const char* zone : ZONES) {
        setenv("TZ", zone, 1);
        tzset();
        std::thread([zone, &TIMES] {
            for (int64_t seconds : TIMES) {
                for (int64_t near : {seconds, seconds + 450, seconds - 901}) {
                    EXPECT_EQ(Server::Api::formatTime(near, '/'), libraryText(near, '/'))
                        << zone << " " << near;
                }
            }
            EXPECT_EQ(Server::Api::formatTime(1730613600, '-'), libraryText(1730613600, '-')) << zone;
        }).join();
    }
    if (previous) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

}  // namespace
