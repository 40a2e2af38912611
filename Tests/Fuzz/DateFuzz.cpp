// The date reader: any text and separator give a date that writes itself
// out without fault.
#include "App/Data/DateTime.h"
#include "Fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char separator = size > 0 ? static_cast<char>(data[0]) : '/';
    const std::string text = size > 0 ? Fuzz::textOf(data + 1, size - 1) : std::string();
    App::Data::DateTime dateTime;
    dateTime.set(text.c_str(), separator);
    dateTime.getDate('/');
    dateTime.getDateTime('-');
    App::Data::DateTime again;
    again.set(dateTime.getDateTime('/').c_str(), '/');
    return 0;
}
