#pragma once

#include <gtest/gtest.h>

#include <string>

#include "Server/Cli/OptionTable.h"

namespace ServerTest {

// Each option of a program's table has a line of its usage text, with its default.
template <class S>
void expectUsageListsEveryOption(const Server::Cli::OptionTable<S>& table, const S& defaults,
                                 const std::string& usage) {
    for (const auto& row : table.rows()) {
        const size_t at = usage.find("\n  " + row.syntax() + " ");
        ASSERT_NE(at, std::string::npos) << row.name << " is missing from\n" << usage;
        const std::string line = usage.substr(at + 1, usage.find('\n', at + 1) - at - 1);
        EXPECT_NE(line.find("(default: " + table.helpDefault(row, defaults) + ")"), std::string::npos)
            << line;
    }
}

}  // namespace ServerTest
