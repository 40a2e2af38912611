#pragma once

#include <string>

namespace Server {
namespace BuildInfo {

// The project's version and the commit the build was made from (`git
// describe`, "unknown" outside a checkout).
const char* version();
const char* commit();

// What --version prints: "PROGRAM VERSION (commit COMMIT)\n".
std::string versionLine(const char* program);

}  // namespace BuildInfo
}  // namespace Server
