// The generator's layout builder writes documents the engine's reader takes
// as they were meant, and refuses timelines the format forbids.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "AssetGen/Layouts/LayoutBuilder.h"
#include "AssetGen/Package/Package.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Layout/Timeline.h"
#include "Engine/Scene/Node.h"
#include "Engine/Widget/Button.h"
#include "Engine/Widget/ListView.h"
#include "Engine/Widget/Text.h"
#include "Library/Ui/Utility.h"
#include "Support/EngineFixture.h"
#include "Support/LogCapture.h"

namespace {

using AssetGen::LayoutBuilder;
using Node = LayoutBuilder::Node;
using Value = LayoutBuilder::Value;

class LayoutBuilderTest : public EngineFixture {};

// Every kind of the format, texts that need escaping and fractional numbers.
LayoutBuilder sampleDocument() {
    // The root gets thirteen direct children, the number DocumentsReadBackAsBuilt expects; Inner,
    // the list items and Page1 are nested and do not count. A new kind added here changes that
    // number.
    LayoutBuilder doc(Node::node("Sample").size(1704, 960));
    doc.getRoot()
        .add(Node::sprite("Sprite", "").set("flipX", true))
        .add(Node::layerColor("Veil", 0, 0, 0, 128).tag(5))
        .add(Node::scale9("Frame", "").size(200, 100).capInsets(10, 10, 20, 20))
        .add(Node::widget("Widget").size(10, 10))
        .add(Node::panel("Panel").backgroundColor(10, 20, 30, 40).clipping(true).add(Node::widget("Inner")))
        .add(Node::button("Button", "", "").title("「OK」", 30).titleColor(1, 2, 3).enabled(false))
        .add(Node::text("Text", "say \"hi\"\\\n二行目\t", 24).position(340.8, 0.125).opacity(7))
        .add(Node::imageView("Image", "").capInsets(1, 1, 1, 1).size(30, 30))
        .add(Node::loadingBar("Bar", "", 42.5).set("direction", "right"))
        .add(Node::scrollView("Scroll").size(100, 100).set("innerSize", Value::vec2(100, 300)))
        .add(Node::listView("List")
                 .size(300, 100)
                 .direction("horizontal")
                 .itemSpacing(0)
                 .add(Node::panel("Item1").size(100, 100))
                 .add(Node::panel("Item2").size(100, 100)))
        .add(Node::pageView("Pages").size(100, 100).add(Node::panel("Page1")))
        .add(Node::textField("Field").size(200, 40).set("placeholder", "名前").set("maxLength", 8));
    // No duration is set, so the 30 read back later has to come from the last frame used. The four
    // calls to key and keyByTag make three tracks, because both rotation keys of Panel/Inner share
    // one. Tag 5 is the one given to Veil above.
    doc.getTimeline()
        .animation("Spin", 0, 30)
        .key("Panel/Inner", "rotation", 0, 0)
        .key("Panel/Inner", "rotation", 30, 90.5)
        .key("Text", "visible", 10, false)
        .keyByTag(5, "opacity", 0, 255, false);
    return doc;
}

TEST_F(LayoutBuilderTest, DocumentsReadBackAsBuilt) {
    // Capturing starts before the text is read, so that warnings from either reader call are seen.
    TestSupport::LogCapture log;
    std::string json = sampleDocument().toJson();
    Engine::Node* root = Engine::LayoutReader::createNodeFromText(json, "sample");
    Engine::Timeline* timeline = Engine::LayoutReader::createTimelineFromText(json, "sample");
    ASSERT_NE(root, nullptr) << json;
    ASSERT_NE(timeline, nullptr);
    // A reader can skip something it does not understand and still return a tree, so any line of
    // WARN or above fails the test too.
    for (const auto& line : log.lines()) {
        EXPECT_LT(static_cast<int>(line.priority), static_cast<int>(Engine::Log::Priority::WARN))
            << line.message;
    }
    EXPECT_EQ(root->getChildrenCount(), 13);

    auto* text = dynamic_cast<Engine::Text*>(root->getChildByName("Text"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "say \"hi\"\\\n二行目\t");
    EXPECT_FLOAT_EQ(text->getPosition().x, 340.8f);
    EXPECT_FLOAT_EQ(text->getPosition().y, 0.125f);
    EXPECT_EQ(text->getOpacity(), 7);

    auto* button = dynamic_cast<Engine::Button*>(root->getChildByName("Button"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getTitleText(), "「OK」");
    EXPECT_FALSE(button->isEnabled());

    auto* list = dynamic_cast<Engine::ListView*>(root->getChildByName("List"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getItemCount(), 2);
    // Inner lies inside Panel, so finding it from the root shows that nested children were written
    // as well.
    EXPECT_NE(Library::Ui::Utility::searchChildByName(root, "Inner"), nullptr);

    EXPECT_EQ(timeline->getDuration(), 30);
    ASSERT_NE(timeline->getAnimationInfo("Spin"), nullptr);
    EXPECT_EQ(timeline->getTracks().size(), 3u);
}

TEST_F(LayoutBuilderTest, SameDocumentSameBytes) {
    // Two documents are built from scratch, so the text may not depend on addresses or on anything
    // left from an earlier build.
    EXPECT_EQ(sampleDocument().toJson(), sampleDocument().toJson());
    // Float noise does not reach the text: 0.1 + 0.2 is written as 0.3, -0.00001 as 0.
    std::string json = LayoutBuilder(Node::node("N").position(0.1 + 0.2, -0.00001)).toJson();
    // As doubles, 0.1 + 0.2 is 0.30000000000000004. The closing bracket right after the 0 also
    // rules out longer decimals, and the small negative number must not turn into -0.
    EXPECT_NE(json.find("\"position\": [0.3, 0]"), std::string::npos) << json;
}

// A timeline the reader would reject is not written at all, so the package
// test reports the layout as missing instead of the game meeting a broken one.
TEST_F(LayoutBuilderTest, MalformedTimelinesAreNotWritten) {
    // The builder is a plain function pointer, so the lambdas in the table cannot capture
    // anything.
    struct Case {
        const char* name;
        void (*build)(LayoutBuilder::Timeline*);
    };
    // Each row breaks one rule and keeps the rest in order. The two ranges named Run only touch at
    // frame 10, so the name is what fails, and frame 11 is the smallest step past a duration of
    // 10. Equal key frames are refused just like falling ones.
    const Case cases[] = {
        {"range past the end", [](LayoutBuilder::Timeline* t) { t->duration(20).animation("Run", 0, 30); }},
        {"range backwards", [](LayoutBuilder::Timeline* t) { t->animation("Run", 20, 10); }},
        {"range named twice",
         [](LayoutBuilder::Timeline* t) { t->animation("Run", 0, 10).animation("Run", 10, 20); }},
        {"key frames out of order",
         [](LayoutBuilder::Timeline* t) { t->key("A", "opacity", 10, 0).key("A", "opacity", 5, 255); }},
        {"key frame twice",
         [](LayoutBuilder::Timeline* t) { t->key("A", "opacity", 5, 0).key("A", "opacity", 5, 9); }},
        {"key frame past the end",
         [](LayoutBuilder::Timeline* t) { t->duration(10).key("A", "opacity", 11, 0); }},
    };
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("layout-builder-test-" + std::to_string(::getpid()));
    AssetGen::Package package(root.string());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh document for each row keeps one broken timeline from affecting the next, and the
        // widget A gives the keys a node to refer to.
        LayoutBuilder doc(Node::node("Doc").add(Node::widget("A")));
        c.build(&doc.getTimeline());
        std::string error;
        EXPECT_FALSE(doc.getTimeline().check(&error));
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(doc.write(&package, "Bad.csb"));
        EXPECT_FALSE(std::filesystem::exists(root / "Bad.csb"));
    }
    // The counterpart to the table: the same nodes and package with a valid timeline are written,
    // so the refusals above come from the timelines. Its keys lie exactly on frames 0 and 10,
    // which shows that the ends of a timeline are allowed.
    LayoutBuilder good(Node::node("Doc").add(Node::widget("A")));
    good.getTimeline().animation("Run", 0, 10).key("A", "opacity", 0, 0).key("A", "opacity", 10, 255);
    EXPECT_TRUE(good.write(&package, "Good.csb"));
    EXPECT_TRUE(std::filesystem::exists(root / "Good.csb"));
    // The checks in this test are all EXPECT, which do not leave the function, so the directory is
    // removed even after a failed one.
    std::filesystem::remove_all(root);
}

}  // namespace
