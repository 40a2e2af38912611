/*
 * Builds the ready-styled nodes from which the menu layouts are put together: backdrops, windows,
 * buttons, labels, pictures and the ribbon header. Each function returns a new node by value, and
 * the caller may go on chaining settings such as a tint or a screen side before adding it to a
 * parent. No state is kept between calls, so a shared look comes only from the constants and the
 * picture naming here. Apart from backdrop and shade, which start at the lower left corner, and
 * label, which takes its horizontal anchor, nodes are placed by their centre.
 */
#include "AssetGen/Layouts/MenuStyle.h"

namespace AssetGen {

namespace {

// Corners of the common nine-slice panels (96 x 96 pictures, 28-pixel rims).
const int CAP = 30;
// The stretchable middle: 96 - 2 * 30 = 36. The cap is 2 wider than the rim, so the rim itself is
// never stretched.
const int CAP_SIZE = 96 - 2 * CAP;

const double HEADER_TEXT_Y = 110;

void setTone(MenuStyle::Node* node, MenuStyle::TextTone tone) {
    // There is no default: a tone without a case would leave the node's text colour untouched.
    switch (tone) {
        case MenuStyle::TextTone::DARK:
            node->textColor(84, 50, 24);
            break;
        case MenuStyle::TextTone::SOFT:
            node->textColor(140, 104, 70);
            break;
        case MenuStyle::TextTone::LIGHT:
            node->textColor(255, 255, 255);
            break;
        case MenuStyle::TextTone::ACCENT:
            node->textColor(232, 110, 30);
            break;
    }
}

}  // namespace

std::string MenuStyle::common(const std::string& file) { return "Ui/Image/common/" + file; }

std::string MenuStyle::menu(const std::string& file) { return "Ui/Image/menu/" + file; }

MenuStyle::Node MenuStyle::backdrop(const std::string& name) {
    return Node::imageView(name, menu("bg_menu.png"))
        .anchor(0, 0)
        .position(0, 0)
        .size(WIDTH, HEIGHT)
        .screen("stretch");
}

// Touchable over its whole area so that taps beside a popup do not reach the screen beneath. The
// alpha of 150 out of 255 leaves that screen dimly visible.
MenuStyle::Node MenuStyle::shade(const std::string& name) {
    return Node::panel(name)
        .position(0, 0)
        .size(WIDTH, HEIGHT)
        .backgroundColor(0, 0, 0, 150)
        .touchEnabled(true)
        .screen("stretch");
}

// Two corners take 60 of each dimension and only the rest stretches: a window 74 high has 14 left
// for its middle.
MenuStyle::Node MenuStyle::window(const std::string& name, const std::string& picture, double x, double y,
                                  double w, double h) {
    return Node::imageView(name, common(picture))
        .anchor(0.5, 0.5)
        .position(x, y)
        .size(w, h)
        .capInsets(CAP, CAP, CAP_SIZE, CAP_SIZE);
}

MenuStyle::Node MenuStyle::button(const std::string& name, const std::string& colour, ButtonSize size,
                                  const std::string& title, double x, double y) {
    // Any size other than LARGE and MEDIUM falls through to the small picture, and the font size
    // below follows the same order.
    const char* prefix = size == ButtonSize::LARGE    ? "btn_l_"
                         : size == ButtonSize::MEDIUM ? "btn_m_"
                                                      : "btn_s_";
    double fontSize = size == ButtonSize::LARGE ? 48 : size == ButtonSize::MEDIUM ? 40 : 32;
    // LARGE with "green" gives btn_l_green.png, and btn_l_green_on.png for the pressed look, so a
    // new colour needs both pictures in each size used.
    std::string base = common(prefix + colour);
    return Node::button(name, base + ".png", base + "_on.png")
        .anchor(0.5, 0.5)
        .position(x, y)
        .title(title, fontSize)
        .titleColor(255, 255, 255)
        .set("pressedActionEnabled", false);
}

MenuStyle::Node MenuStyle::iconButton(const std::string& name, const std::string& icon, double x, double y,
                                      double scale) {
    std::string base = common("btn_" + icon);
    Node node = Node::button(name, base + ".png", base + "_on.png").anchor(0.5, 0.5).position(x, y);
    node.set("pressedActionEnabled", false);
    if (scale != 1) {
        node.scale(scale);
    }
    return node;
}

MenuStyle::Node MenuStyle::label(const std::string& name, const std::string& text, double fontSize,
                                 TextTone tone, double x, double y, double ax) {
    Node node = Node::text(name, text, fontSize).anchor(ax, 0.5).position(x, y);
    // Alignment follows the anchor, so text grows away from the given x. The comparison is exact:
    // only 0 and 1 give left and right, and a value such as 0.9 would be centred.
    node.align(ax == 0 ? "left" : ax == 1 ? "right" : "center", "center");
    setTone(&node, tone);
    return node;
}

MenuStyle::Node MenuStyle::message(const std::string& name, const std::string& text, double fontSize,
                                   TextTone tone, double x, double y, double w, double h) {
    // Unlike label, this has a fixed box, in which text of several lines is centred.
    Node node =
        Node::text(name, text, fontSize).anchor(0.5, 0.5).position(x, y).size(w, h).align("center", "center");
    setTone(&node, tone);
    return node;
}

MenuStyle::Node MenuStyle::picture(const std::string& name, const std::string& path, double x, double y,
                                   double scale) {
    // No size is set here; only the scale changes how large the picture appears.
    Node node = Node::imageView(name, path).anchor(0.5, 0.5).position(x, y);
    if (scale != 1) {
        node.scale(scale);
    }
    return node;
}

MenuStyle::Node MenuStyle::header(const std::string& name, const std::string& textName,
                                  const std::string& title) {
    // The ribbon picture is 1000 x 230; its band is centred 128 pixels above
    // its bottom edge. Glyphs stand in the upper part of their line, so the
    // line is centred lower for the letters to sit in the band's middle.
    return Node::imageView(name, common("ribbon.png"))
        .anchor(0.5, 0.5)
        .position(WIDTH / 2, 872)
        .scale(0.62)
        .add(Node::text(textName, title, 92)
                 .anchor(0.5, 0.5)
                 .position(500, HEADER_TEXT_Y)
                 .align("center", "center")
                 .textColor(255, 255, 255));
}

}  // namespace AssetGen
