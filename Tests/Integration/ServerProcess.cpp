/*
 * Runs the server binary as a child process and learns its address from what it prints. start()
 * builds the argument list, spawns the child with its standard output on a pipe and reads until a
 * whole line has come; the part after the prefix becomes the URL. mPid and mOutput hold the child
 * and the pipe's read end, are -1 when there is none, and go back to -1 through stop() and kill().
 * The certificates must exist before start(), which only passes their paths on.
 */
#include "Integration/ServerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

// POSIX declares it in no header (glibc does, with _GNU_SOURCE only).
extern char** environ;  // NOLINT(readability-redundant-declaration)

namespace IntegrationTest {

ServerProcess::~ServerProcess() { stop(); }

bool ServerProcess::makeCertificates(std::string& error) {
    std::string command =
        std::string("bash '") + BRINDLEMOOR_MAKE_CERTS + "' '" + BRINDLEMOOR_CERTS_DIR + "' >/dev/null";
    if (std::system(command.c_str()) != 0) {
        error = "make-certs.sh failed";
        return false;
    }
    return true;
}

std::string ServerProcess::getCaFile() { return std::string(BRINDLEMOOR_CERTS_DIR) + "/ca.pem"; }

bool ServerProcess::start(const std::string& folder, const std::vector<std::string>& extraOptions,
                          std::string& error) {
    // An earlier child is ended first; its pid and pipe would otherwise be overwritten and lost.
    stop();
    std::string certs = BRINDLEMOOR_CERTS_DIR;
    std::vector<std::string> args = {BRINDLEMOOR_SERVER_BINARY,
                                     "--port",
                                     "0",
                                     "--db",
                                     folder + "/server.db",
                                     "--cert",
                                     certs + "/server.pem",
                                     "--key",
                                     certs + "/server-key.pem"};
    if (!mBackend.start(folder, error)) {
        return false;
    }
    std::vector<std::string> backend = mBackend.options();
    args.insert(args.end(), backend.begin(), backend.end());
    args.insert(args.end(), extraOptions.begin(), extraOptions.end());
    std::vector<char*> argv;
    // argv points into the strings of args, so args must stay unchanged from here until the spawn.
    for (std::string& arg : args) argv.push_back(&arg[0]);
    argv.push_back(nullptr);

    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        error = "no pipe";
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    pid_t pid = -1;
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    // The parent's write end is closed next: while it stayed open, read() could not report the end
    // of output after the child died.
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (spawned != 0) {
        ::close(pipeEnds[0]);
        error = "could not start " + args[0];
        return false;
    }
    // From here on stop() can clean up, so the failures below call it.
    mPid = pid;
    mOutput = pipeEnds[0];

    std::string line;
    // One deadline for the whole line: if part of it comes after 15 seconds, the next poll waits 5
    // at most.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (line.find('\n') == std::string::npos) {
        int left = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                .count());
        pollfd readable{mOutput, POLLIN, 0};
        if (left <= 0 || ::poll(&readable, 1, left) <= 0) {
            error = "the server printed no address";
            stop();
            return false;
        }
        char buffer[256];
        ssize_t got = ::read(mOutput, buffer, sizeof(buffer));
        if (got <= 0) {
            error = "the server ended before it listened";
            stop();
            return false;
        }
        line.append(buffer, static_cast<size_t>(got));
    }
    const std::string prefix = "listening on ";
    size_t at = line.find(prefix);
    if (at == std::string::npos) {
        error = "unexpected first line: " + line;
        stop();
        return false;
    }
    mUrl = line.substr(at + prefix.size(), line.find('\n', at) - at - prefix.size());
    return true;
}

void ServerProcess::kill() {
    if (mPid > 0) {
        ::kill(mPid, SIGKILL);
        int status = 0;
        ::waitpid(mPid, &status, 0);
        // With the pid cleared, stop() sends no second signal and only closes the pipe.
        mPid = -1;
    }
    stop();
}

// Waits without a time limit until the child has ended, so its files are free for a restart; a
// second call does nothing.
void ServerProcess::stop() {
    if (mPid > 0) {
        ::kill(mPid, SIGTERM);
        int status = 0;
        ::waitpid(mPid, &status, 0);
        mPid = -1;
    }
    if (mOutput >= 0) {
        ::close(mOutput);
        mOutput = -1;
    }
}

}  // namespace IntegrationTest
