#pragma once

#include <string>
#include <vector>

#include "Engine/Base/Log.h"

namespace TestSupport {

// Collects the log lines written while it lives, so that a test can check
// which failures were reported. Restores the previous sink when destroyed.
class LogCapture {
public:
    struct Line {
        Engine::Log::Priority priority;
        std::string tag;
        std::string message;
    };

    LogCapture() {
        mPrevious = Engine::Log::setSink(
            [this](Engine::Log::Priority priority, const std::string& tag, const std::string& message) {
                mLines.push_back({priority, tag, message});
            });
    }
    ~LogCapture() { Engine::Log::setSink(mPrevious); }

    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& lines() const { return mLines; }
    void clear() { mLines.clear(); }

    // Assertion lines (error priority, assertion tag) naming this function.
    int countAsserts(const std::string& function) const {
        int count = 0;
        for (const Line& line : mLines) {
            if (line.priority == Engine::Log::Priority::ERROR && line.tag == Engine::Log::ASSERT_TAG &&
                line.message.find(" function:" + function + " line:") != std::string::npos) {
                ++count;
            }
        }
        return count;
    }
    int countAsserts() const {
        int count = 0;
        for (const Line& line : mLines) {
            if (line.tag == Engine::Log::ASSERT_TAG) {
                ++count;
            }
        }
        return count;
    }
    bool contains(const std::string& text) const {
        for (const Line& line : mLines) {
            if (line.message.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

private:
    Engine::Log::Sink mPrevious;
    std::vector<Line> mLines;
};

}  // namespace TestSupport
