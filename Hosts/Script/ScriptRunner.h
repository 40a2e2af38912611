#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace Engine {
class Node;
}

namespace Hosts {

// Runs an acceptance script against the running scene: one command a line,
// '#' starts a comment. The host supplies the frame step (so the desktop host
// can draw while a script runs).
class ScriptRunner {
public:
    // Runs one frame of the virtual clock (1/30 s).
    using FrameStep = std::function<void()>;
    // Host commands beyond the language (background, foreground, ...):
    // return true when the command was known; set error on failure.
    using ExtraCommand =
        std::function<bool(const std::string& command, const std::string& rest, std::string& error)>;

    // The longest wait a script may ask for (about 31 years of game time):
    // its frames fit a 64-bit count with room to spare.
    static constexpr long long MAX_SECONDS = 1000000000LL;

    ScriptRunner(FrameStep step, std::ostream& out);

    void setExtraCommand(ExtraCommand extra) { mExtra = std::move(extra); }
    void setFramesPerSecond(int fps) { mFramesPerSecond = fps; }

    // Runs the whole script; false at the first failure, with mError set to
    // "line N: <line>: <reason>".
    bool runFile(const std::string& path);
    bool runText(const std::string& text, const std::string& sourceName);
    const std::string& getError() const { return mError; }

    // True when the node is a widget and no widget from it up to the root is
    // disabled.
    static bool isEnabled(const Engine::Node* node);
    // The text a node shows (label, button title, text field), or "".
    static std::string textOf(const Engine::Node* node);
    // The frames of a number of seconds written in a script; false for a
    // text that is no number, a negative one, or more than MAX_SECONDS.
    static bool framesOf(const std::string& seconds, int framesPerSecond, int64_t& frames);
    // Prints the running node tree.
    static void dump(std::ostream& out);
    // The class of the top screen, or "" when none.
    static std::string topScreenClass();

    // One command of the script language: its name, the member that runs it
    // on the rest of the line, and how it is written with what it does (one
    // or more usages). The usages are the command table of
    // Hosts/Headless/README.md.
    struct Usage {
        const char* syntax;
        const char* meaning;
    };
    using Handler = bool (ScriptRunner::*)(const std::string& rest, std::string& reason);
    struct Command {
        const char* name;
        Handler handler;
        std::vector<Usage> usages;
    };
    static const std::vector<Command>& commands();
    // The Markdown table of every command's usages, header included.
    static std::string usageTable();

private:
    bool runLine(const std::string& line, std::string& reason);
    bool runAdvance(const std::string& rest, std::string& reason);
    bool runTap(const std::string& rest, std::string& reason);
    bool runDrag(const std::string& rest, std::string& reason);
    bool runType(const std::string& rest, std::string& reason);
    bool runExpect(const std::string& rest, std::string& reason);
    bool runExpectText(const std::string& rest, std::string& reason);
    bool runWaitFor(const std::string& rest, std::string& reason);
    bool runWaitForText(const std::string& rest, std::string& reason);
    bool runExpectSave(const std::string& rest, std::string& reason);
    bool runSetCoins(const std::string& rest, std::string& reason);
    bool runWaitForNumber(const std::string& rest, std::string& reason);
    bool runRunTo(const std::string& rest, std::string& reason);
    bool runPlay(const std::string& rest, std::string& reason);
    bool runTapIfShown(const std::string& rest, std::string& reason);
    bool runExpectColor(const std::string& rest, std::string& reason);
    bool runScreen(const std::string& rest, std::string& reason);
    bool runDump(const std::string& rest, std::string& reason);
    bool runEcho(const std::string& rest, std::string& reason);
    bool runWriteReplay(const std::string& rest, std::string& reason);
    bool runBackground(const std::string& rest, std::string& reason);
    bool runForeground(const std::string& rest, std::string& reason);
    bool runFocusLost(const std::string& rest, std::string& reason);
    bool runLatency(const std::string& rest, std::string& reason);
    bool runRealTimeLatency(const std::string& rest, std::string& reason);
    // A command the host runs (background, foreground); unknown without one.
    bool runHostCommand(const std::string& command, const std::string& rest, std::string& reason);
    void advanceFrames(int64_t frames);
    bool tap(const std::string& path, std::string& reason);
    bool drag(const std::string& path, float dx, float dy, std::string& reason);
    bool play(int64_t frames, std::string& reason);
    bool type(const std::string& path, const std::string& text, std::string& reason);
    bool check(const std::string& path, const std::string& state, std::string& reason) const;
    static bool checkPlace(const std::string& path, const std::string& state, std::string& reason);

    FrameStep mStep;
    std::ostream& mOut;
    ExtraCommand mExtra;
    int mFramesPerSecond = 30;
    std::string mError;
};

}  // namespace Hosts
