#pragma once

namespace App {
namespace Data {

// The player's settings: music, sound effects, and whether the store review
// has been written (and rewarded).
class Option {
public:
    Option();

    bool mIsBgmOn;
    bool mIsSeOn;
    bool mIsReviewed;
};

}  // namespace Data
}  // namespace App
