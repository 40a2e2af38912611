#pragma once

#include <vector>

#include "App/Data/OtherApp.h"

namespace App {
namespace Data {

// The built-in list of the maker's other apps; an entry's index selects its
// bit in OtherAppView.
class OtherAppList {
public:
    // Entry at a catalogue index; an index outside the list is reported and
    // answered with a blank entry.
    static const OtherApp* at(int index);
    // First entry with this id, or null.
    static const OtherApp* get(int id);
    static int getNum();

    static const std::vector<OtherApp> mList;
};

}  // namespace Data
}  // namespace App
