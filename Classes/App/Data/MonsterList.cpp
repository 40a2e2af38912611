#include "App/Data/MonsterList.h"

#include "Engine/Base/Log.h"

namespace App {
namespace Data {

const std::vector<Monster> MonsterList::mList = {
    {1, 1, 1, 10, 1, 1, "ツノマル"},
    {2, 2, 1, 20, 1, 1, "グール"},
    {3, 3, 1, 30, 1, 1, "タナカくん"},
    {4, 4, 2, 50, 2, 1, "ドブリン"},
    {5, 5, 3, 100, 3, 1, "デュラハン"},
    {6, 6, 3, 200, 4, 2, "アラクネ"},
    {7, 7, 5, 300, 5, 3, "サイクロプス"},
    {8, 8, 10, 400, 6, 2, "ベルゼブブ"},
    {9, 9, 20, 500, 8, 3, "ドラゴン"},
};

const Monster* MonsterList::at(int index) {
    if (index < 0 || index >= getNum()) {
        Engine::Log::assertLine(__FILE__, "at", __LINE__);
        static const Monster sBlank;
        return &sBlank;
    }
    return &mList[static_cast<size_t>(index)];
}

const Monster* MonsterList::get(int id) {
    for (const Monster& monster : mList) {
        if (monster.mId == id) {
            return &monster;
        }
    }
    return nullptr;
}

int MonsterList::getNum() { return static_cast<int>(mList.size()); }

}  // namespace Data
}  // namespace App
