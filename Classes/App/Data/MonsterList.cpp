/*
 * Holds the fixed monster table and answers lookups through the shared Catalogue template.
 */
#include "App/Data/MonsterList.h"

#include "App/Data/Catalogue.h"

namespace App {
namespace Data {

// Values follow the struct's member order: {8, 8, 10, 400, 6, 2, ...} gives 10 coins, 400 score, 6
// life and 2 attack.
const std::vector<Monster> MonsterList::mList = {
    {1, 1, 1, 10, 1, 1, "ツノマル"},      {2, 2, 1, 20, 1, 1, "グール"},
    {3, 3, 1, 30, 1, 1, "タナカくん"},    {4, 4, 2, 50, 2, 1, "ドブリン"},
    {5, 5, 3, 100, 3, 1, "デュラハン"},   {6, 6, 3, 200, 4, 2, "アラクネ"},
    {7, 7, 5, 300, 5, 3, "サイクロプス"}, {8, 8, 10, 400, 6, 2, "ベルゼブブ"},
    {9, 9, 20, 500, 8, 3, "ドラゴン"},
};

const Monster* MonsterList::at(int index) {
    // Static, so the returned pointer outlives the call.
    static const Monster sBlank;
    const Monster* pMonster = Catalogue<Monster>::at(mList, index);
    return pMonster != nullptr ? pMonster : &sBlank;
}

const Monster* MonsterList::get(int id) { return Catalogue<Monster>::get(mList, id); }

int MonsterList::getNum() { return Catalogue<Monster>::getNum(mList); }

}  // namespace Data
}  // namespace App
