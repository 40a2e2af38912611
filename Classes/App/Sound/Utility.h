#pragma once

#include <string>
#include <vector>

namespace App {
namespace Sound {

// The game's sound rules: music and effects obey the two switches of the
// settings, one piece of music plays at a time, and asking for the music
// already started does not restart it.
class Utility {
public:
    // One piece of music started through playBgm.
    class PlayingData {
    public:
        PlayingData();
        PlayingData(int audioId, const std::string& filePath);

        int mAudioId;
        std::string mFilePath;
    };

    // -1 when music is off or this path was already started (the running
    // music then goes on); otherwise stops the old music and starts this.
    static int playBgm(const std::string& filePath, bool isLoop);
    static void stopBgmAll();
    // -1, and nothing heard, when effects are off.
    static int playSe(const std::string& filePath, bool isLoop);
    // Whether this path was started since the last stopBgmAll, even if it
    // has ended by now.
    static bool isPlayingBgm(const std::string& filePath);

    static const std::vector<PlayingData>& getBgmPlayingDataList() { return mBgmPlayingDataList; }

private:
    static std::vector<PlayingData> mBgmPlayingDataList;
};

}  // namespace Sound
}  // namespace App
