/*
 * Turns JSON layout documents into node trees and timelines. The text is parsed and its top level
 * checked, then a Reader walks down from the root: it looks the kind up in a table, runs that
 * kind's builder, applies the common keys, works out the screen anchoring and goes on to the
 * children. Faults are recorded through fail, not thrown, so a builder runs to its end and
 * buildNode tests failed() between steps. Optional values are preset with their default, which
 * relies on the getters leaving them alone when a key is absent.
 */
#include "Engine/Layout/LayoutReader.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cmath>
#include <set>
#include <string>

#include "Engine/Base/Log.h"
#include "Engine/Layout/LayoutDocumentReader.h"
#include "Engine/Layout/Timeline.h"
#include "Engine/Platform/FileUtils.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/LayerColor.h"
#include "Engine/Scene/Node.h"
#include "Engine/Scene/Sprite.h"
#include "Engine/Widget/Button.h"
#include "Engine/Widget/ImageView.h"
#include "Engine/Widget/Layout.h"
#include "Engine/Widget/ListView.h"
#include "Engine/Widget/LoadingBar.h"
#include "Engine/Widget/PageView.h"
#include "Engine/Widget/Scale9Sprite.h"
#include "Engine/Widget/ScrollView.h"
#include "Engine/Widget/Text.h"
#include "Engine/Widget/TextField.h"

namespace Engine::LayoutReading {

namespace {

// Reads one document, remembering the first structural fault with its place
// as a JSON pointer; the caller reports it and drops what was built.

const std::set<std::string>& commonKeys() {
    // The two widget keys are listed here too, although checkKeys accepts them for widget kinds
    // alone.
    static const std::set<std::string> keys = {
        "kind",     "name",           "tag",          "position", "anchor",  "size",
        "scale",    "rotation",       "color",        "opacity",  "visible", "zOrder",
        "children", "cascadeOpacity", "touchEnabled", "enabled",  "screen"};
    return keys;
}

// The keys of the layout family, and of the scrolling ones among them.
const std::set<std::string> LAYOUT_KEYS = {"backgroundColor", "backgroundOpacity", "backgroundImage",
                                           "clipping"};
// A PageView row leaves this set out, so "direction" or "bounce" on a page view is reported as
// unknown.
const std::set<std::string> SCROLL_KEYS = {"direction", "bounce", "inertia", "scrollBar"};

// Builds the union of the sets; a key that appears in several of them is kept once.
std::set<std::string> joined(std::initializer_list<std::set<std::string>> sets) {
    std::set<std::string> keys;
    for (const std::set<std::string>& set : sets) keys.insert(set.begin(), set.end());
    return keys;
}

}  // namespace

// The names here must match the strings that buildLayout compares, and a new kind needs a row
// before documents can use it. The table copies LAYOUT_KEYS and SCROLL_KEYS on the first call, so
// that call must come after this file's own statics have been initialised.
const std::vector<Reader::Kind>& Reader::kinds() {
    static const std::vector<Kind> KINDS = {
        {"Node", {}, false, false, &Reader::buildPlainNode},
        {"Sprite", {"image", "flipX", "flipY"}, false, false, &Reader::buildSprite},
        {"LayerColor", {}, false, false, &Reader::buildLayerColor},
        {"Scale9Sprite", {"image", "capInsets"}, false, false, &Reader::buildScale9Sprite},
        {"Widget", {}, true, false, &Reader::buildWidget},
        {"Layout", LAYOUT_KEYS, true, false, &Reader::buildLayout},
        {"Panel", LAYOUT_KEYS, true, false, &Reader::buildLayout},
        {"ScrollView", joined({LAYOUT_KEYS, SCROLL_KEYS, {"innerSize"}}), true, true, &Reader::buildLayout},
        {"ListView",
         joined({LAYOUT_KEYS,
                 SCROLL_KEYS,
                 {"itemSpacing", "gravity", "magnetic", "magneticAllowedOutOfBoundary"}}),
         true, true, &Reader::buildLayout},
        {"PageView", joined({LAYOUT_KEYS, {"scrollThreshold"}}), true, true, &Reader::buildLayout},
        {"Button",
         {"normal", "pressed", "disabled", "title", "titleFontName", "titleFontSize", "titleColor",
          "pressedActionEnabled", "zoomScale"},
         true,
         true,
         &Reader::buildButton},
        {"Text",
         {"text", "fontName", "fontSize", "textColor", "hAlign", "vAlign"},
         true,
         false,
         &Reader::buildText},
        {"ImageView", {"image", "scale9", "capInsets"}, true, false, &Reader::buildImageView},
        {"LoadingBar", {"image", "percent", "direction"}, true, false, &Reader::buildLoadingBar},
        {"TextField",
         {"text", "fontName", "fontSize", "textColor", "placeholderColor", "placeholder", "maxLength",
          "password"},
         true,
         true,
         &Reader::buildTextField},
    };
    return KINDS;
}

// A kind not in the table takes only the common keys; building it fails.
const Reader::Kind& Reader::kindNamed(const std::string& name) {
    // Marked as a widget so that "touchEnabled" and "enabled" are not reported as well; the null
    // builder is what makes buildNode fail.
    static const Kind UNKNOWN = {"", {}, true, false, nullptr};
    for (const Kind& kind : kinds()) {
        if (name == kind.name) return kind;
    }
    return UNKNOWN;
}

void Reader::checkKeys(const Kind& kind, const Value& object, const std::string& place) {
    for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it) {
        const char* key = it->name.GetString();
        // Keys that start with an underscore pass unreported in every kind, so a document can
        // carry entries such as "_note".
        if (key[0] == '_') continue;
        // "touchEnabled" on a Button is accepted, while on a Sprite it is reported: it is a common
        // key, but the Sprite row is no widget and does not list it among its own keys.
        const bool widgetKey = std::string(key) == "touchEnabled" || std::string(key) == "enabled";
        if ((commonKeys().count(key) != 0 && (!widgetKey || kind.isWidget)) || kind.keys.count(key) != 0)
            continue;
        warnUnknown(place, key);
    }
}

namespace {

// Applies a size given in the file to a widget whose size otherwise follows
// its picture or text.
void setFixedSize(Widget* widget, const Size& size) {
    // Adaptation is switched off first so that the size from the document is the last one set.
    widget->ignoreContentAdaptWithSize(false);
    widget->setContentSize(size);
}

}  // namespace

Node* Reader::buildPlainNode(const std::string& kind, const Value& object, const std::string& place,
                             bool hasSize, const Size& size) {
    Node* node = Node::create();
    // Set before applyCommon runs, so an "anchor" key in the document still replaces it.
    node->setAnchorPoint(Vec2(0.0f, 0.0f));
    if (hasSize) node->setContentSize(size);
    return node;
}

Node* Reader::buildSprite(const std::string& kind, const Value& object, const std::string& place,
                          bool hasSize, const Size& size) {
    std::string image;
    getString(object, "image", place, image);
    Sprite* sprite = image.empty() ? Sprite::create() : Sprite::create(image);
    // A picture that yields no sprite is replaced by an empty one, so it does not bring the whole
    // tree down.
    if (sprite == nullptr) sprite = Sprite::create();
    bool flip = false;
    if (getBool(object, "flipX", place, flip)) sprite->setFlippedX(flip);
    flip = false;
    if (getBool(object, "flipY", place, flip)) sprite->setFlippedY(flip);
    return sprite;
}

Node* Reader::buildLayerColor(const std::string& kind, const Value& object, const std::string& place,
                              bool hasSize, const Size& size) {
    LayerColor* layer = LayerColor::create();
    // Without a "size" key the layer takes the director's design size.
    layer->setContentSize(hasSize ? size : Director::getInstance()->getDesignSize());
    return layer;
}

Node* Reader::buildScale9Sprite(const std::string& kind, const Value& object, const std::string& place,
                                bool hasSize, const Size& size) {
    std::string image;
    getString(object, "image", place, image);
    Rect insets;
    // Presence is kept apart from the value, because a zero rectangle may also be what the
    // document asks for.
    const bool hasInsets = getRect(object, "capInsets", place, insets);
    Scale9Sprite* sprite = Scale9Sprite::create();
    if (!image.empty()) sprite->setTexture(image);
    if (hasInsets) sprite->setCapInsets(insets);
    if (hasSize) sprite->setContentSize(size);
    return sprite;
}

Node* Reader::buildWidget(const std::string& kind, const Value& object, const std::string& place,
                          bool hasSize, const Size& size) {
    Widget* widget = Widget::create();
    if (hasSize) widget->setContentSize(size);
    return widget;
}

// Serves five kinds with one routine. The kind string picks the class, with "Layout" and "Panel"
// sharing the plain one; the background and clipping keys are then read for all of them, and the
// casts further down add the settings of the scrolling kinds.
Node* Reader::buildLayout(const std::string& kind, const Value& object, const std::string& place,
                          bool hasSize, const Size& size) {
    std::string image;
    Layout* layout = nullptr;
    if (kind == "ScrollView") {
        layout = ScrollView::create();
    } else if (kind == "ListView") {
        layout = ListView::create();
    } else if (kind == "PageView") {
        layout = PageView::create();
    } else {
        layout = Layout::create();
    }
    if (hasSize) layout->setContentSize(size);
    Color4B background;
    if (getColor(object, "backgroundColor", place, background, false)) {
        // The fill becomes solid just when a colour is given; otherwise the type stays as created.
        // The colour's alpha is not used here, since opacity has its own key.
        layout->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
        layout->setBackGroundColor(Color3B(background.r, background.g, background.b));
    }
    uint8_t backgroundOpacity = 255;
    if (getByte(object, "backgroundOpacity", place, backgroundOpacity))
        layout->setBackGroundColorOpacity(backgroundOpacity);
    if (getString(object, "backgroundImage", place, image)) layout->setBackGroundImage(image);
    // The three scrolling kinds clip their content unless the document says otherwise, and the
    // plain ones do not. The result is set in either case.
    bool clipping = kind == "ScrollView" || kind == "ListView" || kind == "PageView";
    getBool(object, "clipping", place, clipping);
    layout->setClippingEnabled(clipping);

    auto* scroll = dynamic_cast<ScrollView*>(layout);
    // The kind is tested besides the cast, which keeps page views out of this block even where the
    // cast matches them.
    if (scroll != nullptr && kind != "PageView") {
        // Vertical is the default. "both" is taken for a ScrollView but is a fault in a ListView,
        // whose gravity below distinguishes just a horizontal and a vertical list.
        std::string direction = "vertical";
        getString(object, "direction", place, direction);
        if (direction == "vertical") {
            scroll->setDirection(ScrollView::Direction::VERTICAL);
        } else if (direction == "horizontal") {
            scroll->setDirection(ScrollView::Direction::HORIZONTAL);
        } else if (direction == "both" && kind == "ScrollView") {
            scroll->setDirection(ScrollView::Direction::BOTH);
        } else {
            fail(place + "/direction", "unknown direction \"" + direction + "\"");
        }
        bool flag = true;
        if (getBool(object, "bounce", place, flag)) scroll->setBounceEnabled(flag);
        flag = true;
        if (getBool(object, "inertia", place, flag)) scroll->setInertiaScrollEnabled(flag);
        flag = true;
        if (getBool(object, "scrollBar", place, flag)) scroll->setScrollBarEnabled(flag);
        Size inner;
        if (kind == "ScrollView" && getVec(object, "innerSize", place, inner.width, inner.height)) {
            // The inner container is at least as large as the view: an "innerSize" of [300, 900]
            // in a view of [400, 600] gives 400 x 900. Without "size" the lower bound is 0 on both
            // axes.
            scroll->setInnerContainerSize(
                Size(std::max(inner.width, size.width), std::max(inner.height, size.height)));
        }
    }
    auto* list = dynamic_cast<ListView*>(layout);
    if (list != nullptr && kind == "ListView") {
        float spacing = 0.0f;
        if (getNumber(object, "itemSpacing", place, spacing)) list->setItemsMargin(spacing);
        // Reads back the direction set above, so that block must run first. It also relies on a
        // ListView being a ScrollView, since scroll is used here without a test of its own.
        const bool horizontal = scroll->getDirection() == ScrollView::Direction::HORIZONTAL;
        std::string gravity = "center";
        getString(object, "gravity", place, gravity);
        // Gravity works across the scrolling axis: "left" and "right" fit a vertical list, "top"
        // and "bottom" a horizontal one, and "center" fits both but maps to a different constant
        // for each. So "top" in a vertical list is a fault.
        if (gravity == "center") {
            list->setGravity(horizontal ? ListView::Gravity::CENTER_VERTICAL
                                        : ListView::Gravity::CENTER_HORIZONTAL);
        } else if (gravity == "left" && !horizontal) {
            list->setGravity(ListView::Gravity::LEFT);
        } else if (gravity == "right" && !horizontal) {
            list->setGravity(ListView::Gravity::RIGHT);
        } else if (gravity == "top" && horizontal) {
            list->setGravity(ListView::Gravity::TOP);
        } else if (gravity == "bottom" && horizontal) {
            list->setGravity(ListView::Gravity::BOTTOM);
        } else {
            fail(place + "/gravity", "gravity \"" + gravity + "\" does not fit the list's direction");
        }
        std::string magnetic = "none";
        getString(object, "magnetic", place, magnetic);
        static const std::pair<const char*, ListView::MagneticType> magnets[] = {
            {"none", ListView::MagneticType::NONE}, {"center", ListView::MagneticType::CENTER},
            {"left", ListView::MagneticType::LEFT}, {"right", ListView::MagneticType::RIGHT},
            {"top", ListView::MagneticType::TOP},   {"bottom", ListView::MagneticType::BOTTOM}};
        // The names are distinct, so at most one entry matches and the loop needs no break. They
        // are looked up by name alone, without regard to the list's direction.
        bool known = false;
        for (const auto& magnet : magnets) {
            if (magnetic == magnet.first) {
                list->setMagneticType(magnet.second);
                known = true;
            }
        }
        if (!known) fail(place + "/magnetic", "unknown magnetic type \"" + magnetic + "\"");
        bool allowed = true;
        if (getBool(object, "magneticAllowedOutOfBoundary", place, allowed))
            list->setMagneticAllowedOutOfBoundary(allowed);
    }
    auto* page = dynamic_cast<PageView*>(layout);
    if (page != nullptr) {
        float threshold = 0.0f;
        if (getNumber(object, "scrollThreshold", place, threshold)) page->setCustomScrollThreshold(threshold);
    }
    return layout;
}

Node* Reader::buildButton(const std::string& kind, const Value& object, const std::string& place,
                          bool hasSize, const Size& size) {
    std::string normal;
    getString(object, "normal", place, normal);
    // The pressed and disabled pictures start as the normal one, so the order of these reads
    // matters: a button that gives just "normal" loads the same picture for its three states.
    std::string pressed = normal;
    getString(object, "pressed", place, pressed);
    std::string disabled = normal;
    getString(object, "disabled", place, disabled);
    Button* button = Button::create();
    button->loadTextures(normal, pressed, disabled);
    // One string serves both keys; it is used only after a getter has reported success, so a title
    // cannot end up as the font name.
    std::string text;
    if (getString(object, "title", place, text)) button->setTitleText(text);
    if (getString(object, "titleFontName", place, text)) button->setTitleFontName(text);
    float fontSize = 20.0f;
    if (getNumber(object, "titleFontSize", place, fontSize)) button->setTitleFontSize(fontSize);
    Color4B color;
    if (getColor(object, "titleColor", place, color, false))
        button->setTitleColor(Color3B(color.r, color.g, color.b));
    bool zoom = true;
    if (getBool(object, "pressedActionEnabled", place, zoom)) button->setPressedActionEnabled(zoom);
    float zoomScale = 0.1f;
    if (getNumber(object, "zoomScale", place, zoomScale)) button->setZoomScale(zoomScale);
    // Comes after the pictures are loaded, so the size from the document replaces whatever size
    // they brought. Without "size" the button's own sizing stays in force.
    if (hasSize) setFixedSize(button, size);
    return button;
}

Node* Reader::buildText(const std::string& kind, const Value& object, const std::string& place, bool hasSize,
                        const Size& size) {
    Text* label = Text::create();
    std::string text;
    if (getString(object, "fontName", place, text)) label->setFontName(text);
    float fontSize = 20.0f;
    if (getNumber(object, "fontSize", place, fontSize)) {
        // Recording a fault does not leave the builder. The remaining keys are still applied, and
        // buildNode then sees failed() and drops the node.
        if (fontSize <= 0.0f) fail(place + "/fontSize", "font sizes are positive");
        label->setFontSize(fontSize);
    }
    Color4B color;
    if (getColor(object, "textColor", place, color, true)) label->setTextColor(color);
    // No default is set for either alignment: without the key the label keeps the one it was
    // created with, and an unknown word is a fault rather than a fallback.
    std::string align;
    if (getString(object, "hAlign", place, align)) {
        if (align == "left") {
            label->setTextHorizontalAlignment(TextHAlignment::LEFT);
        } else if (align == "center") {
            label->setTextHorizontalAlignment(TextHAlignment::CENTER);
        } else if (align == "right") {
            label->setTextHorizontalAlignment(TextHAlignment::RIGHT);
        } else {
            fail(place + "/hAlign", "unknown alignment \"" + align + "\"");
        }
    }
    if (getString(object, "vAlign", place, align)) {
        if (align == "top") {
            label->setTextVerticalAlignment(TextVAlignment::TOP);
        } else if (align == "center") {
            label->setTextVerticalAlignment(TextVAlignment::CENTER);
        } else if (align == "bottom") {
            label->setTextVerticalAlignment(TextVAlignment::BOTTOM);
        } else {
            fail(place + "/vAlign", "unknown alignment \"" + align + "\"");
        }
    }
    // For a text the size sets its text area instead of going through setFixedSize. The string
    // follows last, when the font, the alignment and the area are already in place.
    if (hasSize) label->setTextAreaSize(size);
    if (getString(object, "text", place, text)) label->setString(text);
    return label;
}

Node* Reader::buildImageView(const std::string& kind, const Value& object, const std::string& place,
                             bool hasSize, const Size& size) {
    std::string image;
    ImageView* view = ImageView::create();
    bool scale9 = false;
    getBool(object, "scale9", place, scale9);
    // Called even without the key, so the view is put into unscaled mode by default. The mode is
    // chosen before the insets and the picture are handed over.
    view->setScale9Enabled(scale9);
    Rect insets;
    if (getRect(object, "capInsets", place, insets)) view->setCapInsets(insets);
    if (getString(object, "image", place, image)) view->loadTexture(image);
    if (hasSize) setFixedSize(view, size);
    return view;
}

Node* Reader::buildLoadingBar(const std::string& kind, const Value& object, const std::string& place,
                              bool hasSize, const Size& size) {
    std::string image;
    LoadingBar* bar = LoadingBar::create();
    if (getString(object, "image", place, image)) bar->loadTexture(image);
    float percent = 100.0f;
    if (getNumber(object, "percent", place, percent)) {
        // Both ends are allowed: 0 and 100 pass, 100.5 is a fault. Without the key the bar's own
        // starting value stays, since the 100 above is just the variable's preset.
        if (percent < 0.0f || percent > 100.0f) fail(place + "/percent", "out of range 0..100");
        bar->setPercent(percent);
    }
    std::string direction;
    if (getString(object, "direction", place, direction)) {
        if (direction == "left") {
            bar->setDirection(LoadingBar::Direction::LEFT);
        } else if (direction == "right") {
            bar->setDirection(LoadingBar::Direction::RIGHT);
        } else {
            fail(place + "/direction", "unknown direction \"" + direction + "\"");
        }
    }
    if (hasSize) setFixedSize(bar, size);
    return bar;
}

Node* Reader::buildTextField(const std::string& kind, const Value& object, const std::string& place,
                             bool hasSize, const Size& size) {
    TextField* field = TextField::create();
    std::string text;
    int maxLength = 0;
    // The limit is set before the text and so is already in place when setString is called. Zero
    // is accepted; a negative length is a fault.
    if (getInt(object, "maxLength", place, maxLength)) {
        if (maxLength < 0) fail(place + "/maxLength", "lengths are not negative");
        field->setMaxLength(maxLength);
    }
    if (getString(object, "placeholder", place, text)) field->setPlaceHolder(text);
    if (getString(object, "fontName", place, text)) field->setFontName(text);
    float fontSize = 20.0f;
    // The cast cuts off the fraction, so a "fontSize" of 18.7 becomes 18.
    if (getNumber(object, "fontSize", place, fontSize)) field->setFontSize(static_cast<int>(fontSize));
    Color4B color;
    if (getColor(object, "textColor", place, color, true)) field->setTextColor(color);
    if (getColor(object, "placeholderColor", place, color, true)) field->setPlaceHolderColor(color);
    bool password = false;
    if (getBool(object, "password", place, password)) field->setPasswordEnabled(password);
    if (getString(object, "text", place, text)) field->setString(text);
    if (hasSize) field->setContentSize(size);
    return field;
}

// Applies the keys shared by the kinds. It must run after the builder, whose presets it may
// replace, and before setScreen, which reads the anchor point set here. A key that is absent
// leaves the node's value as the builder made it.
void Reader::applyCommon(Node* node, const Kind& kind, const Value& object, const std::string& place) {
    std::string name;
    if (getString(object, "name", place, name)) node->setName(name);
    int tag = -1;
    if (getInt(object, "tag", place, tag)) node->setTag(tag);
    Vec2 anchor;
    if (getVec(object, "anchor", place, anchor.x, anchor.y)) node->setAnchorPoint(anchor);
    Vec2 position;
    if (getVec(object, "position", place, position.x, position.y)) node->setPosition(position);
    auto scale = object.FindMember("scale");
    if (scale != object.MemberEnd()) {
        float values[2] = {1.0f, 1.0f};
        // A single number scales both axes, so 1.5 means 1.5 by 1.5, while [1, 2] stretches the
        // height alone. Other shapes are a fault.
        if (scale->value.IsNumber()) {
            node->setScale(static_cast<float>(scale->value.GetDouble()));
        } else if (readNumbers(scale->value, 2, 2, values)) {
            node->setScaleX(values[0]);
            node->setScaleY(values[1]);
        } else {
            fail(place + "/scale", "expected a number or [sx, sy]");
        }
    }
    float rotation = 0.0f;
    if (getNumber(object, "rotation", place, rotation)) node->setRotation(rotation);
    Color4B color;
    if (getColor(object, "color", place, color, false)) node->setColor(Color3B(color.r, color.g, color.b));
    uint8_t opacity = 255;
    if (getByte(object, "opacity", place, opacity)) node->setOpacity(opacity);
    bool flag = true;
    if (getBool(object, "cascadeOpacity", place, flag)) node->setCascadeOpacityEnabled(flag);
    flag = true;
    if (getBool(object, "visible", place, flag)) node->setVisible(flag);
    int zOrder = 0;
    if (getInt(object, "zOrder", place, zOrder)) node->setLocalZOrder(zOrder);

    auto* widget = dynamic_cast<Widget*>(node);
    if (widget != nullptr) {
        // The starting value comes from the kind's row: a Button takes touches without being told,
        // a Text does not. It is set on each widget, whereas setEnabled is called just when the
        // key is present.
        bool touch = kind.isTouchEnabled;
        getBool(object, "touchEnabled", place, touch);
        widget->setTouchEnabled(touch);
        bool enabled = true;
        if (getBool(object, "enabled", place, enabled)) widget->setEnabled(enabled);
    }
}

// The layout's design frame stands centred in the visible area, so the
// visible edges are half the extra width away from the frame's edges. A node
// anchored to an edge (or stretched between both) is moved by the part of
// the extra width that puts it there, less what its parents already moved
// it. A node without "screen" moves with its parent; in a stretched parent it
// keeps its place about the parent's centre (a popup in a full-width veil
// stays centred).
void Reader::setScreen(Node* node, const Value& object, const std::string& place, float parentShift,
                       float parentGrowth, float& shift, float& growth) {
    // Shifts are fractions of the extra width: -0.5 is the left edge, 0 the centre and 0.5 the
    // right edge. With 200 extra units "left" moves a node by -100. The parent's shift is taken
    // off because the node moves with it: "right" inside a parent at -0.5 gives 0.5 + 0.5 = 1,
    // which adds up to 0.5 from the root.
    std::string screen;
    growth = 0.0f;
    if (!getString(object, "screen", place, screen)) {
        // A parent that grows by the full extra width has its centre half that width further from
        // its left edge, hence 0.5 for a growth of 1. A parent that does not grow gives 0, and the
        // node simply moves with it.
        shift = 0.5f * parentGrowth;
    } else if (screen == "left") {
        shift = -0.5f - parentShift;
    } else if (screen == "center") {
        shift = -parentShift;
    } else if (screen == "right") {
        shift = 0.5f - parentShift;
    } else if (screen == "stretch") {
        // A node widens about its anchor, so the shift depends on it. Under an unshifted parent,
        // anchor x 0 gives -0.5, 0.5 gives 0 and 1 gives 0.5; in each case the left edge moves out
        // by half the extra width and the right edge by the other half.
        shift = node->getAnchorPoint().x - 0.5f - parentShift;
        growth = 1.0f;
    } else {
        fail(place + "/screen", "expected \"left\", \"center\", \"right\" or \"stretch\"");
        return;
    }
    // A node that neither moves nor grows gets no screen anchor; its zeros still go back to
    // buildNode for the children.
    if (shift != 0.0f || growth != 0.0f) node->setScreenAnchor(shift, growth);
}

// Builds one node and, by recursion, its subtree. Null means that the document cannot be used as a
// whole, so callers pass it upward instead of skipping the node. The parent's rates come in as
// arguments because a child's own shift is measured against them.
Node* Reader::buildNode(const Value& object, const std::string& place, float parentShift,
                        float parentGrowth) {
    if (!object.IsObject()) {
        fail(place, "expected a node object");
        return nullptr;
    }
    std::string kind;
    if (!getString(object, "kind", place, kind)) {
        fail(place + "/kind", "missing");
        return nullptr;
    }
    const Kind& entry = kindNamed(kind);
    checkKeys(entry, object, place);
    Size size;
    const bool hasSize = getVec(object, "size", place, size.width, size.height);
    // A zero width or height is accepted; a negative one is a fault even for kinds whose builder
    // does not use the size.
    if (hasSize && (size.width < 0.0f || size.height < 0.0f)) fail(place + "/size", "sizes are not negative");
    // Stops before a builder sees a size or kind that has already been found faulty.
    if (failed()) return nullptr;
    if (entry.build == nullptr) {
        fail(place + "/kind", "unknown kind \"" + kind + "\"");
        return nullptr;
    }
    // Calls the member function stored in the table. The size is passed along with hasSize,
    // because a size of zero alone could not tell "given as 0" from "not given".
    Node* node = (this->*entry.build)(kind, object, place, hasSize, size);
    if (node == nullptr || failed()) return nullptr;
    applyCommon(node, entry, object, place);
    float shift = 0.0f;
    float growth = 0.0f;
    setScreen(node, object, place, parentShift, parentGrowth, shift, growth);
    if (failed()) return nullptr;

    auto children = object.FindMember("children");
    if (children == object.MemberEnd()) return node;
    if (!children->value.IsArray()) {
        fail(place + "/children", "expected an array of nodes");
        return nullptr;
    }
    // Cast once ahead of the loop, as the node's type decides for the whole list of children how
    // they are attached.
    auto* list = dynamic_cast<ListView*>(node);
    auto* page = dynamic_cast<PageView*>(node);
    for (unsigned i = 0; i < children->value.Size(); ++i) {
        // Extends the JSON pointer: the third child of the root is "/root/children/2", and faults
        // below it are reported from there.
        const std::string childPlace = place + "/children/" + std::to_string(i);
        // Items are placed by their list or page view, which they fill.
        const bool isItem = page != nullptr || list != nullptr;
        // Items start again from shift 0 and growth 0, so the rates of the nodes above the list or
        // page view do not reach into them.
        Node* child = isItem ? buildNode(children->value[i], childPlace, 0.0f, 0.0f)
                             : buildNode(children->value[i], childPlace, parentShift + shift, growth);
        // One unusable child drops the whole tree, since each level returns null in turn up to the
        // root.
        if (child == nullptr) return nullptr;
        if (page != nullptr || list != nullptr) {
            // Tested once the child is fully built. A Sprite directly inside a ListView is a
            // fault, but the same Sprite inside a Layout item is fine.
            auto* item = dynamic_cast<Widget*>(child);
            if (item == nullptr) {
                fail(childPlace, "items of a list or page view are widgets");
                return nullptr;
            }
            // The page view is asked first, in case list is set for it too; the other order would
            // then add the item through the list call.
            if (page != nullptr) {
                page->addPage(item);
            } else {
                list->pushBackCustomItem(item);
            }
        } else {
            node->addChild(child);
        }
    }
    return node;
}

}  // namespace Engine::LayoutReading

namespace Engine {

using LayoutReading::LOG_TAG;
using LayoutReading::Reader;
using LayoutReading::Value;

// The error text in parseDocument spells this name out again, so the two must change together.
constexpr const char* FORMAT_NAME = "brindlemoor-layout";

namespace {

// Line and column (from 1) of a byte offset, for syntax errors.
void lineAndColumn(const std::string& text, size_t offset, size_t& line, size_t& column) {
    line = 1;
    column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
}

// Parses and checks the top level; false (and logged) when unusable.
bool parseDocument(const std::string& text, const std::string& path, rapidjson::Document& document) {
    document.Parse(text.c_str(), text.size());
    if (document.HasParseError()) {
        size_t line = 0;
        size_t column = 0;
        lineAndColumn(text, document.GetErrorOffset(), line, column);
        Log::write(Log::Priority::ERROR, LOG_TAG, "%s: line %zu column %zu: %s", path.c_str(), line, column,
                   rapidjson::GetParseError_En(document.GetParseError()));
        return false;
    }
    // The tests build on one another: members can be looked up only in an object, and a value is
    // read only after its type is known. The first one that fails gives the reason. A version
    // written as 1.0 is refused, because RapidJSON stores it as a double and IsInt is false. For
    // the root just its presence is tested; buildNode checks its type.
    const char* reason = nullptr;
    if (!document.IsObject()) {
        reason = ": expected a document object";
    } else if (!document.HasMember("format") || !document["format"].IsString() ||
               std::string(document["format"].GetString()) != FORMAT_NAME) {
        reason = "/format: expected \"brindlemoor-layout\"";
    } else if (!document.HasMember("version") || !document["version"].IsInt() ||
               document["version"].GetInt() != 1) {
        reason = "/version: expected 1";
    } else if (!document.HasMember("root")) {
        reason = "/root: missing";
    }
    if (reason != nullptr) {
        Log::write(Log::Priority::ERROR, LOG_TAG, "%s: %s", path.c_str(), reason);
        return false;
    }
    return true;
}

// Tells a missing file from an unusable one. An empty file passes here and is refused by
// parseDocument as a syntax error.
bool readText(const std::string& path, std::string& text) {
    FileUtils& files = FileUtils::getInstance();
    if (!files.isFileExist(path)) {
        Log::write(Log::Priority::ERROR, LOG_TAG, "%s: layout document not found", path.c_str());
        return false;
    }
    text = files.getStringFromFile(path);
    return true;
}

}  // namespace

Node* LayoutReader::createNode(const std::string& path) {
    std::string text;
    if (!readText(path, text)) return nullptr;
    return createNodeFromText(text, path);
}

// Reads and parses the document on its own, independently of createNode, so loading both the tree
// and the timeline goes through the file twice.
Timeline* LayoutReader::createTimeline(const std::string& path) {
    std::string text;
    if (!readText(path, text)) return nullptr;
    return createTimelineFromText(text, path);
}

Node* LayoutReader::createNodeFromText(const std::string& text, const std::string& path) {
    // Declared ahead of the reader and kept to the end of the function, because buildNode works on
    // references into it.
    rapidjson::Document document;
    if (!parseDocument(text, path, document)) return nullptr;
    Reader reader(path);
    // The root has no parent, so it starts from a shift and a growth of 0.
    Node* root = reader.buildNode(document["root"], "/root", 0.0f, 0.0f);
    if (reader.failed()) {
        // Whatever was built is autoreleased and goes with the frame's pool.
        Log::write(Log::Priority::ERROR, LOG_TAG, "%s: %s", path.c_str(), reader.error().c_str());
        return nullptr;
    }
    return root;
}

Timeline* LayoutReader::createTimelineFromText(const std::string& text, const std::string& path) {
    rapidjson::Document document;
    if (!parseDocument(text, path, document)) return nullptr;
    Reader reader(path);
    // Stands in for a missing "timeline", leaving buildTimeline to decide what its absence means.
    // It must be a named variable, since the argument below binds to it by reference without a
    // copy.
    const Value null;
    auto timeline = document.FindMember("timeline");
    Timeline* result =
        reader.buildTimeline(timeline == document.MemberEnd() ? null : timeline->value, "/timeline");
    // The reader's state decides, not the pointer: a timeline that was built before a fault came
    // up is not returned.
    if (reader.failed()) {
        Log::write(Log::Priority::ERROR, LOG_TAG, "%s: %s", path.c_str(), reader.error().c_str());
        return nullptr;
    }
    return result;
}

}  // namespace Engine
