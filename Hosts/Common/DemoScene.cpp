/*
 * Builds a small test scene by hand: a full-screen back panel, a label that counts taps, three
 * buttons and a name entry box. The helpers only configure a widget and return it; create places
 * them and adds them to the scene. The button listeners write to one shared label, so its text
 * tells which button last received a completed touch. The name box reports to a separate label
 * through the edit box's delegate callback.
 */
#include "Hosts/Common/DemoScene.h"

#include <string>

#include "Engine/Scene/Director.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Widget/Button.h"
#include "Engine/Widget/EditBox.h"
#include "Engine/Widget/Layout.h"
#include "Engine/Widget/Scale9Sprite.h"
#include "Engine/Widget/Text.h"

namespace Hosts {

namespace {
Engine::Button* makeButton(const std::string& name, const std::string& title, const Engine::Vec2& position) {
    Engine::Button* button = Engine::Button::create();
    button->setName(name);
    button->ignoreContentAdaptWithSize(false);
    button->setContentSize(Engine::Size(320, 120));
    button->setTitleText(title);
    button->setTitleFontSize(40);
    button->setPosition(position);
    return button;
}

// The rect's origin goes straight to setPosition, so it stands for wherever the panel's anchor
// point is, with no correction for the size.
Engine::Layout* makePanel(const std::string& name, const Engine::Color3B& color, const Engine::Rect& rect) {
    Engine::Layout* panel = Engine::Layout::create();
    panel->setName(name);
    panel->setBackGroundColorType(Engine::Layout::BackGroundColorType::SOLID);
    panel->setBackGroundColor(color);
    panel->setContentSize(rect.size);
    panel->setPosition(rect.origin);
    return panel;
}
// A name box: the text entered shows in a label once editing ends.
class NameBox : public Engine::Layout, public Engine::EditBoxDelegate {
public:
    static NameBox* create(Engine::Text* echo) {
        auto* box = new NameBox();
        // Until init succeeds the box is not in the autorelease pool, so a failure has to delete
        // it here. The destructor then runs with mpEditBox still null.
        if (!box->init()) {
            delete box;
            return nullptr;
        }
        box->autorelease();
        box->mpEcho = echo;
        box->mpEditBox = Engine::EditBox::create(Engine::Size(400, 100), Engine::Scale9Sprite::create());
        box->mpEditBox->setName("NameBox");
        box->mpEditBox->setAnchorPoint(Engine::Vec2(0, 0));
        box->mpEditBox->setFont("", 40);
        box->mpEditBox->setPlaceHolder("name?");
        box->mpEditBox->setMaxLength(8);
        // The box is its own edit box's delegate, a bare pointer that the destructor has to take
        // back.
        box->mpEditBox->setDelegate(box);
        box->addChild(box->mpEditBox);
        box->setContentSize(Engine::Size(400, 100));
        box->setBackGroundColorType(Engine::Layout::BackGroundColorType::SOLID);
        box->setBackGroundColor(Engine::Color3B(230, 230, 230));
        return box;
    }
    // The EditBoxDelegate base is destroyed right after this body and before Layout, so an edit
    // box that lives on until then must no longer point at it. The null test covers a box whose
    // init failed.
    ~NameBox() override {
        if (mpEditBox != nullptr) mpEditBox->setDelegate(nullptr);
    }
    void editBoxEditingDidEnd(Engine::EditBox* editBox) override {
        // The label is used unchecked: create needs a non-null echo that outlives the editing.
        mpEcho->setString("name: " + editBox->getText());
    }
    void editBoxReturn(Engine::EditBox*) override {}

private:
    Engine::EditBox* mpEditBox = nullptr;
    Engine::Text* mpEcho = nullptr;
};
}  // namespace

Engine::Scene* DemoScene::create() {
    Engine::Scene* scene = Engine::Scene::create();
    Engine::Size size = Engine::Director::getInstance()->getWinSize();
    scene->addChild(
        makePanel("Back", Engine::Color3B(40, 90, 140), Engine::Rect(0, 0, size.width, size.height)));

    Engine::Text* counter = Engine::Text::create("taps: 0", "", 56);
    counter->setName("Counter");
    counter->setPosition(Engine::Vec2(size.width / 2, 800));
    scene->addChild(counter);

    // The count lives on the heap because it must outlast this function, and copies of the
    // listener then share one number. A plain int captured by value would also be const inside the
    // lambda.
    auto count = std::make_shared<int>(0);
    Engine::Button* tap = makeButton("BtnCount", "Tap me", Engine::Vec2(size.width / 2, 560));
    tap->addTouchEventListener([counter, count](Engine::Ref*, Engine::Widget::TouchEventType type) {
        // Other touch phases arrive here too; counting just ENDED makes one press one tap. The
        // increment comes before the text, so the first tap shows "taps: 1".
        if (type != Engine::Widget::TouchEventType::ENDED) return;
        counter->setString("taps: " + std::to_string(++*count));
    });
    scene->addChild(tap);

    // A player cannot press what he cannot see, nor what a panel covers.
    Engine::Button* hidden = makeButton("BtnHidden", "Hidden", Engine::Vec2(size.width / 2, 380));
    hidden->setVisible(false);
    hidden->addTouchEventListener([counter](Engine::Ref*, Engine::Widget::TouchEventType type) {
        if (type == Engine::Widget::TouchEventType::ENDED) counter->setString("hidden button pressed");
    });
    scene->addChild(hidden);

    Engine::Button* covered = makeButton("BtnCovered", "Covered", Engine::Vec2(size.width / 2, 200));
    covered->addTouchEventListener([counter](Engine::Ref*, Engine::Widget::TouchEventType type) {
        if (type == Engine::Widget::TouchEventType::ENDED) counter->setString("covered button pressed");
    });
    scene->addChild(covered);
    // Added after the button it has to cover. With a window 640 wide the panel starts at x = 120
    // and is 400 wide, against the button's 320; its height of 160 likewise exceeds the button's
    // 120.
    Engine::Layout* cover =
        makePanel("Cover", Engine::Color3B(20, 20, 20), Engine::Rect(size.width / 2 - 200, 120, 400, 160));
    cover->setOpacity(160);
    // Touch is enabled so that the panel itself takes the press instead of leaving it to the
    // button beneath.
    cover->setTouchEnabled(true);
    scene->addChild(cover);

    Engine::Text* echo = Engine::Text::create("name: ", "", 40);
    echo->setName("NameEcho");
    echo->setPosition(Engine::Vec2(300, 700));
    scene->addChild(echo);
    NameBox* nameBox = NameBox::create(echo);
    nameBox->setPosition(Engine::Vec2(100, 510));
    scene->addChild(nameBox);
    return scene;
}

}  // namespace Hosts
