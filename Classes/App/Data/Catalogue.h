#pragma once

#include <cstddef>
#include <vector>

#include "Engine/Base/Log.h"

namespace App {
namespace Data {

// The lookups every built-in catalogue offers over its static list of
// entries, each with a field mId.
template <typename T>
class Catalogue {
public:
    // The entry at a catalogue index. An index outside the list writes the
    // assertion line naming the caller and gives null; the caller picks what
    // to answer instead.
    static const T* at(const std::vector<T>& list, int index,
                       const Engine::Log::SourceLine& caller = Engine::Log::SourceLine()) {
        if (index < 0 || index >= getNum(list)) {
            Engine::Log::assertLine(caller);
            return nullptr;
        }
        return &list[static_cast<size_t>(index)];
    }

    // The first entry, from index 0 upwards, whose id is this; null if none.
    static const T* get(const std::vector<T>& list, int id) {
        for (const T& entry : list) {
            if (entry.mId == id) {
                return &entry;
            }
        }
        return nullptr;
    }

    static int getNum(const std::vector<T>& list) { return static_cast<int>(list.size()); }
};

}  // namespace Data
}  // namespace App
