#include "Server/Application.h"

namespace Server {

Application::Application(Config config) : mConfig(std::move(config)) {}

Application::~Application() { stop(); }

bool Application::start(std::string& error) {
    if (mConfig.appCode.empty()) {
        error = "no application code (--app-code)";
        return false;
    }
    if (mConfig.sessionSeconds <= 0) {
        error = "--session-seconds must be positive";
        return false;
    }
    if (!mNgWords.load(mConfig.ngWordsPath, error) || !mStore.open(mConfig.dbPath, error)) {
        return false;
    }
    mpBoard = std::make_unique<RankingBoard>(mStore);
    if (!mpBoard->rebuild(error)) {
        stop();
        return false;
    }
    mpApi = std::make_unique<Api>(mStore, *mpBoard, mNgWords, mConfig);
    mpHttp = std::make_unique<HttpServer>(*mpApi, mConfig);
    if (!mpHttp->start(error)) {
        stop();
        return false;
    }
    return true;
}

void Application::stop() {
    if (mpHttp) {
        mpHttp->stop();
    }
    mpHttp.reset();
    mpApi.reset();
    mpBoard.reset();
    mStore.close();
}

}  // namespace Server
