/*
 * Starts and stops music and effects after checking the player's switches. Music is entered in a
 * list of id and path, which serves both to recognise a repeated request and to stop the old
 * piece. The switches are read anew on each call, so a changed setting counts from the next
 * request.
 */
#include "App/Sound/Utility.h"

#include "App/Data/Option.h"
#include "App/Scene/Main/Scene.h"
#include "Library/Sound/Utility.h"

namespace App {
namespace Sound {

std::vector<Utility::PlayingData> Utility::mBgmPlayingDataList;

namespace {
// Before the root scene exists the settings are the defaults of a first
// start.
const Data::Option& option() {
    static const Data::Option defaults;
    Scene::Main::Scene* pRoot = Scene::Main::Scene::getInstance();
    return pRoot != nullptr ? *pRoot->getGlobalOptionData() : defaults;
}
}  // namespace

Utility::PlayingData::PlayingData() : mAudioId(-1) {}

Utility::PlayingData::PlayingData(int audioId, const std::string& filePath)
    : mAudioId(audioId), mFilePath(filePath) {}

int Utility::playBgm(const std::string& filePath, bool isLoop) {
    // Returns before stopBgmAll, so a request made with music off does not silence a piece already
    // running.
    if (!option().mIsBgmOn) return -1;
    if (isPlayingBgm(filePath)) return -1;
    stopBgmAll();
    int audioId = Library::Sound::Utility::play(filePath, isLoop);
    mBgmPlayingDataList.emplace_back(audioId, filePath);
    return audioId;
}

void Utility::stopBgmAll() {
    for (const PlayingData& data : mBgmPlayingDataList) {
        Library::Sound::Utility::stop(data.mAudioId);
    }
    mBgmPlayingDataList.clear();
}

int Utility::playSe(const std::string& filePath, bool isLoop) {
    if (!option().mIsSeOn) return -1;
    // Effects are not entered in the list: stopBgmAll does not reach them, and only the returned
    // id identifies a looping one.
    return Library::Sound::Utility::play(filePath, isLoop);
}

bool Utility::isPlayingBgm(const std::string& filePath) {
    for (const PlayingData& data : mBgmPlayingDataList) {
        if (data.mFilePath == filePath) return true;
    }
    return false;
}

}  // namespace Sound
}  // namespace App
