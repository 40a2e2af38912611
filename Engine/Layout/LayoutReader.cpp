#include "Engine/Layout/LayoutReader.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cmath>
#include <set>
#include <string>

#include "Engine/Base/Log.h"
#include "Engine/Layout/Timeline.h"
#include "Engine/Platform/FileUtils.h"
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

namespace Engine {

namespace {

constexpr const char* LOG_TAG = "layout";
constexpr const char* FORMAT_NAME = "brindlemoor-layout";
constexpr float DESIGN_WIDTH = 1704.0f;
constexpr float DESIGN_HEIGHT = 960.0f;

using Value = rapidjson::Value;

// Reads one document, remembering the first structural fault with its place
// as a JSON pointer; the caller reports it and drops what was built.
class Reader {
public:
    explicit Reader(const std::string& path) : mPath(path) {}

    bool failed() const { return !mError.empty(); }
    const std::string& error() const { return mError; }

    void fail(const std::string& place, const std::string& reason) {
        if (mError.empty()) mError = place + ": " + reason;
    }

    void warnUnknown(const std::string& place, const char* key) {
        Log::write(Log::Priority::WARN, LOG_TAG, "%s: unknown key %s/%s ignored", mPath.c_str(),
                   place.c_str(), key);
    }

    // Type-checked lookups: absent keys leave the default, a wrong type fails.
    bool getString(const Value& object, const char* key, const std::string& place, std::string& out) {
        auto it = object.FindMember(key);
        if (it == object.MemberEnd()) return false;
        if (!it->value.IsString()) return failType(place, key, "a string");
        out.assign(it->value.GetString(), it->value.GetStringLength());
        return true;
    }

    bool getBool(const Value& object, const char* key, const std::string& place, bool& out) {
        auto it = object.FindMember(key);
        if (it == object.MemberEnd()) return false;
        if (!it->value.IsBool()) return failType(place, key, "true or false");
        out = it->value.GetBool();
        return true;
    }

    bool getNumber(const Value& object, const char* key, const std::string& place, float& out) {
        auto it = object.FindMember(key);
        if (it == object.MemberEnd()) return false;
        if (!it->value.IsNumber() || !std::isfinite(it->value.GetDouble()))
            return failType(place, key, "a number");
        out = static_cast<float>(it->value.GetDouble());
        return true;
    }

    bool getInt(const Value& object, const char* key, const std::string& place, int& out) {
        auto it = object.FindMember(key);
        if (it == object.MemberEnd()) return false;
        if (!it->value.IsInt()) return failType(place, key, "an integer");
        out = it->value.GetInt();
        return true;
    }

    bool getByte(const Value& object, const char* key, const std::string& place, uint8_t& out) {
        int value = 0;
        if (!getInt(object, key, place, value)) return false;
        if (value < 0 || value > 255) return failRange(place, key, "0..255");
        out = static_cast<uint8_t>(value);
        return true;
    }

    bool getVec(const Value& object, const char* key, const std::string& place, float& x, float& y) {
        auto it = object.FindMember(key);
        if (it == object.MemberEnd()) return false;
        if (!readNumbers(it->value, 2, 2, nullptr)) return failType(place, key, "an array of two numbers");
        x = static_cast<float>(it->value[0].GetDouble());
        y = static_cast<float>(it->value[1].GetDouble());
        return true;
    }

    bool getRect(const Value& object, const char* key, const std::string& place, Rect& out) {
        auto it = object.FindMember(key);
        if (it == object.MemberEnd()) return false;
        if (!readNumbers(it->value, 4, 4, nullptr)) return failType(place, key, "an array of four numbers");
        const Value& v = it->value;
        out = Rect(static_cast<float>(v[0].GetDouble()), static_cast<float>(v[1].GetDouble()),
                   static_cast<float>(v[2].GetDouble()), static_cast<float>(v[3].GetDouble()));
        return true;
    }

    // [r, g, b] or, where allowed, [r, g, b, a].
    bool getColor(const Value& object, const char* key, const std::string& place, Color4B& out,
                  bool allowAlpha) {
        auto it = object.FindMember(key);
        if (it == object.MemberEnd()) return false;
        return readColor(it->value, place + "/" + key, out, allowAlpha);
    }

    bool readColor(const Value& value, const std::string& place, Color4B& out, bool allowAlpha) {
        int channels[4] = {0, 0, 0, 255};
        const unsigned maxCount = allowAlpha ? 4 : 3;
        if (!value.IsArray() || value.Size() < 3 || value.Size() > maxCount) {
            fail(place, allowAlpha ? "expected [r, g, b] or [r, g, b, a]" : "expected [r, g, b]");
            return false;
        }
        for (unsigned i = 0; i < value.Size(); ++i) {
            if (!value[i].IsInt() || value[i].GetInt() < 0 || value[i].GetInt() > 255) {
                fail(place, "colour channels are integers 0..255");
                return false;
            }
            channels[i] = value[i].GetInt();
        }
        out = Color4B(static_cast<uint8_t>(channels[0]), static_cast<uint8_t>(channels[1]),
                      static_cast<uint8_t>(channels[2]), static_cast<uint8_t>(channels[3]));
        return true;
    }

    static bool readNumbers(const Value& value, unsigned minCount, unsigned maxCount, float* out) {
        if (!value.IsArray() || value.Size() < minCount || value.Size() > maxCount) return false;
        for (unsigned i = 0; i < value.Size(); ++i) {
            if (!value[i].IsNumber() || !std::isfinite(value[i].GetDouble())) return false;
            if (out != nullptr) out[i] = static_cast<float>(value[i].GetDouble());
        }
        return true;
    }

    // parentShift and parentGrowth are the parent's anchoring rates, the
    // shift counted from the document's root (see setScreen).
    Node* buildNode(const Value& object, const std::string& place, float parentShift, float parentGrowth);
    Timeline* buildTimeline(const Value& object, const std::string& place);

private:
    bool failType(const std::string& place, const char* key, const char* what) {
        fail(place + "/" + key, std::string("expected ") + what);
        return false;
    }

    bool failRange(const std::string& place, const char* key, const char* range) {
        fail(place + "/" + key, std::string("out of range ") + range);
        return false;
    }

    Node* createKind(const std::string& kind, const Value& object, const std::string& place);
    void applyCommon(Node* node, const std::string& kind, const Value& object, const std::string& place);
    void checkKeys(const std::string& kind, const Value& object, const std::string& place);
    void setScreen(Node* node, const Value& object, const std::string& place, float parentShift,
                   float parentGrowth, float& shift, float& growth);
    void readTrack(Timeline* timeline, const Value& object, const std::string& place, int duration);

    std::string mPath;
    std::string mError;
};

const std::set<std::string>& commonKeys() {
    static const std::set<std::string> keys = {
        "kind",     "name",           "tag",          "position", "anchor",  "size",
        "scale",    "rotation",       "color",        "opacity",  "visible", "zOrder",
        "children", "cascadeOpacity", "touchEnabled", "enabled",  "screen"};
    return keys;
}

std::set<std::string> kindKeys(const std::string& kind) {
    static const std::set<std::string> layout = {"backgroundColor", "backgroundOpacity", "backgroundImage",
                                                 "clipping"};
    std::set<std::string> keys;
    if (kind == "Sprite") keys = {"image", "flipX", "flipY"};
    if (kind == "Scale9Sprite") keys = {"image", "capInsets"};
    if (kind == "Layout" || kind == "Panel" || kind == "PageView" || kind == "ScrollView" ||
        kind == "ListView")
        keys = layout;
    if (kind == "ScrollView" || kind == "ListView") {
        keys.insert({"direction", "bounce", "inertia", "scrollBar"});
        if (kind == "ScrollView") keys.insert("innerSize");
    }
    if (kind == "ListView")
        keys.insert({"itemSpacing", "gravity", "magnetic", "magneticAllowedOutOfBoundary"});
    if (kind == "PageView") keys.insert("scrollThreshold");
    if (kind == "Button")
        keys = {"normal",        "pressed",       "disabled",   "title",
                "titleFontName", "titleFontSize", "titleColor", "pressedActionEnabled",
                "zoomScale"};
    if (kind == "Text") keys = {"text", "fontName", "fontSize", "textColor", "hAlign", "vAlign"};
    if (kind == "ImageView") keys = {"image", "scale9", "capInsets"};
    if (kind == "LoadingBar") keys = {"image", "percent", "direction"};
    if (kind == "TextField")
        keys = {"text",      "placeholder",      "fontName",  "fontSize",
                "textColor", "placeholderColor", "maxLength", "password"};
    return keys;
}

bool isWidgetKind(const std::string& kind) {
    return kind != "Node" && kind != "Sprite" && kind != "LayerColor" && kind != "Scale9Sprite";
}

void Reader::checkKeys(const std::string& kind, const Value& object, const std::string& place) {
    const std::set<std::string> own = kindKeys(kind);
    for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it) {
        const char* key = it->name.GetString();
        if (key[0] == '_') continue;
        const bool widgetKey = std::string(key) == "touchEnabled" || std::string(key) == "enabled";
        if ((commonKeys().count(key) != 0 && (!widgetKey || isWidgetKind(kind))) || own.count(key) != 0)
            continue;
        warnUnknown(place, key);
    }
}

// Applies a size given in the file to a widget whose size otherwise follows
// its picture or text.
void setFixedSize(Widget* widget, const Size& size) {
    widget->ignoreContentAdaptWithSize(false);
    widget->setContentSize(size);
}

Node* Reader::createKind(const std::string& kind, const Value& object, const std::string& place) {
    std::string image;
    Size size;
    const bool hasSize = getVec(object, "size", place, size.width, size.height);
    if (hasSize && (size.width < 0.0f || size.height < 0.0f)) fail(place + "/size", "sizes are not negative");
    if (failed()) return nullptr;

    if (kind == "Node") {
        Node* node = Node::create();
        node->setAnchorPoint(Vec2(0.0f, 0.0f));
        if (hasSize) node->setContentSize(size);
        return node;
    }
    if (kind == "Sprite") {
        getString(object, "image", place, image);
        Sprite* sprite = image.empty() ? Sprite::create() : Sprite::create(image);
        if (sprite == nullptr) sprite = Sprite::create();
        bool flip = false;
        if (getBool(object, "flipX", place, flip)) sprite->setFlippedX(flip);
        flip = false;
        if (getBool(object, "flipY", place, flip)) sprite->setFlippedY(flip);
        return sprite;
    }
    if (kind == "LayerColor") {
        LayerColor* layer = LayerColor::create();
        layer->setContentSize(hasSize ? size : Size(DESIGN_WIDTH, DESIGN_HEIGHT));
        return layer;
    }
    if (kind == "Scale9Sprite") {
        getString(object, "image", place, image);
        Rect insets;
        const bool hasInsets = getRect(object, "capInsets", place, insets);
        Scale9Sprite* sprite = Scale9Sprite::create();
        if (!image.empty()) sprite->setTexture(image);
        if (hasInsets) sprite->setCapInsets(insets);
        if (hasSize) sprite->setContentSize(size);
        return sprite;
    }
    if (kind == "Widget") {
        Widget* widget = Widget::create();
        if (hasSize) widget->setContentSize(size);
        return widget;
    }
    if (kind == "Layout" || kind == "Panel" || kind == "ScrollView" || kind == "ListView" ||
        kind == "PageView") {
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
            layout->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
            layout->setBackGroundColor(Color3B(background.r, background.g, background.b));
        }
        uint8_t backgroundOpacity = 255;
        if (getByte(object, "backgroundOpacity", place, backgroundOpacity))
            layout->setBackGroundColorOpacity(backgroundOpacity);
        if (getString(object, "backgroundImage", place, image)) layout->setBackGroundImage(image);
        bool clipping = kind == "ScrollView" || kind == "ListView" || kind == "PageView";
        getBool(object, "clipping", place, clipping);
        layout->setClippingEnabled(clipping);

        auto* scroll = dynamic_cast<ScrollView*>(layout);
        if (scroll != nullptr && kind != "PageView") {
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
                scroll->setInnerContainerSize(
                    Size(std::max(inner.width, size.width), std::max(inner.height, size.height)));
            }
        }
        auto* list = dynamic_cast<ListView*>(layout);
        if (list != nullptr && kind == "ListView") {
            float spacing = 0.0f;
            if (getNumber(object, "itemSpacing", place, spacing)) list->setItemsMargin(spacing);
            const bool horizontal = scroll->getDirection() == ScrollView::Direction::HORIZONTAL;
            std::string gravity = "center";
            getString(object, "gravity", place, gravity);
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
            if (getNumber(object, "scrollThreshold", place, threshold))
                page->setCustomScrollThreshold(threshold);
        }
        return layout;
    }
    if (kind == "Button") {
        std::string normal;
        getString(object, "normal", place, normal);
        std::string pressed = normal;
        getString(object, "pressed", place, pressed);
        std::string disabled = normal;
        getString(object, "disabled", place, disabled);
        Button* button = Button::create();
        button->loadTextures(normal, pressed, disabled);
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
        if (hasSize) setFixedSize(button, size);
        return button;
    }
    if (kind == "Text") {
        Text* label = Text::create();
        std::string text;
        if (getString(object, "fontName", place, text)) label->setFontName(text);
        float fontSize = 20.0f;
        if (getNumber(object, "fontSize", place, fontSize)) {
            if (fontSize <= 0.0f) fail(place + "/fontSize", "font sizes are positive");
            label->setFontSize(fontSize);
        }
        Color4B color;
        if (getColor(object, "textColor", place, color, true)) label->setTextColor(color);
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
        if (hasSize) label->setTextAreaSize(size);
        if (getString(object, "text", place, text)) label->setString(text);
        return label;
    }
    if (kind == "ImageView") {
        ImageView* view = ImageView::create();
        bool scale9 = false;
        getBool(object, "scale9", place, scale9);
        view->setScale9Enabled(scale9);
        Rect insets;
        if (getRect(object, "capInsets", place, insets)) view->setCapInsets(insets);
        if (getString(object, "image", place, image)) view->loadTexture(image);
        if (hasSize) setFixedSize(view, size);
        return view;
    }
    if (kind == "LoadingBar") {
        LoadingBar* bar = LoadingBar::create();
        if (getString(object, "image", place, image)) bar->loadTexture(image);
        float percent = 100.0f;
        if (getNumber(object, "percent", place, percent)) {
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
    if (kind == "TextField") {
        TextField* field = TextField::create();
        std::string text;
        int maxLength = 0;
        if (getInt(object, "maxLength", place, maxLength)) {
            if (maxLength < 0) fail(place + "/maxLength", "lengths are not negative");
            field->setMaxLength(maxLength);
        }
        if (getString(object, "placeholder", place, text)) field->setPlaceHolder(text);
        if (getString(object, "fontName", place, text)) field->setFontName(text);
        float fontSize = 20.0f;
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
    fail(place + "/kind", "unknown kind \"" + kind + "\"");
    return nullptr;
}

void Reader::applyCommon(Node* node, const std::string& kind, const Value& object, const std::string& place) {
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
        const bool touchDefault = kind == "Button" || kind == "ScrollView" || kind == "ListView" ||
                                  kind == "PageView" || kind == "TextField";
        bool touch = touchDefault;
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
    std::string screen;
    growth = 0.0f;
    if (!getString(object, "screen", place, screen)) {
        shift = 0.5f * parentGrowth;
    } else if (screen == "left") {
        shift = -0.5f - parentShift;
    } else if (screen == "center") {
        shift = -parentShift;
    } else if (screen == "right") {
        shift = 0.5f - parentShift;
    } else if (screen == "stretch") {
        shift = node->getAnchorPoint().x - 0.5f - parentShift;
        growth = 1.0f;
    } else {
        fail(place + "/screen", "expected \"left\", \"center\", \"right\" or \"stretch\"");
        return;
    }
    if (shift != 0.0f || growth != 0.0f) node->setScreenAnchor(shift, growth);
}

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
    checkKeys(kind, object, place);
    Node* node = createKind(kind, object, place);
    if (node == nullptr || failed()) return nullptr;
    applyCommon(node, kind, object, place);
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
    auto* list = dynamic_cast<ListView*>(node);
    auto* page = dynamic_cast<PageView*>(node);
    for (unsigned i = 0; i < children->value.Size(); ++i) {
        const std::string childPlace = place + "/children/" + std::to_string(i);
        // Items are placed by their list or page view, which they fill.
        const bool isItem = page != nullptr || list != nullptr;
        Node* child = isItem ? buildNode(children->value[i], childPlace, 0.0f, 0.0f)
                             : buildNode(children->value[i], childPlace, parentShift + shift, growth);
        if (child == nullptr) return nullptr;
        if (page != nullptr || list != nullptr) {
            auto* item = dynamic_cast<Widget*>(child);
            if (item == nullptr) {
                fail(childPlace, "items of a list or page view are widgets");
                return nullptr;
            }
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

void Reader::readTrack(Timeline* timeline, const Value& object, const std::string& place, int duration) {
    if (!object.IsObject()) {
        fail(place, "expected a track object");
        return;
    }
    TimelineTrack track;
    std::string nodePath;
    const bool byName = getString(object, "node", place, nodePath);
    const bool byTag = getInt(object, "tag", place, track.tag);
    if (failed()) return;
    if (byName == byTag) {
        fail(place, "a track names either \"node\" or \"tag\"");
        return;
    }
    track.isByTag = byTag;
    size_t start = 0;
    while (byName && start < nodePath.size()) {
        size_t slash = nodePath.find('/', start);
        if (slash == std::string::npos) slash = nodePath.size();
        if (slash > start) track.path.push_back(nodePath.substr(start, slash - start));
        start = slash + 1;
    }
    std::string property;
    if (!getString(object, "property", place, property)) {
        if (!failed()) fail(place + "/property", "missing");
        return;
    }
    static const std::pair<const char*, TimelineTrack::Property> properties[] = {
        {"position", TimelineTrack::Property::POSITION}, {"scale", TimelineTrack::Property::SCALE},
        {"rotation", TimelineTrack::Property::ROTATION}, {"opacity", TimelineTrack::Property::OPACITY},
        {"color", TimelineTrack::Property::COLOR},       {"visible", TimelineTrack::Property::VISIBLE},
        {"image", TimelineTrack::Property::IMAGE}};
    bool known = false;
    for (const auto& entry : properties) {
        if (property == entry.first) {
            track.property = entry.second;
            known = true;
        }
    }
    if (!known) {
        fail(place + "/property", "unknown property \"" + property + "\"");
        return;
    }
    auto frames = object.FindMember("frames");
    if (frames == object.MemberEnd() || !frames->value.IsArray() || frames->value.Empty()) {
        fail(place + "/frames", "expected a non-empty array of key frames");
        return;
    }
    int lastFrame = -1;
    for (unsigned i = 0; i < frames->value.Size(); ++i) {
        const std::string framePlace = place + "/frames/" + std::to_string(i);
        const Value& entry = frames->value[i];
        if (!entry.IsObject()) {
            fail(framePlace, "expected a key frame object");
            return;
        }
        TimelineTrack::KeyFrame key;
        if (!getInt(entry, "frame", framePlace, key.frame)) {
            if (!failed()) fail(framePlace + "/frame", "missing");
            return;
        }
        if (key.frame < 0 || key.frame > duration) {
            fail(framePlace + "/frame", "outside 0..duration");
            return;
        }
        if (key.frame <= lastFrame) {
            fail(framePlace + "/frame", "key frames must be in strictly increasing order");
            return;
        }
        lastFrame = key.frame;
        getBool(entry, "tween", framePlace, key.tween);
        auto value = entry.FindMember("value");
        if (value == entry.MemberEnd()) {
            fail(framePlace + "/value", "missing");
            return;
        }
        const Value& v = value->value;
        const std::string valuePlace = framePlace + "/value";
        switch (track.property) {
            case TimelineTrack::Property::POSITION:
                if (!readNumbers(v, 2, 2, key.values)) fail(valuePlace, "expected [x, y]");
                break;
            case TimelineTrack::Property::SCALE:
                if (v.IsNumber()) {
                    key.values[0] = key.values[1] = static_cast<float>(v.GetDouble());
                } else if (!readNumbers(v, 2, 2, key.values)) {
                    fail(valuePlace, "expected a number or [sx, sy]");
                }
                break;
            case TimelineTrack::Property::ROTATION:
                if (!v.IsNumber())
                    fail(valuePlace, "expected a number");
                else
                    key.values[0] = static_cast<float>(v.GetDouble());
                break;
            case TimelineTrack::Property::OPACITY:
                if (!v.IsInt() || v.GetInt() < 0 || v.GetInt() > 255)
                    fail(valuePlace, "expected an integer 0..255");
                else
                    key.values[0] = static_cast<float>(v.GetInt());
                break;
            case TimelineTrack::Property::COLOR: {
                Color4B color;
                if (readColor(v, valuePlace, color, false)) {
                    key.values[0] = color.r;
                    key.values[1] = color.g;
                    key.values[2] = color.b;
                }
                break;
            }
            case TimelineTrack::Property::VISIBLE:
                if (!v.IsBool())
                    fail(valuePlace, "expected true or false");
                else
                    key.flag = v.GetBool();
                break;
            case TimelineTrack::Property::IMAGE:
                if (!v.IsString())
                    fail(valuePlace, "expected a picture path");
                else
                    key.image = v.GetString();
                break;
        }
        if (failed()) return;
        track.frames.push_back(key);
    }
    timeline->addTrack(track);
}

Timeline* Reader::buildTimeline(const Value& object, const std::string& place) {
    Timeline* timeline = Timeline::create();
    if (object.IsNull()) return timeline;
    if (!object.IsObject()) {
        fail(place, "expected a timeline object");
        return nullptr;
    }
    int duration = 0;
    if (!getInt(object, "duration", place, duration)) {
        if (!failed()) fail(place + "/duration", "missing");
        return nullptr;
    }
    if (duration < 0) {
        fail(place + "/duration", "durations are not negative");
        return nullptr;
    }
    timeline->setDuration(duration);
    float speed = 1.0f;
    if (getNumber(object, "speed", place, speed)) {
        if (speed <= 0.0f) fail(place + "/speed", "speeds are positive");
        timeline->setTimeSpeed(speed);
    }
    auto animations = object.FindMember("animations");
    if (animations != object.MemberEnd()) {
        if (!animations->value.IsArray()) fail(place + "/animations", "expected an array");
        for (unsigned i = 0; !failed() && i < animations->value.Size(); ++i) {
            const std::string rangePlace = place + "/animations/" + std::to_string(i);
            const Value& entry = animations->value[i];
            AnimationInfo info;
            if (!entry.IsObject() || !getString(entry, "name", rangePlace, info.name) ||
                !getInt(entry, "start", rangePlace, info.startIndex) ||
                !getInt(entry, "end", rangePlace, info.endIndex)) {
                fail(rangePlace, "expected {\"name\", \"start\", \"end\"}");
                break;
            }
            if (info.startIndex < 0 || info.startIndex > info.endIndex || info.endIndex > duration) {
                fail(rangePlace, "needs 0 <= start <= end <= duration");
                break;
            }
            if (timeline->isAnimationInfoExists(info.name)) {
                fail(rangePlace + "/name", "\"" + info.name + "\" is named twice");
                break;
            }
            timeline->addAnimationInfo(info);
        }
    }
    auto tracks = object.FindMember("tracks");
    if (!failed() && tracks != object.MemberEnd()) {
        if (!tracks->value.IsArray()) fail(place + "/tracks", "expected an array");
        for (unsigned i = 0; !failed() && i < tracks->value.Size(); ++i) {
            readTrack(timeline, tracks->value[i], place + "/tracks/" + std::to_string(i), duration);
        }
    }
    return failed() ? nullptr : timeline;
}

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

Timeline* LayoutReader::createTimeline(const std::string& path) {
    std::string text;
    if (!readText(path, text)) return nullptr;
    return createTimelineFromText(text, path);
}

Node* LayoutReader::createNodeFromText(const std::string& text, const std::string& path) {
    rapidjson::Document document;
    if (!parseDocument(text, path, document)) return nullptr;
    Reader reader(path);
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
    const Value null;
    auto timeline = document.FindMember("timeline");
    Timeline* result =
        reader.buildTimeline(timeline == document.MemberEnd() ? null : timeline->value, "/timeline");
    if (reader.failed()) {
        Log::write(Log::Priority::ERROR, LOG_TAG, "%s: %s", path.c_str(), reader.error().c_str());
        return nullptr;
    }
    return result;
}

}  // namespace Engine
