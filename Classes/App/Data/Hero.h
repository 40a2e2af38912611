#pragma once

#include <string>

namespace Engine {
class ImageView;
}
namespace Library::Ui {
class Ui;
}  // namespace Library::Ui

namespace App {
namespace Data {

// One hero of the roster: numbers, texts and the factories of his pictures.
struct Hero {
    int mId = 0;
    int mImageNo = 0;
    int mPrice = 0;
    int mHp = 0;
    int mAtk = 0;
    bool mIsBuyable = false;
    std::string mName;
    std::string mDescription;

    // The hero's picture folder: '0' followed by mImageNo ("01" ... "09").
    std::string getFolderName() const;

    // Node factories: each returns a new node owned by the engine, not yet
    // added to a parent. They need the layout loader and are built with it.
    Engine::ImageView* createIcon() const;
    Library::Ui::Ui* createAnimation() const;
    Library::Ui::Ui* createWalkAnimation() const;
    Library::Ui::Ui* createEffectAnimation() const;
    Library::Ui::Ui* createBoostAnimation() const;
    Library::Ui::Ui* createSpeedAnimation() const;
};

}  // namespace Data
}  // namespace App
