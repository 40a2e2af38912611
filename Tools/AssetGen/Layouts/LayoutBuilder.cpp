/*
 * Builds a layout in memory and writes it as indented JSON text. Node calls collect fields and
 * children, while Timeline calls collect named frame ranges and the key frames of each node
 * property. LayoutBuilder::write() checks the timeline first; toJson() then turns the node tree
 * and the timeline into one Value, which prints itself recursively. Fields appear in the order in
 * which they were first set, so the text follows the order of the calls. A node is added by value,
 * so finish a child before adding it, or reach the stored one through back() or find().
 */
#include "AssetGen/Layouts/LayoutBuilder.h"

#include <cmath>
#include <cstdio>
#include <set>

#include "AssetGen/Package/Package.h"

namespace AssetGen {

namespace {

// Integers as integers; anything else with at most four decimals, trailing
// zeros cut, so that the text never depends on the last bits of a float.
void writeNumber(std::string* out, double value) {
    char buffer[64];
    // JSON has no form for NaN or infinity, so both are written as 0.
    if (!std::isfinite(value)) {
        value = 0;
    }
    double rounded = std::round(value);
    // The first test accepts values within 1e-9 of a whole number, so 2.0 prints as 2. The second
    // keeps the cast to long long within its range.
    if (std::fabs(value - rounded) < 1e-9 && std::fabs(rounded) < 1e15) {
        std::snprintf(buffer, sizeof(buffer), "%lld", static_cast<long long>(rounded));
        out->append(buffer);
        return;
    }
    std::snprintf(buffer, sizeof(buffer), "%.4f", value);
    std::string text(buffer);
    // 0.7 prints as "0.7000" and is cut to "0.7", while 4.0 / 244 becomes "0.0164". The decimal
    // point stops the loop, so zeros of the whole part survive.
    while (!text.empty() && text.back() == '0') {
        text.pop_back();
    }
    // 3.00001 is not close enough to 3 for the integer branch; it prints as "3.0000", is cut to
    // "3." and ends as "3".
    if (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
    // A tiny negative such as -0.00001 rounds to "-0.0000", which the trimming leaves as "-0".
    if (text == "-0") {
        text = "0";
    }
    out->append(text);
}

void writeString(std::string* out, const std::string& text) {
    out->push_back('"');
    for (char ch : text) {
        // Where char is signed, the bytes of a multi-byte UTF-8 character are negative and would
        // pass the test for control characters below. The unsigned copy keeps them above 0x20.
        unsigned char c = static_cast<unsigned char>(ch);
        switch (ch) {
            case '"':
                out->append("\\\"");
                break;
            case '\\':
                out->append("\\\\");
                break;
            case '\n':
                out->append("\\n");
                break;
            case '\r':
                out->append("\\r");
                break;
            case '\t':
                out->append("\\t");
                break;
            default:
                if (c < 0x20) {
                    char buffer[8];
                    std::snprintf(buffer, sizeof(buffer), "\\u%04x", c);
                    out->append(buffer);
                } else {
                    out->push_back(ch);  // UTF-8 passes through byte for byte
                }
        }
    }
    out->push_back('"');
}

void newLine(std::string* out, int indent) {
    out->push_back('\n');
    out->append(static_cast<size_t>(indent) * 2, ' ');
}

// Decides whether an array prints on one line: at most four items, none of them an array or
// object. Positions, colours and cap insets stay on one line; a list of nodes or key frames is
// spread out, even when it holds a single object.
bool isFlat(const std::vector<LayoutBuilder::Value>& items) {
    if (items.size() > 4) {
        return false;
    }
    for (const LayoutBuilder::Value& item : items) {
        if (item.getType() == LayoutBuilder::Value::Type::ARRAY ||
            item.getType() == LayoutBuilder::Value::Type::OBJECT) {
            return false;
        }
    }
    return true;
}

}  // namespace

// ---------------------------------------------------------------- Value

LayoutBuilder::Value::Value(bool value) : mType(Type::BOOL), mBool(value) {}
// The three numeric constructors share one double, so the text does not show which type the caller
// used: 1 and 1.0 both print as 1.
LayoutBuilder::Value::Value(int value) : mType(Type::NUMBER), mNumber(value) {}
LayoutBuilder::Value::Value(double value) : mType(Type::NUMBER), mNumber(value) {}
LayoutBuilder::Value::Value(float value) : mType(Type::NUMBER), mNumber(value) {}
// Without this overload a string literal would turn into a bool, since the built-in pointer
// conversion beats the one to std::string. A null pointer gives an empty string.
LayoutBuilder::Value::Value(const char* value) : mType(Type::STRING), mString(value ? value : "") {}
LayoutBuilder::Value::Value(std::string value) : mType(Type::STRING), mString(std::move(value)) {}
// Braces around several values choose this constructor, which is how vec2(), rgb() and rgba() make
// arrays.
LayoutBuilder::Value::Value(std::initializer_list<Value> items) : mType(Type::ARRAY), mItems(items) {}

LayoutBuilder::Value LayoutBuilder::Value::array() {
    Value v;
    v.mType = Type::ARRAY;
    return v;
}

LayoutBuilder::Value LayoutBuilder::Value::object() {
    Value v;
    v.mType = Type::OBJECT;
    return v;
}

LayoutBuilder::Value LayoutBuilder::Value::vec2(double x, double y) { return Value{Value(x), Value(y)}; }

LayoutBuilder::Value LayoutBuilder::Value::rgb(int r, int g, int b) {
    return Value{Value(r), Value(g), Value(b)};
}

LayoutBuilder::Value LayoutBuilder::Value::rgba(int r, int g, int b, int a) {
    return Value{Value(r), Value(g), Value(b), Value(a)};
}

// Setting an existing key replaces its value in place, so the member keeps its first position in
// the text; a new key goes to the end. The value becomes an object whatever it was before. Returns
// itself, so calls can be chained.
LayoutBuilder::Value& LayoutBuilder::Value::set(const std::string& key, Value value) {
    mType = Type::OBJECT;
    for (auto& member : mMembers) {
        if (member.first == key) {
            member.second = std::move(value);
            return *this;
        }
    }
    mMembers.emplace_back(key, std::move(value));
    return *this;
}

// Makes the value an array whatever its type was, then appends, so a default-made Value can be
// filled directly.
LayoutBuilder::Value& LayoutBuilder::Value::push(Value item) {
    mType = Type::ARRAY;
    mItems.push_back(std::move(item));
    return *this;
}

// Returns null when the key is absent. The pointer refers to the member held inside this value, so
// it must not outlive it.
const LayoutBuilder::Value* LayoutBuilder::Value::get(const std::string& key) const {
    for (const auto& member : mMembers) {
        if (member.first == key) {
            return &member.second;
        }
    }
    return nullptr;
}

LayoutBuilder::Value* LayoutBuilder::Value::get(const std::string& key) {
    for (auto& member : mMembers) {
        if (member.first == key) {
            return &member.second;
        }
    }
    return nullptr;
}

// Appends at the current end of the text, without a leading indent or a final line break; the
// caller has already placed the cursor. The indent is the level of the line the value starts on
// and matters only when it spreads over several lines.
void LayoutBuilder::Value::write(std::string* out, int indent) const {
    switch (mType) {
        case Type::NUL:
            out->append("null");
            break;
        case Type::BOOL:
            out->append(mBool ? "true" : "false");
            break;
        case Type::NUMBER:
            writeNumber(out, mNumber);
            break;
        case Type::STRING:
            writeString(out, mString);
            break;
        case Type::ARRAY:
            if (mItems.empty()) {
                out->append("[]");
            } else if (isFlat(mItems)) {
                out->push_back('[');
                for (size_t i = 0; i < mItems.size(); ++i) {
                    if (i > 0) {
                        out->append(", ");
                    }
                    mItems[i].write(out, indent);
                }
                out->push_back(']');
            } else {
                out->push_back('[');
                for (size_t i = 0; i < mItems.size(); ++i) {
                    // Items go one level deeper and the closing bracket returns to the level of
                    // the opening line: at indent 1, items start after four spaces and the bracket
                    // after two.
                    newLine(out, indent + 1);
                    mItems[i].write(out, indent + 1);
                    // JSON allows no comma after the last item, so only items with a successor get
                    // one.
                    if (i + 1 < mItems.size()) {
                        out->push_back(',');
                    }
                }
                newLine(out, indent);
                out->push_back(']');
            }
            break;
        case Type::OBJECT:
            if (mMembers.empty()) {
                out->append("{}");
                break;
            }
            out->push_back('{');
            for (size_t i = 0; i < mMembers.size(); ++i) {
                newLine(out, indent + 1);
                // Keys go through the same escaping as string values, so a quote in a key cannot
                // end it early.
                writeString(out, mMembers[i].first);
                out->append(": ");
                mMembers[i].second.write(out, indent + 1);
                if (i + 1 < mMembers.size()) {
                    out->push_back(',');
                }
            }
            newLine(out, indent);
            out->push_back('}');
            break;
    }
}

// ---------------------------------------------------------------- Node

LayoutBuilder::Node::Node(const std::string& kind, const std::string& name)
    : mKind(kind), mName(name), mFields(Value::object()) {}

LayoutBuilder::Node LayoutBuilder::Node::node(const std::string& name) { return Node("Node", name); }

LayoutBuilder::Node LayoutBuilder::Node::sprite(const std::string& name, const std::string& image) {
    return Node("Sprite", name).image(image);
}

LayoutBuilder::Node LayoutBuilder::Node::layerColor(const std::string& name, int r, int g, int b,
                                                    int opacity) {
    // The colour and opacity are ordinary fields, so a later color() or opacity() call replaces
    // them.
    return Node("LayerColor", name).color(r, g, b).opacity(opacity);
}

LayoutBuilder::Node LayoutBuilder::Node::scale9(const std::string& name, const std::string& image) {
    return Node("Scale9Sprite", name).image(image);
}

LayoutBuilder::Node LayoutBuilder::Node::widget(const std::string& name) { return Node("Widget", name); }

LayoutBuilder::Node LayoutBuilder::Node::panel(const std::string& name) { return Node("Layout", name); }

LayoutBuilder::Node LayoutBuilder::Node::button(const std::string& name, const std::string& normal,
                                                const std::string& pressed) {
    Node n("Button", name);
    n.set("normal", normal);
    // Without a pressed picture the key is left out altogether, rather than written as an empty
    // path.
    if (!pressed.empty()) {
        n.set("pressed", pressed);
    }
    return n;
}

LayoutBuilder::Node LayoutBuilder::Node::text(const std::string& name, const std::string& text,
                                              double fontSize) {
    return Node("Text", name).string(text).fontSize(fontSize);
}

LayoutBuilder::Node LayoutBuilder::Node::imageView(const std::string& name, const std::string& image) {
    return Node("ImageView", name).image(image);
}

LayoutBuilder::Node LayoutBuilder::Node::loadingBar(const std::string& name, const std::string& image,
                                                    double percent) {
    return Node("LoadingBar", name).image(image).set("percent", percent);
}

LayoutBuilder::Node LayoutBuilder::Node::scrollView(const std::string& name) {
    return Node("ScrollView", name);
}

LayoutBuilder::Node LayoutBuilder::Node::listView(const std::string& name) { return Node("ListView", name); }

LayoutBuilder::Node LayoutBuilder::Node::pageView(const std::string& name) { return Node("PageView", name); }

LayoutBuilder::Node LayoutBuilder::Node::textField(const std::string& name) {
    return Node("TextField", name);
}

// This and the setters below end in set(), so repeating one replaces the earlier value. They
// return the node itself, so a chain started on a temporary must be copied into a Node or passed
// to add() before the statement ends.
LayoutBuilder::Node& LayoutBuilder::Node::tag(int tag) { return set("tag", tag); }
LayoutBuilder::Node& LayoutBuilder::Node::position(double x, double y) {
    return set("position", Value::vec2(x, y));
}
LayoutBuilder::Node& LayoutBuilder::Node::anchor(double ax, double ay) {
    return set("anchor", Value::vec2(ax, ay));
}
LayoutBuilder::Node& LayoutBuilder::Node::size(double w, double h) { return set("size", Value::vec2(w, h)); }
// Both scale() forms write the same key: a plain number here, an [x, y] pair below. The last call
// wins, shape included.
LayoutBuilder::Node& LayoutBuilder::Node::scale(double s) { return set("scale", s); }
LayoutBuilder::Node& LayoutBuilder::Node::scale(double sx, double sy) {
    return set("scale", Value::vec2(sx, sy));
}
LayoutBuilder::Node& LayoutBuilder::Node::rotation(double degrees) { return set("rotation", degrees); }
LayoutBuilder::Node& LayoutBuilder::Node::color(int r, int g, int b) {
    return set("color", Value::rgb(r, g, b));
}
LayoutBuilder::Node& LayoutBuilder::Node::opacity(int opacity) { return set("opacity", opacity); }
LayoutBuilder::Node& LayoutBuilder::Node::cascadeOpacity(bool isCascade) {
    return set("cascadeOpacity", isCascade);
}
LayoutBuilder::Node& LayoutBuilder::Node::visible(bool isVisible) { return set("visible", isVisible); }
LayoutBuilder::Node& LayoutBuilder::Node::zOrder(int z) { return set("zOrder", z); }
LayoutBuilder::Node& LayoutBuilder::Node::screen(const std::string& edge) { return set("screen", edge); }
LayoutBuilder::Node& LayoutBuilder::Node::touchEnabled(bool isEnabled) {
    return set("touchEnabled", isEnabled);
}
LayoutBuilder::Node& LayoutBuilder::Node::enabled(bool isEnabled) { return set("enabled", isEnabled); }
LayoutBuilder::Node& LayoutBuilder::Node::image(const std::string& path) { return set("image", path); }

LayoutBuilder::Node& LayoutBuilder::Node::capInsets(int x, int y, int w, int h) {
    // Only an ImageView gets the extra scale9 flag; other kinds, such as Scale9Sprite, carry the
    // insets alone.
    if (mKind == "ImageView") {
        set("scale9", true);
    }
    return set("capInsets", Value{Value(x), Value(y), Value(w), Value(h)});
}

// Writes text and font size together, so a second call replaces both: the revival button starts
// with size 38 from bigButton() and ends with 32.
LayoutBuilder::Node& LayoutBuilder::Node::title(const std::string& title, double fontSize) {
    set("title", title);
    return set("titleFontSize", fontSize);
}

LayoutBuilder::Node& LayoutBuilder::Node::titleColor(int r, int g, int b) {
    return set("titleColor", Value::rgb(r, g, b));
}

LayoutBuilder::Node& LayoutBuilder::Node::disabledImage(const std::string& path) {
    return set("disabled", path);
}
LayoutBuilder::Node& LayoutBuilder::Node::string(const std::string& text) { return set("text", text); }
LayoutBuilder::Node& LayoutBuilder::Node::fontSize(double size) { return set("fontSize", size); }

LayoutBuilder::Node& LayoutBuilder::Node::textColor(int r, int g, int b) {
    return set("textColor", Value::rgb(r, g, b));
}

LayoutBuilder::Node& LayoutBuilder::Node::align(const std::string& hAlign, const std::string& vAlign) {
    set("hAlign", hAlign);
    return set("vAlign", vAlign);
}

LayoutBuilder::Node& LayoutBuilder::Node::backgroundColor(int r, int g, int b, int opacity) {
    set("backgroundColor", Value::rgb(r, g, b));
    // Full opacity adds no field. The popup dimmer passes 150, so its opacity is written.
    if (opacity != 255) {
        set("backgroundOpacity", opacity);
    }
    return *this;
}

LayoutBuilder::Node& LayoutBuilder::Node::backgroundImage(const std::string& path) {
    return set("backgroundImage", path);
}

LayoutBuilder::Node& LayoutBuilder::Node::clipping(bool isClipping) { return set("clipping", isClipping); }
LayoutBuilder::Node& LayoutBuilder::Node::direction(const std::string& direction) {
    return set("direction", direction);
}
LayoutBuilder::Node& LayoutBuilder::Node::itemSpacing(double spacing) { return set("itemSpacing", spacing); }

// The named setters end up here. Keys are not checked, so a misspelt one simply becomes another
// field in the text.
LayoutBuilder::Node& LayoutBuilder::Node::set(const std::string& key, Value value) {
    mFields.set(key, std::move(value));
    return *this;
}

// The node owns its own copy of the child: changes made afterwards to the caller's object do not
// reach the tree. That is why panels are filled before they are added to the root.
LayoutBuilder::Node& LayoutBuilder::Node::add(Node child) {
    mChildren.push_back(std::move(child));
    return *this;
}

// Gives the child added last, for changes after add(). There must be at least one child.
LayoutBuilder::Node& LayoutBuilder::Node::back() { return mChildren.back(); }

// Walks names separated by slashes, relative to this node, whose own name is not part of the path.
// From the root of the effect layout, "Holder/Slash" finds the sprite inside the holder; an empty
// path gives this node, and a missing name gives null.
LayoutBuilder::Node* LayoutBuilder::Node::find(const std::string& path) {
    if (path.empty()) {
        return this;
    }
    size_t slash = path.find('/');
    // Without a slash the position is npos, and substr() then takes the whole path as the name.
    std::string head = path.substr(0, slash);
    for (Node& child : mChildren) {
        if (child.mName == head) {
            // The first child with a matching name decides the result. If the rest of the path is
            // not below it, later siblings of the same name are not tried.
            return slash == std::string::npos ? &child : child.find(path.substr(slash + 1));
        }
    }
    return nullptr;
}

LayoutBuilder::Value LayoutBuilder::Node::toValue() const {
    Value v = Value::object();
    // Kind and name go in first, so they open each node in the text and its children close it.
    v.set("kind", mKind);
    if (!mName.empty()) {
        v.set("name", mName);
    }
    for (const auto& member : mFields.getMembers()) {
        // set() replaces by key, so a field called "kind" or "name" would overwrite the value put
        // in above.
        v.set(member.first, member.second);
    }
    if (!mChildren.empty()) {
        Value children = Value::array();
        for (const Node& child : mChildren) {
            // Recursion copies the whole subtree into plain values and leaves the node unchanged,
            // so a layout can be written more than once. List order is kept.
            children.push(child.toValue());
        }
        v.set("children", std::move(children));
    }
    return v;
}

// ---------------------------------------------------------------- Timeline

LayoutBuilder::Timeline& LayoutBuilder::Timeline::duration(int frames) {
    // A fixed length takes precedence over the computed one, and keys or ranges beyond it make
    // check() fail. A negative number counts as not set.
    mDuration = frames;
    return *this;
}

LayoutBuilder::Timeline& LayoutBuilder::Timeline::speed(double speed) {
    mSpeed = speed;
    return *this;
}

LayoutBuilder::Timeline& LayoutBuilder::Timeline::animation(const std::string& name, int start, int end) {
    // Stored as given; order, limits and repeated names are examined only by check().
    mAnimations.push_back({name, start, end});
    return *this;
}

// Finds the track for one property of one node, or starts an empty one. Position and scale of the
// same node are separate tracks, and a track addressed by tag never merges with one addressed by
// path. Use the returned reference at once, before asking for another track.
LayoutBuilder::Timeline::Track& LayoutBuilder::Timeline::track(const std::string& node, int tag, bool isByTag,
                                                               const std::string& property) {
    for (Track& t : mTracks) {
        if (t.isByTag == isByTag && t.property == property && (isByTag ? t.tag == tag : t.node == node)) {
            return t;
        }
    }
    mTracks.push_back({node, tag, isByTag, property, {}});
    return mTracks.back();
}

LayoutBuilder::Timeline& LayoutBuilder::Timeline::key(const std::string& node, const std::string& property,
                                                      int frame, Value value, bool isTween) {
    // Keys are appended, not sorted, so callers add the frames of one property in rising order.
    // The node path is not compared with the tree here or in check(). The -1 only fills the tag
    // slot, which path tracks ignore.
    track(node, -1, false, property).frames.push_back({frame, std::move(value), isTween});
    return *this;
}

LayoutBuilder::Timeline& LayoutBuilder::Timeline::keyByTag(int tag, const std::string& property, int frame,
                                                           Value value, bool isTween) {
    track("", tag, true, property).frames.push_back({frame, std::move(value), isTween});
    return *this;
}

// Without a fixed length, the latest range end or key frame counts. The hero's body has ranges up
// to 230 and keys up to 206, so it lasts 230 frames; an empty timeline gives 0.
int LayoutBuilder::Timeline::getDuration() const {
    if (mDuration >= 0) {
        return mDuration;
    }
    int last = 0;
    for (const Range& range : mAnimations) {
        last = std::max(last, range.end);
    }
    for (const Track& t : mTracks) {
        for (const Frame& f : t.frames) {
            last = std::max(last, f.frame);
        }
    }
    return last;
}

// Stops at the first problem and describes it in error, which must not be null; on success error
// is left alone.
bool LayoutBuilder::Timeline::check(std::string* error) const {
    // A computed length already covers the last key and range, so the tests against the end can
    // fail only when duration() was called.
    int duration = getDuration();
    std::set<std::string> names;
    for (const Range& range : mAnimations) {
        // Both ends are inclusive: a range may cover a single frame and may end exactly on the
        // last one.
        if (range.start < 0 || range.start > range.end || range.end > duration) {
            *error = "range \"" + range.name + "\" (" + std::to_string(range.start) + ".." +
                     std::to_string(range.end) + ") is not an ordered range within 0.." +
                     std::to_string(duration);
            return false;
        }
        // insert() reports whether the name was new, so one call both tests and records it.
        if (!names.insert(range.name).second) {
            *error = "range \"" + range.name + "\" named twice";
            return false;
        }
    }
    for (const Track& t : mTracks) {
        std::string what =
            (t.isByTag ? "tag " + std::to_string(t.tag) : "\"" + t.node + "\"") + " " + t.property;
        // Starting at -1 admits frame 0 as the first key but refuses negative frames.
        int previous = -1;
        for (const Frame& f : t.frames) {
            // Frames must rise strictly, so two keys on one frame are refused as well. The speed
            // arrow's jump from one state to the next therefore uses frames 40 and 42.
            if (f.frame <= previous || f.frame > duration) {
                *error =
                    "track " + what + ": frame " + std::to_string(f.frame) + " out of order or past the end";
                return false;
            }
            previous = f.frame;
        }
    }
    return true;
}

LayoutBuilder::Value LayoutBuilder::Timeline::toValue() const {
    Value v = Value::object();
    v.set("duration", getDuration());
    // Speed is written only when it differs from 1, so a missing key stands for normal speed.
    if (mSpeed != 1) {
        v.set("speed", mSpeed);
    }
    if (!mAnimations.empty()) {
        Value ranges = Value::array();
        for (const Range& range : mAnimations) {
            ranges.push(
                Value::object().set("name", range.name).set("start", range.start).set("end", range.end));
        }
        v.set("animations", std::move(ranges));
    }
    if (!mTracks.empty()) {
        Value tracks = Value::array();
        for (const Track& t : mTracks) {
            Value track = Value::object();
            // Each track names its target in one way only, by tag or by node path, and the unused
            // one stays out of the text.
            if (t.isByTag) {
                track.set("tag", t.tag);
            } else {
                track.set("node", t.node);
            }
            track.set("property", t.property);
            Value frames = Value::array();
            for (const Frame& f : t.frames) {
                // set() returns a reference to the temporary object, which dies at the end of this
                // statement, so the result is copied into a Value of its own.
                Value frame = Value::object().set("frame", f.frame).set("value", f.value);
                // Tweened keys carry no flag; only those that hold until the next one, such as
                // flip-book pictures, are marked.
                if (!f.isTween) {
                    frame.set("tween", false);
                }
                frames.push(std::move(frame));
            }
            track.set("frames", std::move(frames));
            tracks.push(std::move(track));
        }
        v.set("tracks", std::move(tracks));
    }
    return v;
}

// ---------------------------------------------------------------- LayoutBuilder

LayoutBuilder::LayoutBuilder(Node root) : mRoot(std::move(root)) {}

// Format and version come first, followed by the tree. The timeline key is missing altogether when
// there is nothing to play, and the text ends with one line break.
std::string LayoutBuilder::toJson() const {
    Value document = Value::object();
    document.set("format", "brindlemoor-layout");
    document.set("version", 1);
    document.set("root", mRoot.toValue());
    if (!mTimeline.isEmpty()) {
        document.set("timeline", mTimeline.toValue());
    }
    std::string out;
    document.write(&out, 0);
    out.push_back('\n');
    return out;
}

// The timeline is checked before the package is touched: a bad range or key prints the path and
// the reason to stderr, returns false and writes nothing. Otherwise the result is that of
// writeText().
bool LayoutBuilder::write(Package* package, const std::string& path) const {
    std::string error;
    if (!mTimeline.check(&error)) {
        std::fprintf(stderr, "assetgen: %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    return package->writeText(path, toJson());
}

}  // namespace AssetGen
