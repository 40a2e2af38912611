#include "App/Data/Stage.h"

#include "App/Data/Catalogue.h"

namespace App {
namespace Data {

const std::vector<Stage> Stage::mList = {
    {1, 2, 3, 4}, {2, 2, 4, 5}, {3, 4, 5, 6}, {4, 4, 6, 7}, {5, 6, 7, 8},
    {6, 6, 8, 9}, {7, 7, 9, 9}, {8, 7, 9, 9}, {9, 8, 9, 9}, {10, 8, 9, 9},
};

const Stage* Stage::at(int index) {
    const Stage* pStage = Catalogue<Stage>::at(mList, index);
    if (pStage == nullptr) {
        // The nearest row keeps a run going with a sensible monster mix.
        pStage = &mList[index < 0 ? 0 : mList.size() - 1];
    }
    return pStage;
}

const Stage* Stage::get(int id) { return Catalogue<Stage>::get(mList, id); }

int Stage::getNum() { return Catalogue<Stage>::getNum(mList); }

}  // namespace Data
}  // namespace App
