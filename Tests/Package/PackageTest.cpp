// The game package written by the asset generator: every layout holds what
// the game asks of it, every file the game names is there, and two runs of
// the generator write the same bytes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "App/Data/Hero.h"
#include "App/Data/HeroList.h"
#include "App/Data/Monster.h"
#include "App/Data/MonsterList.h"
#include "App/Resource/FilePath.h"
#include "App/Scene/Main/Scene.h"
#include "AssetGen/Layouts/MenuStyle.h"
#include "AssetGen/Package/Package.h"
#include "Engine/Layout/LayoutReader.h"
#include "Engine/Layout/Timeline.h"
#include "Engine/Platform/FileUtils.h"
#include "Engine/Scene/Node.h"
#include "Engine/Widget/Button.h"
#include "Engine/Widget/ImageView.h"
#include "Engine/Widget/ListView.h"
#include "Engine/Widget/LoadingBar.h"
#include "Engine/Widget/Text.h"
#include "Engine/Widget/TextField.h"
#include "Library/Ui/Utility.h"
#include "Package/PackageFixture.h"
#include "Package/RequiredNames.h"
#include "Support/LogCapture.h"

namespace fs = std::filesystem;
using namespace App::Resource;

namespace {

using PackageTest::PACKAGE;

// A null node fails for each kind, since dynamic_cast of a null pointer gives null. The casts
// accept derived classes too, so WIDGET takes whatever derives from Engine::Widget, while NODE
// asks only that the node exists.
bool isKind(Engine::Node* node, PackageTest::Kind kind) {
    using K = PackageTest::Kind;
    // The switch has no default; a Kind added without a case here ends at the return false below
    // and fails each row that uses it.
    switch (kind) {
        case K::NODE:
            return node != nullptr;
        case K::WIDGET:
            return dynamic_cast<Engine::Widget*>(node) != nullptr;
        case K::TEXT:
            return dynamic_cast<Engine::Text*>(node) != nullptr;
        case K::BUTTON:
            return dynamic_cast<Engine::Button*>(node) != nullptr;
        case K::IMAGE_VIEW:
            return dynamic_cast<Engine::ImageView*>(node) != nullptr;
        case K::LOADING_BAR:
            return dynamic_cast<Engine::LoadingBar*>(node) != nullptr;
        case K::LIST_VIEW:
            return dynamic_cast<Engine::ListView*>(node) != nullptr;
        case K::TEXT_FIELD:
            return dynamic_cast<Engine::TextField*>(node) != nullptr;
    }
    return false;
}

// A direct child by name; the items of a list or scroll view count as its children.
Engine::Node* directChild(Engine::Node* parent, const std::string& name) {
    // A scroll view keeps its items in an inner container, so asking the view itself would miss
    // them. The parent must not be null.
    if (auto* scroll = dynamic_cast<Engine::ScrollView*>(parent)) {
        return scroll->getInnerContainer()->getChildByName(name);
    }
    return parent->getChildByName(name);
}

// Cuts at each slash: "A/B" gives {"A", "B"}, "/A/B" gives {"", "A", "B"}, and an empty path gives
// no parts. A trailing slash adds no empty part.
std::vector<std::string> split(const std::string& path) {
    std::vector<std::string> parts;
    std::stringstream in(path);
    std::string part;
    while (std::getline(in, part, '/')) {
        parts.push_back(part);
    }
    return parts;
}

// The node a required path names, or null; the reason goes to *why.
Engine::Node* resolve(Engine::Node* root, const std::string& path, std::string* why) {
    // The path must hold at least one name, as parts[0] is read without a check. For
    // "/FooterBack/X" the empty first part is dropped, "FooterBack" is looked up right under the
    // root, and "X" right under that. Without the slash the first name is searched for in the
    // whole tree.
    std::vector<std::string> parts = split(path);
    bool isFromRoot = !path.empty() && path[0] == '/';
    if (isFromRoot) {
        parts.erase(parts.begin());
    }
    Engine::Node* node =
        isFromRoot ? directChild(root, parts[0]) : Library::Ui::Utility::searchChildByName(root, parts[0]);
    if (node == nullptr) {
        *why = "no widget \"" + parts[0] + "\"" + (isFromRoot ? " under the root" : "");
        return nullptr;
    }
    // Only the first name may use the deep search; each later one must sit directly below the node
    // found before it, so a widget of the same name elsewhere in the tree does not count.
    for (size_t i = 1; i < parts.size(); ++i) {
        Engine::Node* child = directChild(node, parts[i]);
        if (child == nullptr) {
            *why = "\"" + parts[i] + "\" is not a direct child of \"" + parts[i - 1] + "\"";
            return nullptr;
        }
        node = child;
    }
    return node;
}

// Binary mode keeps the bytes as they are on disk, which the comparison of two runs needs. A file
// that cannot be opened gives an empty string, the same as an empty file.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every file below root by its path relative to root.
std::map<std::string, std::string> readTree(const fs::path& root) {
    // The map sorts by path, so two trees compare equal whatever order the directory iterator
    // visits them in. Keys use forward slashes through generic_string().
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            files[fs::relative(entry.path(), root).generic_string()] = readFile(entry.path());
        }
    }
    return files;
}

// Gives the content tests their own suite name; the inherited SetUp points the resource root at
// PACKAGE before each test, so the layout paths are looked up in the built package.
class PackageContentTest : public PackageTest::PackageFixture {};

// Walks the table from RequiredNames.h row by row. An ASSERT ends the whole test at the first
// layout that does not load or lacks an animation, while an EXPECT lets the remaining rows report
// too.
TEST_F(PackageContentTest, EveryLayoutHoldsWhatTheGameAsksOfIt) {
    for (const PackageTest::RequiredLayout& layout : PackageTest::requiredLayouts()) {
        SCOPED_TRACE(layout.file);
        // Created before both loads, and anew for each layout, so that messages from the node tree
        // and from the timeline are caught and charged to the right file.
        TestSupport::LogCapture log;
        Engine::Node* root = Engine::LayoutReader::createNode(layout.file);
        Engine::Timeline* timeline = Engine::LayoutReader::createTimeline(layout.file);
        ASSERT_NE(root, nullptr);
        ASSERT_NE(timeline, nullptr);
        // Unknown keys and missing pictures are reported, not fatal: the package has none.
        for (const auto& line : log.lines()) {
            EXPECT_LT(static_cast<int>(line.priority), static_cast<int>(Engine::Log::Priority::WARN))
                << line.message;
        }
        for (const PackageTest::RequiredNode& required : layout.nodes) {
            std::string why;
            Engine::Node* node = resolve(root, required.path, &why);
            EXPECT_NE(node, nullptr) << required.path << ": " << why;
            // A null node passes here because the line above has already reported it; a missing
            // node thus gives one failure, not two.
            EXPECT_TRUE(node == nullptr || isKind(node, required.kind))
                << required.path << " is not of the kind the game casts it to";
        }
        for (const PackageTest::RequiredAnimation& animation : layout.animations) {
            const Engine::AnimationInfo* info = timeline->getAnimationInfo(animation.name);
            ASSERT_NE(info, nullptr) << "no animation " << animation.name;
            // Length is the distance between the two indices: an animation from 10 to 71 has 61
            // and meets a minimum of 61, one from 10 to 70 does not.
            EXPECT_GE(info->endIndex - info->startIndex, animation.minFrames) << animation.name;
        }
        EXPECT_GE(timeline->getDuration(), layout.minDuration);
    }
}

// The select screen finds its centre tile by arithmetic: items of one width,
// five across, no spacing; and the first and the last tile must be able to
// reach the centre (the third visible item).
TEST_F(PackageContentTest, SelectListHasFiveEqualItemsAcrossAndTilesThatReachTheCentre) {
    Engine::Node* root = Engine::LayoutReader::createNode(FilePath::UI_SELECT_SCENE);
    ASSERT_NE(root, nullptr);
    auto* list = dynamic_cast<Engine::ListView*>(Library::Ui::Utility::searchChildByName(root, "ListView"));
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->getItemCount(), 0);
    // The first item sets the width the others are held to, hence the check above that the list is
    // not empty.
    float width = list->getItem(0)->getContentSize().width;
    // A list 640 wide needs items of 128. The small tolerance absorbs float rounding.
    EXPECT_NEAR(width * 5, list->getContentSize().width, 0.01);
    EXPECT_EQ(list->getItemsMargin(), 0);
    std::map<std::string, int> indexOf;
    for (int i = 0; i < list->getItemCount(); ++i) {
        Engine::Widget* item = list->getItem(i);
        EXPECT_FLOAT_EQ(item->getContentSize().width, width) << item->getName();
        indexOf[item->getName()] = i;
        // Items without a child "Animation", or with one that is no widget, are passed over; where
        // there is one, it must accept touches.
        if (auto* animation = dynamic_cast<Engine::Widget*>(item->getChildByName("Animation"))) {
            EXPECT_TRUE(animation->isTouchEnabled()) << item->getName();
        }
    }
    // Checked before the lookups below, because operator[] would insert a missing name with index
    // 0, and 0 could pass the upper bound for "Yuusya10".
    ASSERT_EQ(indexOf.count("Princess"), 1u);
    ASSERT_EQ(indexOf.count("Yuusya10"), 1u);
    // Index 2 is the third item, so two tiles lie to its left when it is centred. On the other
    // side, a list of 14 items allows index 11 at most, which leaves 12 and 13 to the right.
    EXPECT_GE(indexOf["Princess"], 2);
    EXPECT_LE(indexOf["Yuusya10"], list->getItemCount() - 3);
    EXPECT_LT(indexOf["Princess"], indexOf["Yuusya1"]);
}

// Collects paths from the constants, the hero catalogue, name patterns and the layouts themselves,
// then reports all that are missing in one failure.
TEST_F(PackageContentTest, EveryPictureAndSoundTheGameNamesIsInThePackage) {
    std::vector<std::string> paths = {FilePath::COIN_ICON, FilePath::SPEED_UP_ICON,
                                      FilePath::SPEED_DOWN_ICON};
    for (const char* sound :
         {FilePath::SOUND_BGM_TITLE, FilePath::SOUND_BGM_ACTION, FilePath::SOUND_SE_ATTACK,
          FilePath::SOUND_SE_BOOST, FilePath::SOUND_SE_SPEED_UP, FilePath::SOUND_SE_SPEED_DOWN,
          FilePath::SOUND_SE_COIN, FilePath::SOUND_SE_DAMAGE, FilePath::SOUND_SE_JUMP,
          FilePath::SOUND_SE_LAND, FilePath::SOUND_SE_SCENE}) {
        paths.push_back(sound);
    }
    for (int i = 0; i < App::Data::HeroList::getNum(); ++i) {
        paths.push_back(FilePath::HERO_ICON_0 + App::Data::HeroList::at(i)->getFolderName() +
                        FilePath::HERO_ICON_1);
    }
    // Two folders, three times of day, two numbers and two files each make 24 paths, such as the
    // folder followed by "morning01.png" and "morning01_btm.png".
    for (const char* folder : {FilePath::BG_FOREST, FilePath::BG_WILD_LAND}) {
        for (const char* time : {"morning", "evening", "night"}) {
            for (const char* number : {"01", "02"}) {
                paths.push_back(std::string(folder) + time + number + ".png");
                paths.push_back(std::string(folder) + time + number + "_btm.png");
            }
        }
    }
    for (const char* folder : {FilePath::LAND_FOREST, FilePath::LAND_WILD_LAND}) {
        for (const char* piece : {"cross_start", "stage01", "stage02", "stage03", "cross_end"}) {
            paths.push_back(std::string(folder) + piece + ".png");
        }
    }
    // Every picture a layout document of the package names.
    const std::regex picture("\"([^\"]+\\.png)\"");
    // Scans the raw text, so a quoted string ending in .png counts whatever key it stands under.
    // Capture group 1 leaves out the quotes.
    for (const auto& [file, text] : readTree(PACKAGE / "Ui" / "Layer")) {
        for (std::sregex_iterator it(text.begin(), text.end(), picture), end; it != end; ++it) {
            paths.push_back((*it)[1].str());
        }
    }
    // A set, so a picture that several layouts name is listed once.
    std::set<std::string> missing;
    for (const std::string& path : paths) {
        // An empty file counts as missing. The order matters: file_size throws for a path that
        // does not exist.
        if (!fs::is_regular_file(PACKAGE / path) || fs::file_size(PACKAGE / path) == 0) {
            missing.insert(path);
        }
    }
    EXPECT_TRUE(missing.empty()) << [&] {
        std::string list;
        for (const std::string& path : missing) list += "\n  " + path;
        return "missing from the package:" + list;
    }();
}

// Every layout path the game builds, from the path constants and the catalogues,
// is a document the reader takes without complaint.
TEST_F(PackageContentTest, EveryLayoutTheGameNamesLoads) {
    std::vector<std::string> paths = {
        FilePath::UI_MAIN_SCENE,       FilePath::UI_LOGO_SCENE,          FilePath::UI_TITLE_SCENE,
        FilePath::UI_LOGIN_INPUT_NAME, FilePath::UI_LOGIN_CHECK_NAME,    FilePath::UI_SELECT_SCENE,
        FilePath::UI_SELECT_BUY_POPUP, FilePath::UI_SELECT_REVIEW_POPUP, FilePath::UI_OPTION_SCENE,
        FilePath::UI_ACTION_SCENE,     FilePath::UI_ACTION_TUTORIAL,     FilePath::UI_ACTION_PAUSE,
        FilePath::UI_ACTION_GAME_OVER, FilePath::UI_RESULT_SCENE,        FilePath::UI_RESULT_BEST_SCORE_POPUP,
        FilePath::UI_RANKING_SCENE,    FilePath::UI_RANKING_SCORE,       FilePath::UI_STATUS_SCENE,
        FilePath::UI_STATUS_SCORE,     FilePath::UI_PRINCESS_ANIMATION,  FilePath::UI_HERO_SPEED_ANIMATION};
    for (int i = 0; i < App::Data::HeroList::getNum(); ++i) {
        std::string folder = App::Data::HeroList::at(i)->getFolderName();
        paths.push_back(FilePath::UI_HERO_ANIMATION_0 + folder + FilePath::UI_HERO_ANIMATION_1);
        paths.push_back(FilePath::UI_HERO_WALK_ANIMATION_0 + folder + FilePath::UI_HERO_WALK_ANIMATION_1);
        paths.push_back(FilePath::UI_HERO_EFFECT_ANIMATION_0 + folder + FilePath::UI_HERO_EFFECT_ANIMATION_1);
        paths.push_back(FilePath::UI_HERO_BOOST_ANIMATION_0 + folder + FilePath::UI_HERO_BOOST_ANIMATION_1);
    }
    // Taking the folders from the catalogues means a new hero or monster is covered here without a
    // change to the test.
    for (int i = 0; i < App::Data::MonsterList::getNum(); ++i) {
        paths.push_back(FilePath::UI_MONSTER_ANIMATION_0 + App::Data::MonsterList::at(i)->getFolderName() +
                        FilePath::UI_MONSTER_ANIMATION_1);
    }
    // Passing through a set loads a path once even if catalogue entries share a folder.
    for (const std::string& path : std::set<std::string>(paths.begin(), paths.end())) {
        SCOPED_TRACE(path);
        TestSupport::LogCapture log;
        EXPECT_NE(Engine::LayoutReader::createNode(path), nullptr);
        EXPECT_NE(Engine::LayoutReader::createTimeline(path), nullptr);
        for (const auto& line : log.lines()) {
            EXPECT_LT(static_cast<int>(line.priority), static_cast<int>(Engine::Log::Priority::WARN))
                << line.message;
        }
    }
}

// The layouts are drawn for the design resolution the game sets.
TEST(PackageGeneratorTest, LayoutsAreDrawnForTheGamesDesignResolution) {
    // Generator and game each have their own constants; this ties them together, so changing one
    // alone fails.
    EXPECT_EQ(AssetGen::MenuStyle::WIDTH, App::Scene::Main::SCREEN_WIDTH);
    EXPECT_EQ(AssetGen::MenuStyle::HEIGHT, App::Scene::Main::SCREEN_HEIGHT);
}

TEST(PackageGeneratorTest, TwoRunsWriteTheSameFiles) {
    // The process id keeps test processes that run at the same time out of each other's directory.
    fs::path base = fs::temp_directory_path() / ("package-test-" + std::to_string(::getpid()));
    // Clears what an earlier process with the same id may have left; a path that does not exist is
    // no error.
    fs::remove_all(base);
    ASSERT_TRUE(AssetGen::writeGamePackage((base / "a").string()));
    ASSERT_TRUE(AssetGen::writeGamePackage((base / "b").string()));
    std::map<std::string, std::string> a = readTree(base / "a");
    std::map<std::string, std::string> b = readTree(base / "b");
    // Both trees are in memory by now, so the files can go before the checks, and a failed check
    // leaves nothing behind.
    fs::remove_all(base);
    // Two empty trees would compare equal and prove nothing.
    ASSERT_FALSE(a.empty());
    std::vector<std::string> names;
    for (const auto& entry : a) names.push_back(entry.first);
    std::vector<std::string> namesB;
    for (const auto& entry : b) namesB.push_back(entry.first);
    // Equal name lists are required first, so b[name] below finds an existing entry and never
    // inserts one.
    ASSERT_EQ(names, namesB);
    for (const auto& [name, bytes] : a) {
        // Comparing inside EXPECT_TRUE keeps the raw bytes of pictures and sounds out of the
        // failure message.
        EXPECT_TRUE(bytes == b[name]) << name << " differs between two runs";
    }
}

}  // namespace
