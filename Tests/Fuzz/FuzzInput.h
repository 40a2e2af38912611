#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Fuzz {

// The input as text, and cut into fields at each NUL byte, so one input can
// carry several strings (a path and a body, a text and a separator).
inline std::string textOf(const uint8_t* data, size_t size) {
    return size == 0 ? std::string() : std::string(reinterpret_cast<const char*>(data), size);
}

inline std::vector<std::string> fieldsOf(const uint8_t* data, size_t size, size_t maxFields) {
    std::vector<std::string> fields(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0 && fields.size() < maxFields) {
            fields.emplace_back();
        } else {
            fields.back().push_back(static_cast<char>(data[i]));
        }
    }
    fields.resize(maxFields);
    return fields;
}

}  // namespace Fuzz
