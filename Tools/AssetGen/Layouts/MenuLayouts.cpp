/*
 * Builds menu layout documents as node trees in code and writes them into a package as .csb files.
 * MenuLayouts::write produces the pictures first and then calls the writers one after another. A
 * writer such as writeTitle fills its panels and windows, adds them to a screenRoot of the design
 * size, keys the timeline if something moves, and ends with doc.write. Node names that the app
 * also uses come from its own headers, and timeline paths are joined from the same names, so a
 * renamed node needs its paths changed too.
 */
#include "AssetGen/Layouts/MenuLayouts.h"

#include <string>

#include "App/Scene/Login/Constant.h"
#include "App/Scene/Main/LayoutNames.h"
#include "App/Scene/Title/LayoutNames.h"
#include "AssetGen/Layouts/LayoutBuilder.h"
#include "AssetGen/Layouts/MenuStyle.h"
#include "AssetGen/Package/Package.h"
#include "AssetGen/Pictures/MenuPictures.h"

namespace AssetGen {

namespace {

using Node = LayoutBuilder::Node;
using Value = LayoutBuilder::Value;
using Size = MenuStyle::ButtonSize;
using Tone = MenuStyle::TextTone;
namespace Login = App::Scene::Login;
namespace Main = App::Scene::Main;
namespace Title = App::Scene::Title;

const double W = MenuStyle::WIDTH;
const double H = MenuStyle::HEIGHT;
const double CX = W / 2;
const double CY = H / 2;

// Gives a document a root of the design size, so nodes added straight to it are placed in design
// coordinates. Timeline paths start below this root and leave its name out.
Node screenRoot(const std::string& name) { return Node::node(name).size(W, H); }

}  // namespace

void MenuLayouts::write(Package* package) {
    MenuPictures::write(package);
    writeFrame(package);
    writeLogo(package);
    writeTitle(package);
    writeFirst(package);
    writeNameCheck(package);
    writeSelect(package);
    writeBuyCheck(package);
    writeReview(package);
    writePrincess(package);
    writeResult(package);
    writeBestScore(package);
    writeRanking(package);
    writeRankingRow(package);
    writeStatus(package);
    writeStatusRow(package);
    writeOption(package);
}

// The root frame: the scene panel every screen goes into, the busy overlay
// and the message popup above it. The scene panel stays the design frame
// (each screen anchors its own nodes); the veils stretch across the screen. "Move" spins the wheel (looped
// while the spinner is up); "Stop" swaps it for the loading line, once.
void MenuLayouts::writeFrame(Package* package) {
    // Positions inside the popup are relative to the popup, not the screen: popupW / 2 is 470, its
    // middle.
    const double popupW = 940;
    const double popupH = 500;
    Node back = MenuStyle::window(Main::UI_POPUP_LABEL_PANEL, "panel_popup.png", CX, CY, popupW, popupH);
    const char* labels[][2] = {
        {Main::UI_POPUP_LABEL_CONNECT_ERROR,
         "通信エラーが発生しました。\n電波の良い所でもう一度お試しください。"},
        {Main::UI_POPUP_LABEL_NG_WORD, "使用できない言葉が含まれています。\n別の名前を入力してください。"},
        {Main::UI_POPUP_LABEL_NAME_ALREADY_REGISTED,
         "その名前はすでに使われています。\n別の名前を入力してください。"},
        {Main::UI_POPUP_LABEL_SAVE_ERROR,
         "端末の空き容量が足りず、\nデータを保存できません。\n空きを作ってからOKを押してください。"},
    };
    // The labels share one position and one 840 by 240 box, so two visible at once would overlap;
    // each therefore starts hidden.
    for (const auto& label : labels) {
        // The root scene shows the one label of the popup's type.
        back.add(MenuStyle::message(label[0], label[1], 40, Tone::DARK, popupW / 2, 300, popupW - 100, 240)
                     .visible(false));
    }
    back.add(MenuStyle::button(Main::UI_POPUP_BUTTON, "green", Size::MEDIUM, "OK", popupW / 2, 100));

    // Names the panel and also prefixes the timeline paths below, which keeps the two in step.
    const std::string spinner = Main::UI_SPINNER_PANEL;
    LayoutBuilder doc(screenRoot("Frame"));
    // No zOrder is set, so the stacking rests on the order of these calls: scene, spinner, popup.
    // add takes its child by value, so back must already hold its labels and button here; later
    // changes to it would not reach the document.
    doc.getRoot()
        .add(Node::panel(Main::UI_SCENE_PANEL).position(0, 0).size(W, H))
        .add(Node::panel(spinner)
                 .position(0, 0)
                 .size(W, H)
                 .screen("stretch")
                 .backgroundColor(0, 0, 0, 120)
                 .touchEnabled(true)
                 .visible(false)
                 .add(MenuStyle::picture("Wheel", MenuStyle::common("spinner.png"), CX, CY, 1))
                 .add(MenuStyle::label("Loading", "読み込み中…", 44, Tone::LIGHT, W - 60, 60, 1)
                          .screen("right")
                          .visible(false)))
        .add(Node::panel(Main::UI_POPUP_PANEL)
                 .position(0, 0)
                 .size(W, H)
                 .screen("stretch")
                 .backgroundColor(0, 0, 0, 150)
                 .touchEnabled(true)
                 .visible(false)
                 .add(back));
    // The ranges meet without sharing a frame: 0 to 60 turns the wheel, 61 to 91 fades the loading
    // line in. The turn ends at 360 degrees, the same pose as 0, so the loop shows no jump.
    // Visibility is keyed at both 0 and 61 for both nodes, so each range sets up its own picture
    // whichever one played before. With no duration() call the duration is 91, the last frame
    // named.
    doc.getTimeline()
        .animation(Main::UI_SPINNER_ANIMATION, 0, 60)
        .animation(Main::UI_LOADING_ANIMATION, 61, 91)
        .key(spinner + "/Wheel", "rotation", 0, 0)
        .key(spinner + "/Wheel", "rotation", 60, 360)
        .key(spinner + "/Wheel", "visible", 0, true)
        .key(spinner + "/Wheel", "visible", 61, false)
        .key(spinner + "/Loading", "visible", 0, false)
        .key(spinner + "/Loading", "visible", 61, true)
        .key(spinner + "/Loading", "opacity", 61, 0)
        .key(spinner + "/Loading", "opacity", 91, 255);
    doc.write(package, "Ui/Layer/Frame.csb");
}

// The maker's mark fades in, holds and fades out; the whole timeline plays once.
void MenuLayouts::writeLogo(Package* package) {
    LayoutBuilder doc(screenRoot("Orvane"));
    // Logo and name sit under one "Mark" node so that a single opacity track drives the fade,
    // while the white "Back" stays outside it and is not keyed.
    doc.getRoot()
        .add(Node::panel("Back").position(0, 0).size(W, H).backgroundColor(255, 255, 255).screen("stretch"))
        .add(
            Node::node("Mark")
                .position(0, 0)
                .size(W, H)
                .add(MenuStyle::picture("Logo", MenuStyle::common("logo_orvane.png"), CX, 560, 1))
                .add(
                    MenuStyle::label("Name", "ORVANE", 72, Tone::DARK, CX, 330, 0.5).textColor(40, 120, 90)));
    // Opacity rises over frames 0 to 30, holds to 90 and falls until 120. The hold needs both 255
    // keys: without the one at 90 the fade out would begin at 30. The logo's growth from 0.9 to
    // 1.0 ends together with the fade in.
    doc.getTimeline()
        .duration(120)
        .key("Mark", "opacity", 0, 0)
        .key("Mark", "opacity", 30, 255)
        .key("Mark", "opacity", 90, 255)
        .key("Mark", "opacity", 120, 0)
        .key("Mark/Logo", "scale", 0, 0.9)
        .key("Mark/Logo", "scale", 30, 1.0);
    doc.write(package, "Ui/Layer/Orvane.csb");
}

// The title: the touch panel "Animation" holds the whole picture; its
// timeline loops (running hero, bobbing ribbon, blinking prompt).
void MenuLayouts::writeTitle(Package* package) {
    const std::string hero = "Ui/Image/animation/yuusya/01/";
    // The label's 410 and 48 are half of the window's 820 and 96, so resizing the window means
    // changing them as well.
    Node prompt = MenuStyle::window("PromptBack", "panel_dark.png", CX, 110, 820, 96);
    prompt.add(MenuStyle::label("Prompt", "画面をタップしてスタート", 48, Tone::LIGHT, 410, 48, 0.5));

    const std::string touch = Title::UI_BG_PANEL;
    Node panel = Node::panel(touch).position(0, 0).size(W, H).touchEnabled(true).screen("stretch");
    // The backdrop goes in first and the shadows before the figures, so that they lie underneath.
    // Each shadow has the x of its figure, 600 or 1104, and has to move with it.
    panel.add(MenuStyle::backdrop("Background"))
        .add(MenuStyle::picture("Shadow1", MenuStyle::menu("shadow.png"), 600, 190, 1))
        .add(MenuStyle::picture("Shadow2", MenuStyle::menu("shadow.png"), 1104, 190, 1))
        .add(Node::imageView("Hero", hero + "run_a.png").anchor(0.5, 0).position(600, 182).scale(1.3))
        .add(Node::imageView("Princess", "Ui/Image/animation/princess/walk_a.png")
                 .anchor(0.5, 0)
                 .position(1104, 182)
                 .scale(1.3))
        .add(Node::imageView("Ribbon", MenuStyle::common("ribbon.png"))
                 .anchor(0.5, 0.5)
                 .position(CX, 700)
                 .add(MenuStyle::label("TitleText", "Brindlemoor", 112, Tone::LIGHT, 500, 124, 0.5)))
        .add(MenuStyle::picture("Sparkle1", MenuStyle::common("sparkle.png"), 420, 800, 1))
        .add(MenuStyle::picture("Sparkle2", MenuStyle::common("sparkle.png"), 1290, 610, 1))
        .add(MenuStyle::picture("Sparkle3", MenuStyle::common("sparkle.png"), 1230, 810, 1))
        .add(prompt);

    LayoutBuilder doc(screenRoot("Title"));
    doc.getRoot().add(panel);
    // Must stay a reference: keys added to a copy would never reach doc.
    LayoutBuilder::Timeline& t = doc.getTimeline();
    t.duration(60).animation("Loop", 0, 60);
    // Keys frames 0, 10 and so on up to 50, cycling through the three pictures; frame 40 gives 4 %
    // 3 = 1, run_b.png. Frame 60 is left out because the loop restarts there with run_a.png.
    for (int frame = 0; frame < 60; frame += 10) {
        const char* pictures[] = {"run_a.png", "run_b.png", "run_c.png"};
        t.key(touch + "/Hero", "image", frame, hero + pictures[(frame / 10) % 3]);
    }
    // The ribbon's position and the prompt's opacity return at frame 60 to their values at frame
    // 0, which keeps the loop seamless. The walk pictures swap every 15 frames and need no closing
    // key.
    t.key(touch + "/Princess", "image", 0, "Ui/Image/animation/princess/walk_a.png")
        .key(touch + "/Princess", "image", 15, "Ui/Image/animation/princess/walk_b.png")
        .key(touch + "/Princess", "image", 30, "Ui/Image/animation/princess/walk_a.png")
        .key(touch + "/Princess", "image", 45, "Ui/Image/animation/princess/walk_b.png")
        .key(touch + "/Ribbon", "position", 0, Value::vec2(CX, 700))
        .key(touch + "/Ribbon", "position", 30, Value::vec2(CX, 716))
        .key(touch + "/Ribbon", "position", 60, Value::vec2(CX, 700))
        .key(touch + "/PromptBack", "opacity", 0, 255)
        .key(touch + "/PromptBack", "opacity", 30, 110)
        .key(touch + "/PromptBack", "opacity", 60, 255);
    // Start frames of the sparkles' pulses. A pulse lasts 20 frames, so these offsets make the
    // sparkles flash in turn and fill the 60 frames exactly; an offset above 40 would run past the
    // loop's end.
    const int offsets[] = {0, 20, 40};
    for (int i = 0; i < 3; ++i) {
        // The number must match the node names Sparkle1 to Sparkle3 added above.
        std::string node = touch + "/Sparkle" + std::to_string(i + 1);
        int at = offsets[i];
        t.key(node, "scale", 0, 0.4);
        // The first sparkle starts at 0, where the line above has already set a key.
        if (at > 0) {
            t.key(node, "scale", at, 0.4);
        }
        // For the second sparkle, at is 20, so its keys are 0.4 at frames 0 and 20, 1.2 at 30, and
        // 0.4 at 40 and 60.
        t.key(node, "scale", at + 10, 1.2).key(node, "scale", at + 20, 0.4);
        // The third sparkle's pulse already ends on frame 60, so a closing key would be a
        // duplicate.
        if (at + 20 < 60) {
            t.key(node, "scale", 60, 0.4);
        }
    }
    doc.write(package, "Ui/Layer/Title.csb");
}

// Name entry: a window with the text field and OK.
void MenuLayouts::writeFirst(Package* package) {
    const double w = 1000;
    const double h = 560;
    Node window = MenuStyle::window("Window", "panel_popup.png", CX, 500, w, h);
    // The field is centred on FieldBack at (500, 335) and, at 600 by 80 against 660 by 110, leaves
    // a margin of 30 at the sides and 15 above and below. FieldBack is added first so that it lies
    // behind. The maxLength of 8 is repeated in the wording of the note, so change both together.
    window
        .add(MenuStyle::label("Message", "プレイヤーの名前を決めてください", 44, Tone::DARK, w / 2, 470, 0.5))
        .add(MenuStyle::window("FieldBack", "panel_row.png", w / 2, 335, 660, 110))
        .add(Node::textField(Login::UI_NAME_TEXT_FIELD)
                 .anchor(0.5, 0.5)
                 .position(w / 2, 335)
                 .size(600, 80)
                 .set("placeholder", "タップして入力")
                 .fontSize(48)
                 .textColor(66, 33, 11)
                 .set("placeholderColor", Value::rgb(66, 33, 11))
                 .set("maxLength", 8))
        .add(MenuStyle::label("Note", "8文字まで入力できます", 30, Tone::SOFT, w / 2, 240, 0.5))
        .add(MenuStyle::button(Login::UI_OK_BUTTON, "green", Size::MEDIUM, "OK", w / 2, 110));

    LayoutBuilder doc(screenRoot("First"));
    doc.getRoot()
        .add(MenuStyle::backdrop("Background"))
        .add(MenuStyle::header("Header", "HeaderText", "ようこそ！"))
        .add(window);
    doc.write(package, "Ui/Layer/First.csb");
}

// Name confirmation: the name, OK and cancel.
void MenuLayouts::writeNameCheck(Package* package) {
    const double w = 1000;
    const double h = 560;
    Node window = MenuStyle::window("Window", "panel_popup.png", CX, 500, w, h);
    // NameBack and the name share the centre (500, 330), with the backing added first. Cancel and
    // OK stand 200 either side of the middle, at x 300 and 700.
    window.add(MenuStyle::label("Message", "この名前でよろしいですか？", 44, Tone::DARK, w / 2, 470, 0.5))
        .add(MenuStyle::window("NameBack", "panel_row.png", w / 2, 330, 660, 120))
        .add(MenuStyle::label(Login::CHECK_UI_NAME_TEXT, "", 56, Tone::DARK, w / 2, 330, 0.5))
        .add(MenuStyle::button(Login::CHECK_UI_CANCEL_BUTTON, "grey", Size::MEDIUM, "キャンセル", w / 2 - 200,
                               110))
        .add(MenuStyle::button(Login::CHECK_UI_OK_BUTTON, "green", Size::MEDIUM, "OK", w / 2 + 200, 110));

    // The timeline is left untouched, since nothing on this screen moves.
    LayoutBuilder doc(screenRoot("NameCheck"));
    doc.getRoot()
        .add(MenuStyle::backdrop("Background"))
        .add(MenuStyle::header("Header", "HeaderText", "名前の確認"))
        .add(window);
    doc.write(package, "Ui/Layer/NameCheck.csb");
}

}  // namespace AssetGen
