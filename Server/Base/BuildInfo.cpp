/*
 * Returns the version and commit from the generated build header, and joins them into one line for
 * a given program name.
 */
#include "Server/Base/BuildInfo.h"

#include <BrindlemoorBuildInfo.h>

namespace Server {
namespace BuildInfo {

const char* version() { return BRINDLEMOOR_VERSION; }

const char* commit() { return BRINDLEMOOR_COMMIT; }

std::string versionLine(const char* program) {
    return std::string(program) + " " + version() + " (commit " + commit() + ")\n";
}

}  // namespace BuildInfo
}  // namespace Server
