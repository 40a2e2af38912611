#include "App/Data/HeroList.h"

#include "App/Data/Catalogue.h"

namespace App {
namespace Data {

// Index 4 opens with five ideographic spaces and index 8 with one: the
// subtitles are laid out by eye on the select screen.
const std::vector<Hero> HeroList::mList = {
    {1, 1, 0, 3, 1, true, "駆出しジミー", "～勇者になりたい田舎者～"},
    {2, 2, 100, 2, 2, true, "勇者クリス", "～びびりで逃げ足の早い勇者～"},
    {3, 3, 750, 2, 3, true, "忍びリタ", "～東の国からやってきた女戦士～"},
    {4, 4, 2500, 4, 2, true, "大食いトム", "～欲張りなぽゃっちり勇者～"},
    {5, 5, 5000, 2, 4, true, "アレキサンダー王子", "\u3000\u3000\u3000\u3000\u3000～リッチな王子様～"},
    {6, 6, 8400, 3, 3, true, "オルソン", "～歴戦の戦士～"},
    {7, 7, 13500, 5, 3, true, "ワンダ", "～動くクマのぬいぐるみに注意！～"},
    {8, 8, 19800, 4, 4, true, "騎士アラン", "～王国の騎士団長～"},
    {9, 9, 25800, 5, 4, true, "スターライダー", "\u3000～言わずと知れた正義の味方～"},
    {10, 1, 0, 5, 5, false, "???", "coming soon..."},
};

const Hero* HeroList::at(int index) {
    static const Hero sBlank;
    const Hero* pHero = Catalogue<Hero>::at(mList, index);
    return pHero != nullptr ? pHero : &sBlank;
}

const Hero* HeroList::get(int id) { return Catalogue<Hero>::get(mList, id); }

int HeroList::getNum() { return Catalogue<Hero>::getNum(mList); }

}  // namespace Data
}  // namespace App
