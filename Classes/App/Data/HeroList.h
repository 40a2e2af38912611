#pragma once

#include <vector>

#include "App/Data/Hero.h"

namespace App {
namespace Data {

// The built-in hero roster. Entries never move, so pointers to them are kept
// for the life of the program; an entry's index selects its owned-hero bit.
class HeroList {
public:
    // Entry at a catalogue index; an index outside the roster is reported
    // and answered with a blank hero (all zero, not buyable).
    static const Hero* at(int index);
    // First entry with this id, or null.
    static const Hero* get(int id);
    static int getNum();

    static const std::vector<Hero> mList;
};

}  // namespace Data
}  // namespace App
