#pragma once

#include <fstream>
#include <string>

namespace ServerTest {

// The first `cells` cells of each row of the first table headed `header`
// after the line `after` of a README in the source tree, as
// "| a | b |" lines; the header and its rule are left out.
inline std::string readmeTable(const std::string& readme, const std::string& after, const std::string& header,
                               size_t cells) {
    std::ifstream in(std::string(BRINDLEMOOR_SOURCE_DIR) + "/" + readme);
    std::string rows;
    std::string line;
    bool isAfter = false;
    bool isInTable = false;
    while (std::getline(in, line)) {
        if (!isAfter) {
            isAfter = line.compare(0, after.size(), after) == 0;
        } else if (!isInTable) {
            isInTable = line == header;
        } else if (line.empty() || line[0] != '|') {
            break;
        } else if (line.compare(0, 4, "|---") != 0) {
            std::string row = "|";
            size_t start = 1;
            for (size_t cell = 0; cell < cells; ++cell) {
                size_t end = line.find('|', start);
                std::string text =
                    line.substr(start, end == std::string::npos ? std::string::npos : end - start);
                text.erase(0, text.find_first_not_of(' '));
                text.erase(text.find_last_not_of(' ') + 1);
                row += " " + text + " |";
                start = end == std::string::npos ? line.size() : end + 1;
            }
            rows += row + "\n";
        }
    }
    return rows;
}

}  // namespace ServerTest
