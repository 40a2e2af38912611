#pragma once

#include <string>

namespace Hosts {

// The host application's methods as a headless run honours them: nothing is
// shown, addresses are only logged, shares report that no social app took
// them (so the game falls back to the web page), the device height is the
// design height.
class HeadlessPlatform {
public:
    void install();
    void uninstall();

    const std::string& getLastOpenedUrl() const { return mLastUrl; }

private:
    std::string mLastUrl;
};

}  // namespace Hosts
