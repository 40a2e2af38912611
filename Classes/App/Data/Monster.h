#pragma once

#include <string>

namespace Library::Ui {
class Ui;
}  // namespace Library::Ui

namespace App {
namespace Data {

// One kind of monster: its rewards, life and attack.
struct Monster {
    int mId = 0;
    int mImageNo = 0;
    int mCoin = 0;
    int mScore = 0;
    int mHp = 0;
    int mAtk = 0;
    std::string mName;

    // '0' followed by mImageNo: the name of the monster's layout file.
    std::string getFolderName() const;

    // A new animation node, not yet added to a parent. Needs the layout
    // loader and is built with it.
    Library::Ui::Ui* createAnimation() const;
};

}  // namespace Data
}  // namespace App
