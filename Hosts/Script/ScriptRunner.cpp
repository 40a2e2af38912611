/*
 * Runs a text script against the live engine, one command per line, and stops at the first that
 * fails. runFile() feeds runText(), which passes each trimmed line to runLine(); that finds the
 * word in commands() and calls its handler with the rest of the line. A handler reports failure by
 * returning false with a reason, which runText() puts into mError with the source and line number.
 * The handlers here let time pass by calling mStep, one frame a call, and look nodes up afresh by
 * path. Names the table lacks, and the host's own commands, go to mExtra.
 */
#include "Hosts/Script/ScriptRunner.h"

#include <cxxabi.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <typeinfo>

#include "App/Model/User.h"
#include "App/Scene/Action/Constant.h"
#include "App/Scene/Action/Hero.h"
#include "App/Scene/Action/Land.h"
#include "App/Scene/Action/Monster.h"
#include "App/Scene/Action/Scene.h"
#include "App/Scene/Main/Scene.h"
#include "App/Scene/Result/Scene.h"
#include "Engine/Event/EventDispatcher.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Node.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Storage/UserDefault.h"
#include "Hosts/Common/NodePath.h"
#include "Hosts/Script/RunPlayer.h"
#include "Hosts/Script/WidgetProbe.h"
#include "Library/Cipher/Base64.h"

namespace Hosts {

namespace {

// Moves in one drag. Each comes after a frame step, so a drag takes ten frames.
constexpr int DRAG_STEPS = 10;
// run-to monster: the monster looked for stands at least this far ahead of
// the hero, who is put this far before it.
constexpr float MONSTER_AHEAD_MIN = 400.0f;
// Smaller than MONSTER_AHEAD_MIN, so the hero is only ever moved forward: a monster exactly 400
// ahead puts him 50 further on.
constexpr float MONSTER_AHEAD_PLACE = 350.0f;

// Refuses unknown operators before any waiting starts, since compare() would take them for "!=".
bool parseCompare(const std::string& op) {
    return op == "<" || op == "<=" || op == "==" || op == ">=" || op == ">" || op == "!=";
}

// The last return stands for "!=" and for whatever else is passed, so op must have gone through
// parseCompare() first.
bool compare(long long value, const std::string& op, long long expected) {
    if (op == "<") return value < expected;
    if (op == "<=") return value <= expected;
    if (op == "==") return value == expected;
    if (op == ">=") return value >= expected;
    if (op == ">") return value > expected;
    return value != expected;
}

// The number counts only if strtoll read the word to its end, so "12m" is refused. The empty word
// needs its own test: strtoll stops at once on the terminator there, which looks like a full read.
bool parseWhole(const std::string& word, long long& value) {
    char* end = nullptr;
    value = std::strtoll(word.c_str(), &end, 10);
    return !word.empty() && *end == '\0';
}

// The first run of digits in a text ("1,027m" gives 1027), with a sign
// right before it.
bool firstNumber(const std::string& text, long long& value) {
    size_t i = text.find_first_of("0123456789");
    if (i == std::string::npos) return false;
    const bool isNegative = i > 0 && text[i - 1] == '-';
    value = 0;
    // Commas are stepped over wherever they stand among the digits: "1,027m" builds 1, 10, 102,
    // 1027 and stops at the "m". The cast is needed because isdigit is undefined for negative
    // values, which the bytes of UTF-8 text can be where char is signed.
    for (; i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == ','); ++i) {
        if (text[i] != ',') value = value * 10 + (text[i] - '0');
    }
    if (isNegative) value = -value;
    return true;
}

// Takes off "\r" as well, so scripts with Windows line ends read the same. A text of blanks alone
// has no first character to keep and gives the empty string.
std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Splits "command rest of line".
void splitCommand(const std::string& line, std::string& command, std::string& rest) {
    size_t space = line.find_first_of(" \t");
    if (space == std::string::npos) {
        command = line;
        rest.clear();
        return;
    }
    command = line.substr(0, space);
    // Blanks around the rest go, those inside it stay, so a text argument keeps its inner spacing.
    // A handler can split the rest again the same way to take off its next word.
    rest = trim(line.substr(space + 1));
}

// Why a frame count was refused, for the script's error line.
std::string framesReason(const std::string& command, const std::string& what) {
    // framesOf() answers malformed and out-of-range times with the same false, so the message
    // names both the expected words and the range.
    return command + " needs " + what + " (0 to " + std::to_string(ScriptRunner::MAX_SECONDS) + " s)";
}

// The whole text must be a number. isfinite refuses "inf" and "nan", which strtof accepts, and
// also a number too large for a float, which it turns into infinity.
bool parseNumber(const std::string& text, float& value) {
    char* end = nullptr;
    value = std::strtof(text.c_str(), &end);
    return end != text.c_str() && *end == '\0' && std::isfinite(value);
}

std::vector<std::string> splitWords(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    std::string word;
    while (in >> word) words.push_back(word);
    return words;
}

// __cxa_demangle allocates its result with malloc, hence std::free as the deleter. A name it
// cannot read is given back as it was.
std::string demangle(const char* name) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                               std::free);
    return status == 0 && out ? std::string(out.get()) : std::string(name);
}

// Half the content size is taken in the node's own space and then converted, so the position and
// scale of the nodes above it are accounted for.
Engine::Vec2 centreOf(const Engine::Node* node) {
    const Engine::Size& size = node->getContentSize();
    return node->convertToWorldSpace(Engine::Vec2(size.width / 2.0f, size.height / 2.0f));
}

// Writes the node before its children, indented two spaces a level, with "-" for an empty name.
// The disabled mark asks about this node alone, while isEnabled() also asks the widgets above it,
// so a button under a disabled panel can appear here without the mark and still fail "expect
// enabled".
void dumpNode(std::ostream& out, const Engine::Node* node, int depth) {
    out << std::string(static_cast<size_t>(depth) * 2, ' ')
        << (node->getName().empty() ? "-" : node->getName()) << " [" << node->getDescription() << "]";
    if (!node->isVisible()) out << " hidden";
    if (WidgetProbe::isWidget(node) && !WidgetProbe::isWidgetEnabled(node)) out << " disabled";
    Engine::Vec2 p = node->getPosition();
    out << " pos=(" << p.x << "," << p.y << ")";
    std::string text = WidgetProbe::textOf(node);
    if (!text.empty()) out << " text=\"" << text << "\"";
    out << "\n";
    for (const Engine::Node* child : node->getChildren()) dumpNode(out, child, depth + 1);
}

}  // namespace

// A stream cannot be copied, so mOut refers to the caller's, which must outlive the runner.
ScriptRunner::ScriptRunner(FrameStep step, std::ostream& out) : mStep(std::move(step)), mOut(out) {}

// The file is read whole before its first line runs, so a command that writes to it does not
// change the script being played. The path serves as the source name in error messages.
bool ScriptRunner::runFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        mError = "cannot read script file: " + path;
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return runText(ss.str(), path);
}

// Stops at the first failing line and leaves the rest unrun; mError is written only then.
bool ScriptRunner::runText(const std::string& text, const std::string& sourceName) {
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        // Counted before blank and comment lines are skipped, so the number in an error matches
        // the line in the file.
        ++number;
        std::string line = trim(raw);
        // A "#" makes a comment only as the first character after trimming; later in a line it
        // belongs to the command's text.
        if (line.empty() || line[0] == '#') continue;
        std::string reason;
        if (!runLine(line, reason)) {
            mError = sourceName + ": line " + std::to_string(number) + ": " + line + ": " + reason;
            return false;
        }
    }
    return true;
}

// One table serves both runLine(), which searches it by exact name, and usageTable(), which prints
// it, so a new command is added here once. The order matters only for the printed table. A command
// with several forms, such as run-to, has one entry and one handler but several usages. The host's
// commands are listed too, so that they are printed, though their handlers only pass them on.
const std::vector<ScriptRunner::Command>& ScriptRunner::commands() {
    static const std::vector<Command> COMMANDS = {
        {"advance",
         &ScriptRunner::runAdvance,
         {{"advance SECONDS", "run frames for that long (SECONDS × 30 frames)"}}},
        {"tap",
         &ScriptRunner::runTap,
         {{"tap PATH",
           "a touch began and ended at the centre of the node, through the real touch dispatch: a disabled "
           "widget, or one covered by another that takes the touch, does not react"}}},
        {"drag",
         &ScriptRunner::runDrag,
         {{"drag PATH DX DY",
           "a touch began at the node's centre, moved in 10 steps (one frame each) by DX, DY design points, "
           "ended"}}},
        {"type",
         &ScriptRunner::runType,
         {{"type PATH TEXT",
           "begin editing the text field at PATH, set TEXT (the rest of the line, UTF-8), end editing"}}},
        {"expect",
         &ScriptRunner::runExpect,
         {{"expect PATH STATE",
           "STATE is `visible` (the node and all its ancestors are visible), `hidden` (not visible), "
           "`enabled` (a widget, and no widget from it up to the root is disabled), `disabled`, `absent` (no "
           "such node), `onscreen` (shown, and its whole drawn rectangle lies inside the visible screen) or "
           "`centred` (shown, and the centre of its drawn rectangle is within 2 % of the screen's width from "
           "the screen's centre, horizontally)"}}},
        {"expect-text",
         &ScriptRunner::runExpectText,
         {{"expect-text PATH TEXT",
           "the text the node shows (label, button title, text field) is exactly TEXT, the rest of the "
           "line"}}},
        {"wait-for",
         &ScriptRunner::runWaitFor,
         {{"wait-for PATH visible|hidden|absent SECONDS",
           "advance frame by frame until the state holds, or fail after SECONDS"}}},
        {"wait-for-text",
         &ScriptRunner::runWaitForText,
         {{"wait-for-text PATH SECONDS TEXT",
           "advance frame by frame until the node at PATH shows TEXT (the rest of the line), or fail after "
           "SECONDS"}}},
        {"expect-save",
         &ScriptRunner::runExpectSave,
         {{"expect-save KEY TEXT",
           "the save data holds exactly TEXT (the rest of the line) as the string under KEY"}}},
        {"set-coins",
         &ScriptRunner::runSetCoins,
         {{"set-coins N",
           "test set-up: writes N as the player's coin count on the server through the game's own session, "
           "and waits for the answer"}}},
        {"wait-for-number",
         &ScriptRunner::runWaitForNumber,
         {{"wait-for-number PATH OP N SECONDS",
           "advance frame by frame until the first number in the node's text (digit grouping dropped: "
           "\"1,027m\" is 1027) compares to N by OP (`<`, `<=`, `==`, `>=`, `>`, `!=`), or fail after "
           "SECONDS; 0 checks at once"}}},
        {"run-to",
         &ScriptRunner::runRunTo,
         {{"run-to METRES",
           "test set-up: the hero of the running action scene is put at that metre of the current stage, on "
           "the ground there if there is any (a gap leaves him falling)"},
          {"run-to monster",
           "test set-up: the hero is put 350 before the nearest living monster at least 400 ahead of him, on "
           "that monster's ground"}}},
        {"play",
         &ScriptRunner::runPlay,
         {{"play SECONDS",
           "test set-up for long runs: a careful player plays the running action scene through its controls "
           "(jumps at the ground's end and for a speed-up item, slashes monsters ahead, fires the lit boost, "
           "takes the revival offered) until the run has left the screen or the seconds are over; prints "
           "`play: reached stage N, B boosts, S speed-ups`"}}},
        {"tap-if-shown",
         &ScriptRunner::runTapIfShown,
         {{"tap-if-shown PATH",
           "test set-up for long runs: `tap PATH` when the node is there to be touched, nothing otherwise"}}},
        {"expect-color",
         &ScriptRunner::runExpectColor,
         {{"expect-color PATH R G B",
           "the node's own colour (its tint, not its parent's) is exactly R G B"}}},
        {"screen", &ScriptRunner::runScreen, {{"screen", "prints `screen <class of the top screen>`"}}},
        {"dump",
         &ScriptRunner::runDump,
         {{"dump", "prints the running node tree: names, kinds, hidden/disabled marks, positions, texts"}}},
        {"echo", &ScriptRunner::runEcho, {{"echo TEXT", "prints TEXT"}}},
        {"write-replay",
         &ScriptRunner::runWriteReplay,
         {{"write-replay FILE",
           "adds the replay of the run the result screen shows to FILE, one line in the wire's text form, "
           "followed by the numbers it showed"}}},
        {"background",
         &ScriptRunner::runBackground,
         {{"background",
           "the application goes to the background (frame loop stopped, sound paused; a run in progress "
           "opens its pause overlay); a host without one does not know the command"}}},
        {"foreground",
         &ScriptRunner::runForeground,
         {{"foreground", "the application comes back from the background"}}},
        {"focus-lost",
         &ScriptRunner::runFocusLost,
         {{"focus-lost",
           "the application loses the input focus but stays seen and running (a run in progress opens its "
           "pause overlay); a host without one does not know the command"}}},
        {"latency",
         &ScriptRunner::runLatency,
         {{"latency INPUT PATH MAX-MS",
           "the time from the input (a key's name, or tap:NODE, a touch on that node held for a tenth of a "
           "second, timed from its release, on which the game acts) to the first frame drawn with the node "
           "at "
           "PATH moved up or down by more than a point, on a 60 Hz display simulated on the script's clock; "
           "prints `latency: MS ms` (a tap's also `(from the press MS ms)`) and fails over MAX-MS; a host "
           "without one does not know the command"}}},
        {"realtime-latency",
         &ScriptRunner::runRealTimeLatency,
         {{"realtime-latency INPUT PATH TIMES",
           "the same on the real clock, TIMES inputs through the window's event queue and frame loop (a tap "
           "as the mouse's left button); prints `realtime-latency: median MS ms, longest MS ms of TIMES keys "
           "(...)`, for taps `... of TIMES taps from the release, from the press median MS ms (...)`; a host "
           "without a window does not know the command"}}},
    };
    return COMMANDS;
}

// Gives one row per usage, not per command, so run-to fills two rows. Only the syntax has its bars
// escaped; a meaning goes in as it stands and so must not contain a bar.
std::string ScriptRunner::usageTable() {
    std::string table = "| Command | Meaning |\n|---|---|\n";
    for (const Command& command : commands()) {
        for (const Usage& usage : command.usages) {
            std::string syntax;
            // A bar inside a table cell is written \| in Markdown.
            for (const char* c = usage.syntax; *c != '\0'; ++c)
                syntax += *c == '|' ? std::string("\\|") : std::string(1, *c);
            table += "| `" + syntax + "` | " + usage.meaning + " |\n";
        }
    }
    return table;
}

// The table is searched first, so a host cannot replace a command that stands in it.
bool ScriptRunner::runLine(const std::string& line, std::string& reason) {
    std::string command, rest;
    splitCommand(line, command, rest);
    for (const Command& entry : commands()) {
        if (command == entry.name) return (this->*entry.handler)(rest, reason);
    }
    // The return value of mExtra says whether it knew the command, and an empty reason says
    // whether the command succeeded. A host command that fails must therefore set the reason, or
    // the script goes on as if it had worked.
    if (mExtra && mExtra(command, rest, reason)) {
        return reason.empty();
    }
    reason = "unknown command \"" + command + "\"";
    return false;
}

// The seconds are only an upper limit; play() returns earlier when the run has left the screen.
bool ScriptRunner::runPlay(const std::string& rest, std::string& reason) {
    int64_t frames = 0;
    if (!framesOf(rest, mFramesPerSecond, frames)) {
        reason = framesReason("play", "a number of seconds");
        return false;
    }
    return play(frames, reason);
}

// At 30 frames a second "advance 1.5" steps 45 frames; "advance 0" is allowed and steps none.
bool ScriptRunner::runAdvance(const std::string& rest, std::string& reason) {
    int64_t frames = 0;
    if (!framesOf(rest, mFramesPerSecond, frames)) {
        reason = framesReason("advance", "a number of seconds");
        return false;
    }
    advanceFrames(frames);
    return true;
}

// The whole rest of the line is the path, blanks included, unlike in commands that split their
// words.
bool ScriptRunner::runTap(const std::string& rest, std::string& reason) {
    if (rest.empty()) {
        reason = "tap needs a node path";
        return false;
    }
    return tap(rest, reason);
}

bool ScriptRunner::runTapIfShown(const std::string& rest, std::string& reason) {
    // Test set-up for long runs: taps the node when a player could see
    // it, and goes on without it otherwise.
    if (rest.empty()) {
        reason = "tap-if-shown needs a node path";
        return false;
    }
    // A node that is missing or hidden counts as success with nothing done. Whether it is enabled
    // is not asked, so a shown but disabled button is still sent the touch.
    if (NodePath::find(rest, true) == nullptr) return true;
    return tap(rest, reason);
}

bool ScriptRunner::runDrag(const std::string& rest, std::string& reason) {
    std::vector<std::string> words = splitWords(rest);
    float dx = 0.0f, dy = 0.0f;
    // The count is tested first, because words[1] and words[2] exist only when it is three.
    if (words.size() != 3 || !parseNumber(words[1], dx) || !parseNumber(words[2], dy)) {
        reason = "drag needs a node path and two numbers: drag PATH DX DY";
        return false;
    }
    return drag(words[0], dx, dy, reason);
}

// Only the path is split off, so the text keeps its inner blanks. An empty text is allowed and
// passed on as such.
bool ScriptRunner::runType(const std::string& rest, std::string& reason) {
    std::string path, text;
    splitCommand(rest, path, text);
    if (path.empty()) {
        reason = "type needs a node path and a text";
        return false;
    }
    return type(path, text, reason);
}

// Checks only the number of words; an unknown state is refused by check().
bool ScriptRunner::runExpect(const std::string& rest, std::string& reason) {
    std::vector<std::string> words = splitWords(rest);
    if (words.size() != 2) {
        reason =
            "expect needs a node path and one of visible, hidden, enabled, disabled, absent, onscreen, "
            "centred";
        return false;
    }
    return check(words[0], words[1], reason);
}

bool ScriptRunner::runExpectText(const std::string& rest, std::string& reason) {
    std::string path, text;
    splitCommand(rest, path, text);
    if (path.empty()) {
        reason = "expect-text needs a node path and a text";
        return false;
    }
    // Hidden nodes are found too, so a text can be checked before its node is shown.
    Engine::Node* node = NodePath::find(path, false);
    if (node == nullptr) {
        reason = "no node at " + path;
        return false;
    }
    std::string shown = textOf(node);
    if (shown != text) {
        reason = "text is \"" + shown + "\", expected \"" + text + "\"";
        return false;
    }
    return true;
}

// Takes only the states that make sense to wait for here; the other states of expect are refused
// before any frame runs.
bool ScriptRunner::runWaitFor(const std::string& rest, std::string& reason) {
    std::vector<std::string> words = splitWords(rest);
    int64_t frames = 0;
    if (words.size() != 3 || (words[1] != "visible" && words[1] != "hidden" && words[1] != "absent") ||
        !framesOf(words[2], mFramesPerSecond, frames)) {
        reason = framesReason("wait-for", "a node path, visible|hidden|absent and a number of seconds");
        return false;
    }
    // Checks once more than it steps, so a state reached by the last step still counts: 2 s at 30
    // frames a second is 60 steps and 61 checks. With 0 s it checks once and steps nothing. The
    // other waiting commands use the same loop.
    for (int64_t i = 0; i <= frames; ++i) {
        // A failed check only means "not yet", even when the node does not exist so far, so its
        // reason is dropped.
        std::string ignored;
        if (check(words[0], words[1], ignored)) return true;
        if (i < frames) advanceFrames(1);
    }
    reason = "still not " + words[1] + " after " + words[2] + " s";
    return false;
}

bool ScriptRunner::runWaitForText(const std::string& rest, std::string& reason) {
    // wait-for-text PATH SECONDS TEXT: the text is the rest of the line.
    std::string path, after;
    splitCommand(rest, path, after);
    // The seconds stand before the text so that both can be taken off the front, leaving the text
    // whole with its blanks.
    std::string secondsWord, text;
    splitCommand(after, secondsWord, text);
    int64_t frames = 0;
    if (path.empty() || !framesOf(secondsWord, mFramesPerSecond, frames)) {
        reason = framesReason("wait-for-text", "a node path, a number of seconds and a text");
        return false;
    }
    std::string shown;
    for (int64_t i = 0; i <= frames; ++i) {
        Engine::Node* node = NodePath::find(path, false);
        // Cleared while the node is missing, so the final message does not quote a text from an
        // earlier frame. The node itself is tested below as well, or waiting for an empty text
        // would succeed without one.
        shown = node != nullptr ? textOf(node) : std::string();
        if (node != nullptr && shown == text) return true;
        if (i < frames) advanceFrames(1);
    }
    reason = "text is still \"" + shown + "\" after " + secondsWord + " s, expected \"" + text + "\"";
    return false;
}

bool ScriptRunner::runExpectSave(const std::string& rest, std::string& reason) {
    // expect-save KEY TEXT: the text the save data holds under KEY.
    std::string key, text;
    splitCommand(rest, key, text);
    if (key.empty()) {
        reason = "expect-save needs a key and a text";
        return false;
    }
    Engine::UserDefault* store = Engine::UserDefault::getInstance();
    // Asked separately so that a missing key is not mistaken for one that holds an empty string.
    if (!store->hasKey(key.c_str())) {
        reason = "the save data has no key " + key;
        return false;
    }
    std::string saved = store->getString(key.c_str());
    if (saved != text) {
        reason = "the save data holds \"" + saved + "\" under " + key + ", expected \"" + text + "\"";
        return false;
    }
    return true;
}

bool ScriptRunner::runSetCoins(const std::string& rest, std::string& reason) {
    // Test set-up: the player's coin count on the server, written with
    // the game's own session.
    char* end = nullptr;
    long value = std::strtol(rest.c_str(), &end, 10);
    // The upper limit is the largest 32-bit int, so the cast below keeps the value.
    if (rest.empty() || *end != '\0' || value < 0 || value > 2147483647L) {
        reason = "set-coins needs a count from 0 to 2147483647";
        return false;
    }
    // Shared with the callback, which may come after this method has given up and returned; its
    // own copy of the pointer keeps the flag alive until then.
    std::shared_ptr<bool> isDone = std::make_shared<bool>(false);
    App::Model::User::setCoinNum(static_cast<int>(value), [isDone]() { *isDone = true; });
    // Waits by running frames, at most ten seconds' worth: 300 at 30 frames a second. The limit
    // counts script frames, not time on the clock.
    for (int i = 0; i < 10 * mFramesPerSecond && !*isDone; ++i) advanceFrames(1);
    if (!*isDone) {
        reason = "the server did not take the coin count";
        return false;
    }
    return true;
}

bool ScriptRunner::runWaitForNumber(const std::string& rest, std::string& reason) {
    // wait-for-number PATH OP N SECONDS: the first number the node's text
    // shows (digit grouping dropped) compares with N; 0 s checks now.
    std::vector<std::string> words = splitWords(rest);
    int64_t frames = 0;
    long long expected = 0;
    // The word count comes first, since the tests after it read words[1] to words[3]. The operator
    // is checked here because compare() does not refuse one.
    if (words.size() != 4 || !parseCompare(words[1]) || !parseWhole(words[2], expected) ||
        !framesOf(words[3], mFramesPerSecond, frames)) {
        reason = framesReason("wait-for-number",
                              "a node path, one of < <= == >= > !=, a whole number and seconds");
        return false;
    }
    std::string shown;
    for (int64_t i = 0; i <= frames; ++i) {
        Engine::Node* node = NodePath::find(words[0], false);
        shown = node != nullptr ? textOf(node) : std::string();
        long long value = 0;
        // A missing node or a text without digits is not a failure yet; the loop waits on until a
        // number appears that compares as asked.
        if (node != nullptr && firstNumber(shown, value) && compare(value, words[1], expected)) return true;
        if (i < frames) advanceFrames(1);
    }
    reason =
        "text is \"" + shown + "\" after " + words[3] + " s, expected a number " + words[1] + " " + words[2];
    return false;
}

// Changes the hero's position directly, without running a frame; what follows from the move is
// seen once the script advances.
bool ScriptRunner::runRunTo(const std::string& rest, std::string& reason) {
    // Test set-up: the hero of the running action scene stands at that
    // metre of the current stage (on the ground there, if there is any),
    // or, with "monster", 350 before the nearest living monster ahead.
    float metres = 0.0f;
    const bool isMonster = rest == "monster";
    if (!isMonster && (!parseNumber(rest, metres) || metres < 0.0f)) {
        reason = "run-to needs a number of metres or the word monster";
        return false;
    }
    App::Scene::Main::Scene* root = App::Scene::Main::Scene::getInstance();
    // The top screen is the last in the root's list. The cast gives null when that is some other
    // screen, so no root, no screen and the wrong screen all end in the same test below.
    auto* action = root != nullptr && !root->getSceneList().empty()
                       ? dynamic_cast<App::Scene::Action::Scene*>(root->getSceneList().back())
                       : nullptr;
    if (action == nullptr || action->getHero() == nullptr || action->getLand() == nullptr) {
        reason = "no run on the screen";
        return false;
    }
    App::Scene::Action::Hero* hero = action->getHero();
    // The constant is metres per unit of x, so dividing turns metres into a position. For
    // "monster" metres is still 0 and x is replaced below.
    float x = metres / App::Scene::Action::DISTANCE_PER_SCROLL;
    if (isMonster) {
        const App::Scene::Action::Monster* nearest = nullptr;
        for (const App::Scene::Action::Monster* monster : action->getMonsterList()) {
            // Dead monsters and those less than 400 ahead are passed over, so a monster 300 ahead
            // is ignored in favour of one at 900.
            if (!monster->isAlive() || monster->getPositionX() < hero->getPositionX() + MONSTER_AHEAD_MIN)
                continue;
            if (nearest == nullptr || monster->getPositionX() < nearest->getPositionX()) nearest = monster;
        }
        if (nearest == nullptr) {
            reason = "no living monster ahead";
            return false;
        }
        x = nearest->getPositionX() - MONSTER_AHEAD_PLACE;
    }
    hero->setPositionX(x);
    // A height above 0 means there is ground at x. The position must be set first, as fixHeight()
    // takes no argument and has only the hero to go by. Over a gap his height is left alone and he
    // falls from there.
    if (action->getLand()->getHeight(x) > 0.0f) hero->fixHeight();
    return true;
}

bool ScriptRunner::runExpectColor(const std::string& rest, std::string& reason) {
    // expect-color PATH R G B: the node's own colour (a tint), exactly.
    std::vector<std::string> words = splitWords(rest);
    int channels[3] = {0, 0, 0};
    // A wrong word count keeps the loop from starting, so words[1] to words[3] are read only when
    // they exist.
    bool valid = words.size() == 4;
    for (int i = 0; valid && i < 3; ++i) {
        char* end = nullptr;
        long value = std::strtol(words[static_cast<size_t>(i) + 1].c_str(), &end, 10);
        // The test for the end of the word is enough to refuse "12x"; an empty word cannot occur,
        // since splitWords() gives none. The first bad channel ends the loop.
        valid = end != nullptr && *end == '\0' && value >= 0 && value <= 255;
        channels[i] = static_cast<int>(value);
    }
    if (!valid) {
        reason = "expect-color needs a node path and three channels 0..255";
        return false;
    }
    Engine::Node* node = NodePath::find(words[0], false);
    if (node == nullptr) {
        reason = "no node at " + words[0];
        return false;
    }
    const Engine::Color3B& color = node->getColor();
    if (color.r != channels[0] || color.g != channels[1] || color.b != channels[2]) {
        reason = "colour is " + std::to_string(color.r) + " " + std::to_string(color.g) + " " +
                 std::to_string(color.b);
        return false;
    }
    return true;
}

// With no screen up the class name is empty and the line is "screen " alone; this is not a
// failure.
bool ScriptRunner::runScreen(const std::string& rest, std::string& reason) {
    mOut << "screen " << topScreenClass() << std::endl;
    return true;
}

// dumpNode() ends its lines without flushing, so the stream is flushed once after the whole tree.
bool ScriptRunner::runDump(const std::string& rest, std::string& reason) {
    dump(mOut);
    mOut.flush();
    return true;
}

bool ScriptRunner::runEcho(const std::string& rest, std::string& reason) {
    mOut << rest << std::endl;
    return true;
}

bool ScriptRunner::runWriteReplay(const std::string& rest, std::string& reason) {
    Engine::Node* panel = NodePath::find("Panel", false);
    // The top screen is the last child of the panel; the cast gives null when it is not the result
    // screen. The replay bytes may also be empty, which is refused just below.
    const auto* result = panel != nullptr && !panel->getChildren().empty()
                             ? dynamic_cast<const App::Scene::Result::Scene*>(panel->getChildren().back())
                             : nullptr;
    if (result == nullptr || result->getData().mReplay.empty()) {
        reason = "no result screen with a replay";
        return false;
    }
    // Opened for appending, so several runs can be collected in one file, a line each.
    std::ofstream file(rest, std::ios::app);
    const App::Scene::Result::Data& data = result->getData();
    file << Library::Cipher::Base64::encode(data.mReplay) << " score=" << data.mScore
         << " distance=" << data.mDistance << " kills=" << data.mKillNum << " combo=" << data.mComboMax
         << " hero=" << data.mHeroId << "\n";
    // One test after the write also covers a file that could not be opened: writing to a failed
    // stream does nothing and leaves it failed.
    if (!file) {
        reason = "cannot write " + rest;
        return false;
    }
    return true;
}

bool ScriptRunner::runBackground(const std::string& rest, std::string& reason) {
    return runHostCommand("background", rest, reason);
}

bool ScriptRunner::runForeground(const std::string& rest, std::string& reason) {
    return runHostCommand("foreground", rest, reason);
}

bool ScriptRunner::runFocusLost(const std::string& rest, std::string& reason) {
    return runHostCommand("focus-lost", rest, reason);
}

bool ScriptRunner::runLatency(const std::string& rest, std::string& reason) {
    return runHostCommand("latency", rest, reason);
}

bool ScriptRunner::runRealTimeLatency(const std::string& rest, std::string& reason) {
    return runHostCommand("realtime-latency", rest, reason);
}

// Follows the same agreement with mExtra as the end of runLine(): false means the host does not
// know the command, and an empty reason means success. Without a host handler the answer is the
// one an unknown word gets, so a script cannot mistake a command that was not carried out for one
// that was.
bool ScriptRunner::runHostCommand(const std::string& command, const std::string& rest, std::string& reason) {
    if (mExtra && mExtra(command, rest, reason)) {
        return reason.empty();
    }
    reason = "unknown command \"" + command + "\"";
    return false;
}

// Leaves frames untouched when it returns false.
bool ScriptRunner::framesOf(const std::string& seconds, int framesPerSecond, int64_t& frames) {
    char* end = nullptr;
    const double value = std::strtod(seconds.c_str(), &end);
    // The range is written as a negated "inside" test because every comparison with NaN is false:
    // "nan" is refused here, while a test for "below 0 or above the limit" would let it through.
    if (end == seconds.c_str() || *end != '\0' || !(value >= 0.0 && value <= MAX_SECONDS) ||
        framesPerSecond <= 0) {
        return false;
    }
    // Rounds to the nearest frame, halves upwards: 0.25 s at 30 frames a second is 7.5 and gives
    // 8, while 0.01 s is 0.3 and gives none.
    frames = std::llround(value * framesPerSecond);
    return true;
}

void ScriptRunner::advanceFrames(int64_t frames) {
    for (int64_t i = 0; i < frames; ++i) mStep();
}

// Success means that the touch was sent, not that the node took it: the dispatcher decides by the
// point who receives it. Both halves go out without a frame between them, so anything that needs
// time to show must be waited for with a later command.
bool ScriptRunner::tap(const std::string& path, std::string& reason) {
    Engine::Node* node = NodePath::find(path, true);
    if (node == nullptr) {
        reason = "no shown node at " + path;
        return false;
    }
    // Worked out once and used for both halves, since what the first sets off may move or remove
    // the node.
    Engine::Vec2 p = centreOf(node);
    Engine::EventDispatcher* dispatcher = Engine::Director::getInstance()->getEventDispatcher();
    dispatcher->dispatchTouchBegan(p);
    dispatcher->dispatchTouchEnded(p);
    return true;
}

// Plays by one round per frame: offer of revival, choice of controls, taps, counting, then the
// step. A run that is gone or has left the screen ends the loop without failing, so the command
// also succeeds when no run is up, and then reports stage 0. Only a tap that cannot be made is an
// error.
bool ScriptRunner::play(int64_t frames, std::string& reason) {
    int boosts = 0;
    int speedUps = 0;
    int stage = 0;
    bool wasFast = false;
    for (int64_t i = 0; i < frames; ++i) {
        // Fetched again each round, because the step at the end of the last one may have changed
        // the screens.
        App::Scene::Main::Scene* root = App::Scene::Main::Scene::getInstance();
        auto* action = root != nullptr && !root->getSceneList().empty()
                           ? dynamic_cast<App::Scene::Action::Scene*>(root->getSceneList().back())
                           : nullptr;
        if (action == nullptr || action->isLeft()) break;
        Engine::Node* revival = NodePath::find("GameOver/BtnRevival", true);
        // A revival button that is shown but disabled is left alone. The tap comes before
        // choose(), so the choice is made from the state after it.
        if (revival != nullptr && isEnabled(revival) && !tap("GameOver/BtnRevival", reason)) return false;
        const RunPlayer::Touches touches = RunPlayer::choose(*action);
        // Tapped in this order, with null for a control not chosen this frame. All three were
        // chosen from the same look at the run, before the first of them is tapped.
        const char* const controls[] = {touches.isBoost ? "Boost" : nullptr,
                                        touches.isJump ? "ImageJump" : nullptr,
                                        touches.isAttack ? "ImageAttack" : nullptr};
        for (const char* control : controls) {
            // A chosen control that is not on the screen is passed over; the player simply does
            // without it this frame.
            if (control != nullptr && NodePath::find(control, true) != nullptr && !tap(control, reason))
                return false;
        }
        // RunPlayer chooses the boost only when the hero is not boosting, so finding him boosting
        // after the taps means this touch started it. Each boost is thus counted once, and a touch
        // without effect not at all.
        boosts += touches.isBoost && action->getHero()->isBoost() ? 1 : 0;
        const bool isFast = action->getHero()->getSpeedRate() > 1.0f;
        // Counts the change from normal to fast, not the frames spent fast: rates of 1, 2, 2, 1, 2
        // over five frames make two speed-ups.
        speedUps += isFast && !wasFast ? 1 : 0;
        wasFast = isFast;
        // Read before the step, while the scene is known to be there, so the report can name the
        // last stage seen after the run is gone.
        stage = action->getStage();
        advanceFrames(1);
    }
    mOut << "play: reached stage " << stage << ", " << boosts << " boosts, " << speedUps << " speed-ups"
         << std::endl;
    return true;
}

bool ScriptRunner::drag(const std::string& path, float dx, float dy, std::string& reason) {
    Engine::Node* node = NodePath::find(path, true);
    if (node == nullptr) {
        reason = "no shown node at " + path;
        return false;
    }
    // Fixed before the touch begins; a node that follows the finger would otherwise shift the
    // drag's own starting point.
    Engine::Vec2 start = centreOf(node);
    Engine::EventDispatcher* dispatcher = Engine::Director::getInstance()->getEventDispatcher();
    dispatcher->dispatchTouchBegan(start);
    for (int i = 1; i <= DRAG_STEPS; ++i) {
        float f = static_cast<float>(i) / DRAG_STEPS;
        // The frame runs before the move, so the touch is held for one frame before it first moves
        // and the game sees the moves a frame apart.
        mStep();
        // Each point is reckoned from the start, so rounding does not add up: DX 50 gives offsets
        // of 5, 10 and so on to 50. The last move already reaches the end point, where the touch
        // is then lifted without another frame.
        dispatcher->dispatchTouchMoved(Engine::Vec2(start.x + dx * f, start.y + dy * f));
    }
    dispatcher->dispatchTouchEnded(Engine::Vec2(start.x + dx, start.y + dy));
    return true;
}

// Only a shown node can be typed into, as with a tap; typeInto() answers false for a node that is
// not a text field.
bool ScriptRunner::type(const std::string& path, const std::string& text, std::string& reason) {
    Engine::Node* node = NodePath::find(path, true);
    if (node == nullptr) {
        reason = "no shown node at " + path;
        return false;
    }
    if (!WidgetProbe::typeInto(node, text)) {
        reason = path + " is not a text field";
        return false;
    }
    return true;
}

bool ScriptRunner::check(const std::string& path, const std::string& state, std::string& reason) const {
    Engine::Node* node = NodePath::find(path, false);
    // Handled first, as the one state for which a missing node is the success. "hidden" needs the
    // node to exist and fails without it.
    if (state == "absent") {
        if (node != nullptr) {
            reason = path + " is present";
            return false;
        }
        return true;
    }
    if (state == "onscreen" || state == "centred") return checkPlace(path, state, reason);
    // The state's name is checked before the node, so a misspelt state is reported as such even
    // when the node is missing too.
    if (state != "visible" && state != "hidden" && state != "enabled" && state != "disabled") {
        reason = "unknown state \"" + state + "\"";
        return false;
    }
    if (node == nullptr) {
        reason = "no node at " + path;
        return false;
    }
    bool holds = false;
    if (state == "visible") holds = NodePath::isShown(node);
    if (state == "hidden") holds = !NodePath::isShown(node);
    if (state == "enabled") holds = isEnabled(node);
    // A node that is not a widget is neither enabled nor disabled, so both checks fail for it.
    if (state == "disabled") holds = WidgetProbe::isWidget(node) && !isEnabled(node);
    if (!holds) reason = path + " is not " + state;
    return holds;
}

// Where a node is drawn on the visible screen: its content rectangle in the
// running scene's space, which is the visible area's.
bool ScriptRunner::checkPlace(const std::string& path, const std::string& state, std::string& reason) {
    Engine::Node* node = NodePath::find(path, false);
    if (node == nullptr) {
        reason = "no node at " + path;
        return false;
    }
    if (!NodePath::isShown(node)) {
        reason = path + " is hidden";
        return false;
    }
    const Engine::Size screen = Engine::Director::getInstance()->getVisibleSize();
    const Engine::Rect box =
        node->getNodeToWorldTransform().applyRect(Engine::Rect(Engine::Vec2::ZERO, node->getContentSize()));
    // Put together before the checks because both states report it on failure; "centred" adds how
    // far off the centre is.
    std::ostringstream where;
    where << path << " is drawn at x " << box.getMinX() << ".." << box.getMaxX() << ", y " << box.getMinY()
          << ".." << box.getMaxY() << " on a screen of " << screen.width << " x " << screen.height;
    if (state == "onscreen") {
        // Half a point of slack for rounding in the transforms.
        const float slack = 0.5f;
        // All four edges must lie inside: on a screen 960 wide a right edge at 960.5 still passes
        // and one at 961 does not.
        if (box.getMinX() < -slack || box.getMinY() < -slack || box.getMaxX() > screen.width + slack ||
            box.getMaxY() > screen.height + slack) {
            reason = where.str();
            return false;
        }
        return true;
    }
    // The signed distance between the two centres, negative when the node is left of the middle.
    // On a screen 1000 wide a box from 480 to 540 has its centre at 510, so the offset is 10,
    // within the allowed 20. The height plays no part.
    const float offset = (box.getMinX() + box.getMaxX()) / 2.0f - screen.width / 2.0f;
    if (std::fabs(offset) > 0.02f * screen.width) {
        where << ", its centre " << offset << " from the screen's";
        reason = where.str();
        return false;
    }
    return true;
}

// Walks from the node up to the root, passing over parents that are not widgets, and fails at the
// first disabled widget. An enabled button in a disabled panel therefore counts as disabled.
bool ScriptRunner::isEnabled(const Engine::Node* node) {
    if (!WidgetProbe::isWidget(node)) return false;
    for (; node != nullptr; node = node->getParent()) {
        if (WidgetProbe::isWidget(node) && !WidgetProbe::isWidgetEnabled(node)) return false;
    }
    return true;
}

std::string ScriptRunner::textOf(const Engine::Node* node) { return WidgetProbe::textOf(node); }

void ScriptRunner::dump(std::ostream& out) {
    Engine::Node* scene = Engine::Director::getInstance()->getRunningScene();
    // Before the first scene runs there is nothing to walk, so a line says so instead.
    if (scene == nullptr) {
        out << "(no running scene)\n";
        return;
    }
    dumpNode(out, scene, 0);
}

std::string ScriptRunner::topScreenClass() {
    // Screens live in the root layout's scene panel, the top one added last.
    Engine::Node* panel = NodePath::find("Panel", false);
    // Without a panel or a screen in it the name is empty, which callers get as an ordinary
    // answer.
    if (panel == nullptr || panel->getChildren().empty()) return "";
    const Engine::Node* top = panel->getChildren().back();
    // The pointer is dereferenced so that typeid gives the screen's actual class; on the pointer
    // itself it would name the pointer type, the same for every screen.
    return demangle(typeid(*top).name());
}

}  // namespace Hosts
