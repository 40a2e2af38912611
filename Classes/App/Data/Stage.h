#pragma once

#include <vector>

namespace App {
namespace Data {

// One stage of a run (which monsters it may hold) and, as static members,
// the stage catalogue.
struct Stage {
    int mId = 0;
    // Ordinary monsters get an id from 1 to this value inclusive.
    int mMonsterIdMax = 0;
    int mBossId0 = 0;
    int mBossId1 = 0;

    // Entry at a catalogue index; an index outside the table is reported and
    // answered with the nearest row. Callers clamp to the last row first.
    static const Stage* at(int index);
    // First entry with this id, or null.
    static const Stage* get(int id);
    static int getNum();

    static const std::vector<Stage> mList;
};

}  // namespace Data
}  // namespace App
