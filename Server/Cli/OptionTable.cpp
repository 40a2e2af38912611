/*
 * Checks numeric option values against their range and lays out help lines in two columns.
 */
#include "Server/Cli/OptionTable.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace Server {
namespace Cli {

bool readNumber(const std::string& option, const std::string& text, long long low, long long high,
                long long& out, std::string& error) {
    // strtoll sets errno on overflow but never clears it, so an old error would reject a good
    // number.
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || errno != 0 || *end != '\0' || value < low || value > high) {
        error = option + " takes " + std::to_string(low) + " to " + std::to_string(high) + ", not \"" + text +
                "\"";
        return false;
    }
    out = value;
    return true;
}

std::string alignedLines(const std::vector<std::pair<std::string, std::string>>& lines) {
    size_t width = 0;
    for (const auto& line : lines) {
        width = std::max(width, line.first.size());
    }
    std::string text;
    for (const auto& line : lines) {
        // The widest entry gets two spaces; beside a width of 9, a 6-character one gets 5.
        text += "  " + line.first + std::string(width + 2 - line.first.size(), ' ') + line.second + "\n";
    }
    return text;
}

}  // namespace Cli
}  // namespace Server
