/*
 * Checks how Library::Ui::Ui turns a layout file into a widget tree that can be searched, touched,
 * animated, emptied and loaded again. The fixture writes one generated layout to a temporary
 * directory and makes it the resource root, so tests go through Ui::create and a real file. Names,
 * positions and frame numbers in menuLayout are repeated in the tests and have to change together
 * with them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "AssetGen/Layouts/LayoutBuilder.h"
#include "Engine/Layout/Timeline.h"
#include "Engine/Platform/FileUtils.h"
#include "Engine/Scene/Director.h"
#include "Engine/Widget/Button.h"
#include "Engine/Widget/EditBox.h"
#include "Engine/Widget/ListView.h"
#include "Engine/Widget/PageView.h"
#include "Library/Ui/TextField.h"
#include "Library/Ui/Ui.h"
#include "Library/Ui/Utility.h"
#include "Support/EngineFixture.h"
#include "Support/FileUtilsGuard.h"
#include "Support/LogCapture.h"

using Engine::Widget;
using Library::Ui::Ui;
using Library::Ui::Utility;

namespace {

// Two "Twin" nodes (the first in pre-order must win), a sprite named like a
// widget deeper down, buttons under a hidden and a disabled panel, a list,
// a page view, an editor text field with a child, and a timeline.
std::string menuLayout() {
    using Node = AssetGen::LayoutBuilder::Node;
    // The three buttons stand 300 apart and are 100 wide, so a touch at one button's position
    // cannot land on another.
    AssetGen::LayoutBuilder doc(
        Node::node("Menu")
            .add(Node::panel("Twin").size(10, 10).add(Node::widget("Inner")))
            .add(Node::panel("Outer").add(Node::widget("Twin")))
            .add(Node("Sprite", "Deco").add(Node::widget("Deco")))
            .add(Node("Button", "BtnPlay").position(200, 200).size(100, 100))
            .add(Node::panel("Hidden").visible(false).add(
                Node("Button", "BtnHidden").position(500, 200).size(100, 100)))
            .add(Node::panel("Off").enabled(false).add(
                Node("Button", "BtnOff").position(800, 200).size(100, 100)))
            .add(Node::listView("List").position(1200, 0).size(300, 100).add(Node::panel("").size(100, 100)))
            .add(Node::pageView("Pages").position(1200, 500).size(400, 300).add(Node::panel("")))
            .add(Node::textField("TextField")
                     .position(600, 600)
                     .size(400, 80)
                     .string("ab")
                     .set("maxLength", 8)
                     .add(Node::widget("Caret"))));
    // Rotation grows by one degree per frame, so a button's angle tells which frame is shown. Idle
    // starts at 20 rather than 0, which makes a frame counted from the range differ from one
    // counted from the timeline's start.
    doc.getTimeline()
        .duration(120)
        .animation("Idle", 20, 80)
        .key("BtnPlay", "rotation", 0, 0)
        .key("BtnPlay", "rotation", 120, 120);
    return doc.toJson();
}

class UiTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        mRoot = std::filesystem::temp_directory_path() / ("ui-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(mRoot / "Ui");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a test reads it.
        std::ofstream(mRoot / "Ui" / "Menu.csb") << menuLayout();
        mFiles.emplace();
        Engine::FileUtils::getInstance().setResourceRoot(mRoot.string());
    }
    void TearDown() override {
        EngineFixture::TearDown();
        mFiles.reset();
        std::filesystem::remove_all(mRoot);
    }

    Ui* loadMenu() {
        Ui* ui = Ui::create("Ui/Menu.csb");
        mpScene->addChild(ui);
        return ui;
    }

    // Sends a whole tap at one point. The move is sent although the point stays the same, so that
    // a listener gets all three phases in order.
    void touch(const Engine::Vec2& at) {
        auto* dispatcher = Engine::Director::getInstance()->getEventDispatcher();
        dispatcher->dispatchTouchBegan(at);
        dispatcher->dispatchTouchMoved(at);
        dispatcher->dispatchTouchEnded(at);
    }

    std::filesystem::path mRoot;
    std::optional<TestSupport::FileUtilsGuard> mFiles;
};

}  // namespace

TEST_F(UiTest, SearchFindsTheFirstMatchInPreOrderAndOnlyWidgets) {
    Ui* ui = loadMenu();
    EXPECT_EQ(ui->getName(), "Ui/Menu.csb");
    EXPECT_EQ(ui->searchChildByName("Menu"), ui->getContent());

    Widget* twin = ui->searchChildByName("Twin");
    ASSERT_NE(twin, nullptr);
    // These checks tell the twins apart: the first hangs directly under the content and holds
    // Inner, while the second sits in Outer and is empty.
    EXPECT_EQ(twin->getParent(), ui->getContent());
    EXPECT_NE(twin->getChildByName("Inner"), nullptr);

    // The sprite matches first and is no widget: its subtree is not searched.
    EXPECT_EQ(ui->searchChildByName("Deco"), nullptr);
    EXPECT_EQ(ui->searchChildByName("Nothing"), nullptr);
}

TEST_F(UiTest, TouchCallbacksFireOnlyForWhatCanBeSeenAndUsed) {
    Ui* ui = loadMenu();
    struct Case {
        const char* button;
        Engine::Vec2 at;
        bool reaches;
    };
    // BtnHidden and BtnOff carry no flag of their own; their parent panels are hidden or disabled.
    // Expecting false shows that an ancestor's state counts.
    const Case cases[] = {
        {"BtnPlay", {200, 200}, true},
        {"BtnHidden", {500, 200}, false},
        {"BtnOff", {800, 200}, false},
    };
    for (const Case& c : cases) {
        std::vector<Widget::TouchEventType> phases;
        Widget* button = ui->searchChildByName(c.button);
        ASSERT_NE(button, nullptr) << c.button;
        Utility::setTouchCallback(button, [&phases](Widget::TouchEventType type) { phases.push_back(type); });
        touch(c.at);
        // Delivered directly, as a stray engine event would be.
        button->getTouchEventListener()(button, Widget::TouchEventType::CANCELED);
        // The direct call bypassed the dispatcher, so for an unreachable button the callback
        // installed by setTouchCallback must drop CANCELED itself. A reachable button records four
        // phases: three from the tap and this one.
        if (c.reaches) {
            EXPECT_EQ(phases, (std::vector<Widget::TouchEventType>{
                                  Widget::TouchEventType::BEGAN, Widget::TouchEventType::MOVED,
                                  Widget::TouchEventType::ENDED, Widget::TouchEventType::CANCELED}))
                << c.button;
        } else {
            EXPECT_TRUE(phases.empty()) << c.button;
        }
    }
}

TEST_F(UiTest, ExchangeGivesTheGameItsLook) {
    Ui* ui = loadMenu();
    auto* button = static_cast<Engine::Button*>(ui->searchChildByName("BtnPlay"));
    // The layout sets no zoom, scroll bar or threshold values, so the ones checked in this test
    // must come from loading it through Ui.
    EXPECT_FLOAT_EQ(button->getZoomScale(), 0.0f);

    auto* list = static_cast<Engine::ListView*>(ui->searchChildByName("List"));
    EXPECT_FLOAT_EQ(list->getScrollBarWidth(), 18.0f);
    EXPECT_EQ(list->getScrollBarColor(), Engine::Color3B(255, 166, 77));
    EXPECT_FALSE(list->isScrollBarAutoHideEnabled());

    auto* pages = static_cast<Engine::PageView*>(ui->searchChildByName("Pages"));
    EXPECT_FLOAT_EQ(pages->getCustomScrollThreshold(), 100.0f);
    EXPECT_NE(pages->getScrollBarWidth(), 18.0f);

    // The cast succeeds only if the layout's text field was loaded as the library's own class.
    // That object must also keep the layout's text, size, length limit, position, child and
    // parent.
    auto* field = dynamic_cast<Library::Ui::TextField*>(ui->searchChildByName("TextField"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getString(), "ab");
    EXPECT_EQ(field->getContentSize(), Engine::Size(400, 80));
    EXPECT_EQ(field->getEditBox()->getContentSize(), Engine::Size(400, 80));
    EXPECT_EQ(field->getEditBox()->getAnchorPoint(), Engine::Vec2(0, 0));
    EXPECT_EQ(field->getEditBox()->getMaxLength(), 8);
    EXPECT_EQ(field->getPosition(), Engine::Vec2(600, 600));
    EXPECT_NE(field->getChildByName("Caret"), nullptr);
    EXPECT_EQ(field->getParent(), ui->getContent());
}

TEST_F(UiTest, TextFieldKeepsItsTextUntilEditingEndsAndSingleLineDropsLineFeeds) {
    Ui* ui = loadMenu();
    auto* field = static_cast<Library::Ui::TextField*>(ui->searchChildByName("TextField"));
    std::string ended;
    field->setEndCallback([&ended](const char* text) { ended = text; });
    Engine::EditBox* box = field->getEditBox();

    field->setInputMode(Library::Ui::TextField::INPUT_MODE_SINGLE_LINE);
    box->beginEditing();
    box->setEditingText("ひろ\nゆき\n");
    EXPECT_EQ(field->getString(), "ab");
    box->endEditing(true);
    // Both line feeds are gone, the inner and the trailing one, and the callback receives the
    // already filtered text.
    EXPECT_EQ(field->getString(), "ひろゆき");
    EXPECT_EQ(ended, "ひろゆき");

    field->setInputMode(Library::Ui::TextField::INPUT_MODE_ANY);
    box->beginEditing();
    box->setEditingText("a\nb");
    box->endEditing(true);
    EXPECT_EQ(field->getString(), "a\nb");
}

TEST_F(UiTest, FramesCountFromTheRangeAndTwoUiOfOneFileAnimateApart) {
    Ui* first = loadMenu();
    Ui* second = loadMenu();
    EXPECT_NE(first->getTimeline(), second->getTimeline());
    EXPECT_EQ(first->getDuration(), 120);

    // Frame 10 of Idle is timeline frame 30. Each advance(0.5f) adds 30 frames, giving 40 here and
    // 35 after the jump to 5. Both stay within Idle's 60 frames, so reaching the end plays no
    // part.
    first->play("Idle", 10, false);
    EXPECT_EQ(first->getFrame(), 10);
    advance(0.5f);
    EXPECT_EQ(first->getFrame(), 40);
    EXPECT_EQ(second->getFrame(), 0);

    // Playing: a jump keeps playing from there.
    first->setFrame(5);
    advance(0.5f);
    EXPECT_EQ(first->getFrame(), 35);

    // Stopped: the frame is shown and stays.
    second->setFrame(30);
    advance(0.5f);
    EXPECT_EQ(second->getFrame(), 30);
    // No range was played on this Ui, so frame 30 counts from the timeline's start and gives 30
    // degrees; counted from Idle it would give 50.
    auto* button = second->searchChildByName("BtnPlay");
    EXPECT_NEAR(button->getRotation(), 30.0f, 0.01f);

    first->play("Idle", 0, false);
    EXPECT_EQ(first->getFrame(), 0);
}

TEST_F(UiTest, AMissingLayoutGivesAnEmptyNamedWidgetAndAnAssertLine) {
    TestSupport::LogCapture log;
    Ui* ui = Ui::create("Ui/Missing.csb");
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(log.countAsserts("load"), 1);
    // A failed load still leaves a content node, named after the requested path, so callers can go
    // on using the Ui.
    EXPECT_EQ(ui->getContent()->getName(), "Ui/Missing.csb");
    EXPECT_EQ(ui->getContent()->getChildrenCount(), 0);
    EXPECT_EQ(ui->getDuration(), 0);
    ui->play("Anything", true);
    EXPECT_EQ(ui->getFrame(), 0);
}

TEST_F(UiTest, ClearDropsTheContentAndInitLoadsAgain) {
    Ui* ui = loadMenu();
    ui->clear();
    EXPECT_EQ(ui->getContent(), nullptr);
    EXPECT_EQ(ui->getChildrenCount(), 0);
    EXPECT_EQ(ui->searchChildByName("BtnPlay"), nullptr);
    ASSERT_TRUE(ui->init("Ui/Menu.csb"));
    EXPECT_NE(ui->searchChildByName("BtnPlay"), nullptr);
    // One child means that the reload added the new content exactly once.
    EXPECT_EQ(ui->getChildrenCount(), 1);
}
