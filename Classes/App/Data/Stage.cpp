#include "App/Data/Stage.h"

#include "Engine/Base/Log.h"

namespace App {
namespace Data {

const std::vector<Stage> Stage::mList = {
    {1, 2, 3, 4}, {2, 2, 4, 5}, {3, 4, 5, 6}, {4, 4, 6, 7}, {5, 6, 7, 8},
    {6, 6, 8, 9}, {7, 7, 9, 9}, {8, 7, 9, 9}, {9, 8, 9, 9}, {10, 8, 9, 9},
};

const Stage* Stage::at(int index) {
    if (index < 0 || index >= getNum()) {
        Engine::Log::assertLine(__FILE__, "at", __LINE__);
        // The nearest row keeps a run going with a sensible monster mix.
        index = index < 0 ? 0 : getNum() - 1;
    }
    return &mList[static_cast<size_t>(index)];
}

const Stage* Stage::get(int id) {
    for (const Stage& stage : mList) {
        if (stage.mId == id) {
            return &stage;
        }
    }
    return nullptr;
}

int Stage::getNum() { return static_cast<int>(mList.size()); }

}  // namespace Data
}  // namespace App
