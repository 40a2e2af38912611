#pragma once

#include <string>

namespace App {
namespace Data {

// One of the maker's other apps, as listed on the option screen's page.
struct OtherApp {
    int mId = 0;
    int mImageNo = 0;
    int mSortNo = 0;
    std::string mTitle;
    // Lines separated by line feeds, an empty line after the first.
    std::string mDescription;
    std::string mUrl;
};

}  // namespace Data
}  // namespace App
