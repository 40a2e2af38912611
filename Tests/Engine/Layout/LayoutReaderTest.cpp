/*
 * Feeds layout documents, written as JSON text, to LayoutReader and checks the nodes, the
 * timelines and the log messages that come out. One document can hold both halves: a call for the
 * node reads its root, a call for the timeline its key frames, and the two meet when the timeline
 * is run as an action on the node. A rejected document gives null and a logged reason, so the
 * fault tables check both. The anchoring tests change the frame size of the view shared through
 * the Director, then compare node edges with the extra width it yields.
 */
#include <gtest/gtest.h>

#include <string>

#include "Engine/Layout/LayoutReader.h"
#include "Engine/Layout/Timeline.h"
#include "Engine/Widget/Button.h"
#include "Engine/Widget/ListView.h"
#include "Engine/Widget/Text.h"
#include "Support/EngineFixture.h"
#include "Support/LogCapture.h"

using namespace Engine;

namespace {

// Wraps a root, and a timeline if given, in the format and version header that the reader insists
// on. Both arguments are pasted in as raw JSON. With no timeline the key is left out altogether,
// which is how the tests get a document without one.
std::string document(const std::string& root, const std::string& timeline = "") {
    std::string text = "{\"format\":\"brindlemoor-layout\",\"version\":1,\"root\":" + root;
    if (!timeline.empty()) text += ",\"timeline\":" + timeline;
    return text + "}";
}

// BtnOk turns enabled off and says nothing of touchEnabled, so the test can see that the two are
// separate.
const char* const SCREEN = R"({"kind":"Node","name":"Screen","children":[
  {"kind":"Layout","name":"Panel","position":[10,20],"size":[300,200],"zOrder":2,"children":[
    {"kind":"Button","name":"BtnOk","position":[150,100],"size":[120,60],"title":"OK","enabled":false},
    {"kind":"Text","name":"Label","text":"スコア","fontSize":32,"hAlign":"right","visible":false}
  ]},
  {"kind":"ListView","name":"List","size":[500,100],"direction":"horizontal","magnetic":"center",
   "children":[{"kind":"Layout","name":"Item1","size":[100,100]},{"kind":"Layout","name":"Item2","size":[100,100]}]},
  {"kind":"Sprite","name":"Deco","tag":7,"opacity":128,"_note":"comments are ignored"}
]})";

}  // namespace

// The engine fixture supplies the scene (mpScene) and the clock (advance, frame) that the timeline
// and resize tests run on.
class LayoutReaderTest : public EngineFixture {};

TEST_F(LayoutReaderTest, BuildsTheTreeWithKindsNamesAndProperties) {
    // The text is passed in directly; the path beside it is the name under which faults are
    // logged, as the rejection test checks.
    Node* root = LayoutReader::createNodeFromText(document(SCREEN), "Screen.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getName(), "Screen");
    ASSERT_EQ(root->getChildrenCount(), 3);

    Node* panel = root->getChildByName("Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getDescription(), "Layout");
    EXPECT_EQ(panel->getPosition(), Vec2(10, 20));
    EXPECT_EQ(panel->getLocalZOrder(), 2);

    // The cast proves the concrete class built for the kind, and the assertion after it stops the
    // test before a null is used.
    auto* button = dynamic_cast<Button*>(panel->getChildByName("BtnOk"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getTitleText(), "OK");
    EXPECT_FALSE(button->isEnabled());
    // The document only cleared enabled: touch must still be on, without the file having asked for
    // it.
    EXPECT_TRUE(button->isTouchEnabled());
    EXPECT_EQ(button->getContentSize(), Size(120, 60));

    auto* label = dynamic_cast<Text*>(panel->getChildByName("Label"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "スコア");
    EXPECT_FALSE(label->isVisible());
    EXPECT_EQ(label->getTextHorizontalAlignment(), TextHAlignment::RIGHT);

    // Children of a ListView must arrive as its items, in document order. Items count from 0, so
    // item 1 is the second child.
    auto* list = dynamic_cast<ListView*>(root->getChildByName("List"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getItemCount(), 2);
    EXPECT_EQ(list->getItem(1)->getName(), "Item2");

    Node* deco = root->getChildByName("Deco");
    EXPECT_EQ(deco->getTag(), 7);
    EXPECT_EQ(deco->getOpacity(), 128);
}

TEST_F(LayoutReaderTest, RejectedDocumentsNameThePathAndThePlace) {
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    };
    const Case cases[] = {
        {"syntax error", "{\n  \"format\": \"brindlemoor-layout\",\n  \"version\": 1,\n  \"root\": {,}\n}",
         "line 4 column"},
        {"wrong format", R"({"format":"other","version":1,"root":{"kind":"Node"}})", "/format"},
        {"wrong version", R"({"format":"brindlemoor-layout","version":2,"root":{"kind":"Node"}})",
         "/version"},
        {"no root", R"({"format":"brindlemoor-layout","version":1})", "/root: missing"},
        {"unknown kind", document(R"({"kind":"Node","children":[{"kind":"Gizmo"}]})"),
         "/root/children/0/kind"},
        {"wrong type",
         document(R"({"kind":"Node","children":[{"kind":"Node"},{"kind":"Layout","size":"big"}]})"),
         "/root/children/1/size"},
        {"opacity out of range", document(R"({"kind":"Sprite","opacity":300})"), "/root/opacity"},
        {"missing kind", document(R"({"name":"x"})"), "/root/kind"},
    };
    for (const Case& c : cases) {
        // A new capture for each row, so that a message logged for an earlier document cannot
        // satisfy a later one.
        TestSupport::LogCapture log;
        // One bad node rejects the whole document: in the "wrong type" row the valid first child
        // does not save the tree.
        EXPECT_EQ(LayoutReader::createNodeFromText(c.text, "Ui/Bad.csb"), nullptr) << c.what;
        EXPECT_TRUE(log.contains("Ui/Bad.csb")) << c.what;
        EXPECT_TRUE(log.contains(c.reason)) << c.what << ": wanted " << c.reason;
    }
}

TEST_F(LayoutReaderTest, AMissingFileIsReportedWithItsPath) {
    TestSupport::LogCapture log;
    // Both ways in from a file must give null, not an empty node or timeline that a caller would
    // take for a loaded one.
    EXPECT_EQ(LayoutReader::createNode("Ui/Layer/Nowhere.csb"), nullptr);
    EXPECT_EQ(LayoutReader::createTimeline("Ui/Layer/Nowhere.csb"), nullptr);
    EXPECT_TRUE(log.contains("Ui/Layer/Nowhere.csb: layout document not found"));
}

TEST_F(LayoutReaderTest, UnknownKeysAreWarnedAboutAndIgnored) {
    TestSupport::LogCapture log;
    // A key the reader does not know costs only a warning and the node is still built, unlike an
    // unknown kind, which rejects the document.
    EXPECT_NE(LayoutReader::createNodeFromText(document(R"({"kind":"Node","colour":[1,2,3]})"), "W.csb"),
              nullptr);
    EXPECT_TRUE(log.contains("colour"));
}

TEST_F(LayoutReaderTest, TimelineRangesTracksAndTheirFaults) {
    const std::string root = R"({"kind":"Node","children":[{"kind":"Sprite","name":"Star","tag":3}]})";
    // The three tracks cover the ways to find a node: by name, by tag and by a path. The root has
    // no Glow under Star, yet the timeline is read, so a path is not checked against the tree at
    // this point.
    const std::string good = R"({"duration":60,"speed":2,"animations":[{"name":"In","start":0,"end":30}],
        "tracks":[{"node":"Star","property":"opacity","frames":[{"frame":0,"value":0},{"frame":30,"value":255}]},
                  {"tag":3,"property":"visible","frames":[{"frame":0,"value":false}]},
                  {"node":"/Star//Glow/","property":"scale","frames":[{"frame":0,"value":2,"tween":false}]}]})";
    Timeline* timeline = LayoutReader::createTimelineFromText(document(root, good), "T.csb");
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(timeline->getDuration(), 60);
    EXPECT_FLOAT_EQ(timeline->getTimeSpeed(), 2.0f);
    ASSERT_NE(timeline->getAnimationInfo("In"), nullptr);
    EXPECT_EQ(timeline->getAnimationInfo("In")->endIndex, 30);
    ASSERT_EQ(timeline->getTracks().size(), 3u);
    EXPECT_EQ(timeline->getTracks()[0].path, std::vector<std::string>{"Star"});
    // Opacity stays in the file's 0..255 range as a float; it is not scaled to 0..1.
    EXPECT_EQ(timeline->getTracks()[0].frames[1].values[0], 255.0f);
    EXPECT_TRUE(timeline->getTracks()[1].isByTag);
    // Empty names of a path are dropped; one number scales both ways.
    const TimelineTrack& scale = timeline->getTracks()[2];
    EXPECT_EQ(scale.path, (std::vector<std::string>{"Star", "Glow"}));
    EXPECT_EQ(scale.frames[0].values[0], 2.0f);
    EXPECT_EQ(scale.frames[0].values[1], 2.0f);
    EXPECT_FALSE(scale.frames[0].tween);

    // A document without a timeline is no fault: it gives an empty timeline of duration 0, so null
    // is left to mean a rejected document.
    Timeline* none = LayoutReader::createTimelineFromText(document(root), "T.csb");
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->getDuration(), 0);

    struct Case {
        std::string timeline;
        const char* reason;
    };
    // The rows pin the limits of a timeline. A range must end within the duration (20 is past 10),
    // frames must rise (5 after 5 is refused) and lie in 0..duration (11 of 10 is refused). A
    // track names its node by name or by tag, and both none and the two together are faults.
    const Case bad[] = {
        {R"({"animations":[]})", "/timeline/duration"},
        {R"({"duration":10,"animations":[{"name":"A","start":5,"end":20}]})", "/timeline/animations/0"},
        {R"({"duration":10,"animations":[{"name":"A","start":0,"end":5},{"name":"A","start":5,"end":10}]})",
         "named twice"},
        {R"({"duration":10,"tracks":[{"node":"Star","property":"opacity","frames":[{"frame":5,"value":1},{"frame":5,"value":2}]}]})",
         "strictly increasing"},
        {R"({"duration":10,"tracks":[{"node":"Star","property":"wobble","frames":[{"frame":0,"value":1}]}]})",
         "unknown property"},
        {R"({"duration":10,"tracks":[{"property":"opacity","frames":[{"frame":0,"value":1}]}]})", "either"},
        {R"({"duration":10,"tracks":[{"node":"Star","tag":3,"property":"opacity","frames":[{"frame":0,"value":1}]}]})",
         "either"},
        {R"({"duration":10,"tracks":[{"node":"Star","frames":[{"frame":0,"value":1}]}]})",
         "/property: missing"},
        {R"({"duration":10,"tracks":[{"node":"Star","property":"opacity","frames":[]}]})", "non-empty array"},
        {R"({"duration":10,"tracks":[{"node":"Star","property":"opacity","frames":[3]}]})",
         "/frames/0: expected a key frame object"},
        {R"({"duration":10,"tracks":[{"node":"Star","property":"opacity","frames":[{"frame":11,"value":1}]}]})",
         "outside 0..duration"},
        {R"({"duration":10,"tracks":[{"node":"Star","property":"opacity","frames":[{"frame":0}]}]})",
         "/frames/0/value: missing"},
        // The first fault is the one reported, here the tween before the value.
        {R"({"duration":10,"tracks":[{"node":"Star","property":"opacity","frames":[{"frame":0,"tween":1,"value":300}]}]})",
         "/frames/0/tween"},
        {R"({"duration":10,"tracks":[{"node":"Star","property":"opacity","frames":[{"frame":0,"value":300}]}]})",
         "0..255"},
        {R"({"duration":10,"tracks":[{"node":"Star","property":"position","frames":[{"frame":0,"value":5}]}]})",
         "expected [x, y]"},
        {R"({"duration":10,"tracks":[{"node":"Star","property":"image","frames":[{"frame":0,"value":5}]}]})",
         "expected a picture path"},
    };
    for (const Case& c : bad) {
        TestSupport::LogCapture log;
        // The root is the valid one from above in each row, so a null can only come from the
        // timeline.
        EXPECT_EQ(LayoutReader::createTimelineFromText(document(root, c.timeline), "T.csb"), nullptr)
            << c.reason;
        EXPECT_TRUE(log.contains(c.reason)) << c.reason;
    }
}

TEST_F(LayoutReaderTest, APlayedRangeMovesTheNodesAndCallsTheLastFrameOnceOrEachLap) {
    const std::string text = document(R"({"kind":"Node","children":[{"kind":"Sprite","name":"Star"}]})",
                                      R"({"duration":30,"animations":[{"name":"Fade","start":0,"end":30}],
        "tracks":[{"node":"Star","property":"opacity","frames":[{"frame":0,"value":0},{"frame":30,"value":255}]}]})");
    // The same text is read twice, once for each half; neither call returns the other's part.
    Node* root = LayoutReader::createNodeFromText(text, "T.csb");
    Timeline* timeline = LayoutReader::createTimelineFromText(text, "T.csb");
    ASSERT_NE(root, nullptr);
    ASSERT_NE(timeline, nullptr);
    mpScene->addChild(root);
    // Running the timeline on the root is what joins them: the track knows only the name Star,
    // which is looked for below the node the action runs on.
    root->runAction(timeline);
    int ends = 0;
    timeline->setLastFrameCallFunc([&ends] { ++ends; });

    timeline->play("Fade", false);
    // At 60 frames a second the 30 frames take half a second, so this is the middle of the fade,
    // near 127. The wide bounds leave room for the exact step the clock lands on.
    advance(0.25f);
    const int halfway = root->getChildByName("Star")->getOpacity();
    EXPECT_GT(halfway, 60);
    EXPECT_LT(halfway, 200);
    // This runs well past the end at 0.5 s. The last value must hold and the callback must not be
    // repeated while the timeline stands at its end.
    advance(1.0f);
    EXPECT_EQ(root->getChildByName("Star")->getOpacity(), 255);
    EXPECT_EQ(ends, 1);

    ends = 0;
    timeline->play("Fade", true);
    // Laps of 0.5 s end at 0.5, 1.0 and 1.5 s, so 1.6 s holds three; the spare 0.1 s keeps the
    // count clear of a lap's edge.
    advance(1.6f);
    EXPECT_EQ(ends, 3);
}

// The design frame (1704 wide) stands centred in the visible area; an extra
// width of e puts the visible edges at -e/2 and 1704 + e/2 in layout points.
TEST_F(LayoutReaderTest, AnchoredNodesFollowTheVisibleEdgesAtEveryWidth) {
    // The nested nodes test how a parent's anchoring reaches its children: Popup and Corner lie in
    // a stretched parent, Key in one that moves to the right as a whole.
    const std::string root = R"({"kind":"Node","children":[
      {"kind":"Layout","name":"Left","position":[40,0],"size":[100,100],"screen":"left"},
      {"kind":"Layout","name":"Centre","position":[802,0],"size":[100,100],"screen":"center"},
      {"kind":"Layout","name":"Right","position":[1564,0],"size":[100,100],"screen":"right"},
      {"kind":"Layout","name":"Plain","position":[300,0],"size":[100,100]},
      {"kind":"Layout","name":"Back","position":[0,0],"size":[1704,960],"screen":"stretch","children":[
        {"kind":"Layout","name":"Popup","position":[752,400],"size":[200,100]},
        {"kind":"Layout","name":"Corner","position":[1604,0],"size":[100,100],"screen":"right"}
      ]},
      {"kind":"Layout","name":"Bar","anchor":[0.5,0],"position":[852,0],"size":[1504,80],"screen":"stretch"},
      {"kind":"Layout","name":"Dock","position":[1404,0],"size":[300,100],"screen":"right","children":[
        {"kind":"Layout","name":"Key","position":[10,10],"size":[50,50]}
      ]}
    ]})";
    struct Case {
        const char* path;
        float x;      // left edge in layout points at the design width
        float width;  // at the design width
        float xRate;  // share of the extra width the left edge moves by
        float widthRate;
    };
    // At 20:9 the extra width is 429.33, so Left moves to 40 - 214.67 = -174.67 and Back grows to
    // 2133.33. Bar is placed by its middle: its left edge is 852 - 1504 / 2 = 100, and it grows
    // evenly to both sides. Popup has rate 0 although the edge of its parent moves by -0.5, so its
    // offset within Back must make up for that. Key starts at 1404 + 10 = 1414 and moves with
    // Dock.
    const Case cases[] = {
        {"Left", 40, 100, -0.5f, 0},         {"Centre", 802, 100, 0, 0},   {"Right", 1564, 100, 0.5f, 0},
        {"Plain", 300, 100, 0, 0},           {"Back", 0, 1704, -0.5f, 1},  {"Back/Popup", 752, 200, 0, 0},
        {"Back/Corner", 1604, 100, 0.5f, 0}, {"Bar", 100, 1504, -0.5f, 1}, {"Dock/Key", 1414, 50, 0.5f, 0},
    };
    // 4:3, 16:9 and 20:9 windows.
    const Size frames[] = {Size(960, 720), Size(1920, 1080), Size(2400, 1080)};
    for (const Size& frameSize : frames) {
        // The size is set before the tree is read, and no frame is run afterwards, so the edges
        // must be right without one.
        Director::getInstance()->getView()->setFrameSize(frameSize);
        const float extra = Director::getInstance()->getExtraVisibleWidth();
        Node* tree = LayoutReader::createNodeFromText(document(root), "Screen.csb");
        ASSERT_NE(tree, nullptr);
        for (const Case& c : cases) {
            Node* node = tree;
            std::string path = c.path;
            // Walks the path one name at a time. For "Back/Popup" start goes 0, 5, 11: the last
            // name ends at the path's size, 10, and the step past it ends the loop.
            for (size_t start = 0; start <= path.size();) {
                size_t slash = path.find('/', start);
                if (slash == std::string::npos) slash = path.size();
                node = node->getChildByName(path.substr(start, slash - start));
                ASSERT_NE(node, nullptr) << c.path;
                start = slash + 1;
            }
            // The tree is not added to a scene, so its world transform ends at its own root and
            // the box is in layout points. Taking the box and not the position makes nodes with
            // different anchors comparable by their left edge.
            const Rect box =
                node->getNodeToWorldTransform().applyRect(Rect(Vec2::ZERO, node->getContentSize()));
            EXPECT_NEAR(box.getMinX(), c.x + c.xRate * extra, 0.01f) << c.path << " at " << frameSize.width;
            EXPECT_NEAR(box.size.width, c.width + c.widthRate * extra, 0.01f) << c.path;
        }
    }
}

TEST_F(LayoutReaderTest, AnchoringFollowsAResizedViewAndKeepsTimelineMoves) {
    // Pause is both anchored and moved by a track, so two writers share its position; Back has
    // anchoring alone.
    const std::string text = document(R"({"kind":"Node","children":[
          {"kind":"Layout","name":"Pause","position":[1600,800],"size":[80,80],"screen":"right"},
          {"kind":"Layout","name":"Back","size":[1704,960],"screen":"stretch"}]})",
                                      R"({"duration":30,"tracks":[{"node":"Pause","property":"position",
                     "frames":[{"frame":0,"value":[1600,800]},{"frame":30,"value":[1600,900]}]}]})");
    Node* root = LayoutReader::createNodeFromText(text, "T.csb");
    Timeline* timeline = LayoutReader::createTimelineFromText(text, "T.csb");
    ASSERT_NE(root, nullptr);
    ASSERT_NE(timeline, nullptr);
    mpScene->addChild(root);
    root->runAction(timeline);
    Node* pause = root->getChildByName("Pause");
    Node* back = root->getChildByName("Back");
    EXPECT_FLOAT_EQ(pause->getPositionX(), 1600);

    // 2400 x 1080 shows 2133.33 points: 429.33 more than the design width.
    Director::getInstance()->getView()->setFrameSize(Size(2400, 1080));
    // The view is resized with the tree already in the scene. A frame is run before the checks so
    // that the nodes can follow the new size.
    frame();
    const float extra = 2400.0f / 1080.0f * 960.0f - 1704.0f;
    // Half of 429.33 is 214.67, which puts Pause at 1814.67 and the left edge of Back at -214.67.
    EXPECT_NEAR(pause->getPositionX(), 1600 + extra / 2, 0.01f);
    EXPECT_NEAR(back->getPositionX(), -extra / 2, 0.01f);
    EXPECT_NEAR(back->getContentSize().width, 1704 + extra, 0.01f);
    EXPECT_NEAR(mpScene->getContentSize().width, 1704 + extra, 0.01f);

    // The key frame holds the file's x of 1600, yet the node must stay at 1814.67: a keyed
    // position is taken in design coordinates and the anchor's shift is added to it. Only y
    // changes, to 900. No frame is run in between, so the shift must already be there when the
    // value is set.
    timeline->gotoFrameAndPause(30);
    EXPECT_NEAR(pause->getPositionX(), 1600 + extra / 2, 0.01f);
    EXPECT_FLOAT_EQ(pause->getPositionY(), 900);

    // Back to the design shape: everything returns to the file's values.
    Director::getInstance()->getView()->setFrameSize(Size(1704, 960));
    frame();
    // The shift must be worked out from the file's value at each size. Were it added to the
    // current position, the nodes would drift with each resize and not come back to 1600 and 0.
    EXPECT_NEAR(pause->getPositionX(), 1600, 0.01f);
    EXPECT_NEAR(back->getPositionX(), 0, 0.01f);
    EXPECT_NEAR(back->getContentSize().width, 1704, 0.01f);

    TestSupport::LogCapture log;
    // An unknown edge name rejects the document, as a wrong value does elsewhere; it does not fall
    // back to an unanchored node.
    EXPECT_EQ(LayoutReader::createNodeFromText(document(R"({"kind":"Node","screen":"middle"})"), "B.csb"),
              nullptr);
    EXPECT_TRUE(log.contains("/root/screen"));
}

namespace {

// One node with one key to try, and whether that key should draw the warning. The label becomes
// part of the test's name, so it must be unique and hold only letters, digits or underscores.
struct KeyCase {
    const char* label;
    const char* node;
    bool isWarned;
};

// GoogleTest finds this by the namespace of its argument, so it must stay in the same namespace as
// KeyCase. Without it the parameter would be printed as raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.label; }

// The fixture already derives from the GoogleTest base, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class LayoutKeyTest : public EngineFixture, public ::testing::WithParamInterface<KeyCase> {};

}  // namespace

// Each kind takes its own keys and the common ones; a key of another kind is
// warned about, and widget keys belong to widgets only.
TEST_P(LayoutKeyTest, AKindTakesItsOwnKeysAndWarnsAboutOthers) {
    const KeyCase& c = GetParam();
    TestSupport::LogCapture log;
    // The node must be built in the warned cases too: a key of another kind is skipped, not
    // refused.
    EXPECT_NE(LayoutReader::createNodeFromText(document(c.node), "K.csb"), nullptr);
    // Compared as a value, so a needless warning fails a row just as a missing one does.
    EXPECT_EQ(log.contains("unknown key"), c.isWarned) << c.node;
}

// Several keys appear in pairs, once on a kind that takes them and once on one that does not:
// innerSize on ScrollView and ListView, touchEnabled on Widget and Sprite, maxLength on TextField
// and Text. Moving a key into the common set would break the second row of its pair.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutKeyTest,
    ::testing::Values(KeyCase{"ScrollViewInnerSize", R"({"kind":"ScrollView","innerSize":[10,900]})", false},
                      KeyCase{"ListViewInnerSize", R"({"kind":"ListView","innerSize":[10,900]})", true},
                      KeyCase{"ListViewGravity", R"({"kind":"ListView","gravity":"left"})", false},
                      KeyCase{"PageViewDirection", R"({"kind":"PageView","direction":"vertical"})", true},
                      KeyCase{"PanelBackground", R"({"kind":"Panel","backgroundOpacity":10})", false},
                      KeyCase{"SpriteFlip", R"({"kind":"Sprite","flipX":true})", false},
                      KeyCase{"SpriteTouch", R"({"kind":"Sprite","touchEnabled":true})", true},
                      KeyCase{"WidgetTouch", R"({"kind":"Widget","touchEnabled":true})", false},
                      KeyCase{"TextFieldMaxLength", R"({"kind":"TextField","maxLength":8})", false},
                      KeyCase{"TextMaxLength", R"({"kind":"Text","maxLength":8})", true},
                      KeyCase{"ButtonZoom", R"({"kind":"Button","zoomScale":0.2})", false}),
    [](const ::testing::TestParamInfo<KeyCase>& tested) { return tested.param.label; });
