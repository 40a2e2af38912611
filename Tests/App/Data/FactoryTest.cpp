/*
 * Checks which layout or image each factory method of a hero or monster loads. The tests take a
 * row from its list, call the factory and compare the name of the new node, or the texture path of
 * an icon, with the expected path. Hero folders follow the row's image number, not its index.
 */
#include <gtest/gtest.h>

#include <string>

#include "App/Data/HeroList.h"
#include "App/Data/MonsterList.h"
#include "Engine/Widget/ImageView.h"
#include "Library/Ui/Ui.h"
#include "Support/EngineFixture.h"

namespace {

using HeroFactoryTest = EngineFixture;

}  // namespace

// A layout node is named after the document it was asked for, so the paths
// show even without the package.
TEST_F(HeroFactoryTest, NodesAreBuiltFromTheHerosFolder) {
    using App::Data::Hero;
    // The factory is held as a pointer to member, so one loop can call different methods on
    // different heroes.
    struct Case {
        Library::Ui::Ui* (Hero::*factory)() const;
        int index;
        const char* path;
    };
    // Index 8 leads to folder 09, but the placeholder at index 9 has image number 1 and shares
    // folder 01 with the first hero. The speed animation is one layout for both heroes tested, so
    // its path holds no number.
    const Case cases[] = {
        {&Hero::createAnimation, 0, "Ui/Layer/Animation/Yuusya/01/Basic.csb"},
        {&Hero::createAnimation, 9, "Ui/Layer/Animation/Yuusya/01/Basic.csb"},  // the placeholder
        {&Hero::createAnimation, 8, "Ui/Layer/Animation/Yuusya/09/Basic.csb"},
        {&Hero::createWalkAnimation, 2, "Ui/Layer/Animation/Yuusya/03/Run.csb"},
        {&Hero::createEffectAnimation, 3, "Ui/Layer/Animation/Yuusya/04/Effect.csb"},
        {&Hero::createBoostAnimation, 4, "Ui/Layer/Animation/Yuusya/05/Boost.csb"},
        {&Hero::createSpeedAnimation, 5, "Ui/Layer/Animation/Efect.csb"},
        {&Hero::createSpeedAnimation, 0, "Ui/Layer/Animation/Efect.csb"},
    };
    for (const Case& c : cases) {
        Library::Ui::Ui* ui = (App::Data::HeroList::at(c.index)->*c.factory)();
        ASSERT_NE(ui, nullptr) << c.path;
        EXPECT_EQ(ui->getName(), c.path);
        // A new node has no parent yet; placing it in the scene is left to the caller.
        EXPECT_EQ(ui->getParent(), nullptr);
    }

    Engine::ImageView* icon = App::Data::HeroList::at(0)->createIcon();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getTexturePath(), "Ui/Image/animation/yuusya/01/run_a.png");
    EXPECT_EQ(icon->getParent(), nullptr);
}

TEST_F(HeroFactoryTest, MonsterAnimationIsItsNumberedLayout) {
    struct Case {
        int id;
        const char* path;
    };
    for (const Case& c :
         {Case{1, "Ui/Layer/Animation/Enemy/01.csb"}, Case{9, "Ui/Layer/Animation/Enemy/09.csb"}}) {
        // Monsters are fetched by id, so 9 gives 09.csb directly, without the shift by one that an
        // index needs.
        Library::Ui::Ui* ui = App::Data::MonsterList::get(c.id)->createAnimation();
        ASSERT_NE(ui, nullptr);
        EXPECT_EQ(ui->getName(), c.path);
    }
}
