#pragma once

#include <vector>

#include "App/Data/Monster.h"

namespace App {
namespace Data {

// The built-in monster catalogue; an entry's index selects its hit rectangle.
class MonsterList {
public:
    // Entry at a catalogue index; an index outside the list is reported and
    // answered with a blank monster (all zero).
    static const Monster* at(int index);
    // First entry with this id, or null.
    static const Monster* get(int id);
    static int getNum();

    static const std::vector<Monster> mList;
};

}  // namespace Data
}  // namespace App
