// brindlemoor-server: the reference game server.
#include <pthread.h>

#include <csignal>
#include <cstdio>

#include "Server/App/Application.h"
#include "Server/App/Options.h"
#include "Server/Base/BuildInfo.h"

int main(int argc, char* argv[]) {
    Server::Config config = Server::Options::defaultConfig();
    std::string error;
    switch (Server::Options::parse(argc, argv, config, error)) {
        case Server::Options::Outcome::HELP:
            std::fputs(Server::Options::usage().c_str(), stdout);
            return 0;
        case Server::Options::Outcome::VERSION:
            std::fputs(Server::BuildInfo::versionLine("brindlemoor-server").c_str(), stdout);
            return 0;
        case Server::Options::Outcome::FAILED:
            std::fprintf(stderr, "brindlemoor-server: %s\n%s", error.c_str(),
                         Server::Options::usage().c_str());
            return 2;
        case Server::Options::Outcome::RUN:
            break;
    }

    // Blocked before any thread starts, so only the wait below receives them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // Writing to a connection that the other side has closed then fails with an error instead of
    // ending the process.
    std::signal(SIGPIPE, SIG_IGN);

    Server::Application application(config);
    if (!application.start(error)) {
        std::fprintf(stderr, "brindlemoor-server: %s\n", error.c_str());
        return 1;
    }
    std::printf("listening on %s\n", application.getUrl().c_str());
    // Output to a pipe or a file is buffered in blocks, so without the flush a script waiting for
    // this line might not see it while the server runs.
    std::fflush(stdout);

    int received = 0;
    // The main thread sleeps here until SIGINT or SIGTERM comes. Taking the signal this way lets
    // the log and stop run as ordinary code, not inside a signal handler, where few calls are
    // allowed.
    sigwait(&signals, &received);
    application.log().write(Server::Log::Level::NOTICE, "stop", {{"signal", received}});
    application.stop();
    return 0;
}
