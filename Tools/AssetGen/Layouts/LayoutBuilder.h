#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace AssetGen {

class Package;

// One layout document (Engine/Layout/FORMAT.md): a node tree and its timeline,
// written as JSON with keys in the order they were set, so that two runs give
// the same bytes.
//
//   LayoutBuilder doc(LayoutBuilder::Node::node("Title").size(1704, 960));
//   doc.getRoot().add(LayoutBuilder::Node::button("BtnOk", "a.png", "a_on.png").position(852, 200));
//   doc.getTimeline().animation("Loop", 0, 60).key("BtnOk", "opacity", 0, 255).key("BtnOk", "opacity", 60,
//   0); doc.write(package, "Ui/Layer/Title.csb");
class LayoutBuilder {
public:
    // A JSON value; objects keep their keys in insertion order.
    class Value {
    public:
        enum class Type { NUL, BOOL, NUMBER, STRING, ARRAY, OBJECT };

        Value() = default;
        Value(bool value);         // NOLINT(google-explicit-constructor): values read like JSON literals
        Value(int value);          // NOLINT(google-explicit-constructor)
        Value(double value);       // NOLINT(google-explicit-constructor)
        Value(float value);        // NOLINT(google-explicit-constructor)
        Value(const char* value);  // NOLINT(google-explicit-constructor)
        Value(std::string value);  // NOLINT(google-explicit-constructor)
        Value(std::initializer_list<Value> items);  // an array

        static Value array();
        static Value object();
        static Value vec2(double x, double y);
        static Value rgb(int r, int g, int b);
        static Value rgba(int r, int g, int b, int a);

        // An existing key keeps its place and takes the new value.
        Value& set(const std::string& key, Value value);
        Value& push(Value item);
        const Value* get(const std::string& key) const;
        Value* get(const std::string& key);

        Type getType() const { return mType; }
        double getNumber() const { return mNumber; }
        const std::string& getString() const { return mString; }
        const std::vector<Value>& getItems() const { return mItems; }
        const std::vector<std::pair<std::string, Value>>& getMembers() const { return mMembers; }

        // Pretty-printed JSON (two spaces per level); short arrays of numbers stay on one line.
        void write(std::string* out, int indent) const;

    private:
        Type mType = Type::NUL;
        bool mBool = false;
        double mNumber = 0;
        std::string mString;
        std::vector<Value> mItems;
        std::vector<std::pair<std::string, Value>> mMembers;
    };

    // A node of any kind of the format. Setters return the node, so trees read as one expression.
    class Node {
    public:
        Node(const std::string& kind, const std::string& name);

        static Node node(const std::string& name);
        static Node sprite(const std::string& name, const std::string& image);
        static Node layerColor(const std::string& name, int r, int g, int b, int opacity);
        static Node scale9(const std::string& name, const std::string& image);
        static Node widget(const std::string& name);
        static Node panel(const std::string& name);
        static Node button(const std::string& name, const std::string& normal, const std::string& pressed);
        static Node text(const std::string& name, const std::string& text, double fontSize);
        static Node imageView(const std::string& name, const std::string& image);
        static Node loadingBar(const std::string& name, const std::string& image, double percent);
        static Node scrollView(const std::string& name);
        static Node listView(const std::string& name);
        static Node pageView(const std::string& name);
        static Node textField(const std::string& name);

        // Every kind.
        Node& tag(int tag);
        Node& position(double x, double y);
        Node& anchor(double ax, double ay);
        Node& size(double w, double h);
        Node& scale(double s);
        Node& scale(double sx, double sy);
        Node& rotation(double degrees);
        Node& color(int r, int g, int b);
        Node& opacity(int opacity);
        Node& cascadeOpacity(bool isCascade);
        Node& visible(bool isVisible);
        Node& zOrder(int z);
        // How the node follows the visible width: "left", "center", "right" or "stretch".
        Node& screen(const std::string& edge);
        // Widget kinds.
        Node& touchEnabled(bool isEnabled);
        Node& enabled(bool isEnabled);
        // Sprite, Scale9Sprite, ImageView, LoadingBar.
        Node& image(const std::string& path);
        Node& capInsets(int x, int y, int w, int h);  // Scale9Sprite; ImageView (turns scale9 on)
        // Button.
        Node& title(const std::string& title, double fontSize);
        Node& titleColor(int r, int g, int b);
        Node& disabledImage(const std::string& path);
        // Text, TextField.
        Node& string(const std::string& text);
        Node& fontSize(double size);
        Node& textColor(int r, int g, int b);
        Node& align(const std::string& hAlign, const std::string& vAlign);
        // Layout and the scrolling kinds.
        Node& backgroundColor(int r, int g, int b, int opacity = 255);
        Node& backgroundImage(const std::string& path);
        Node& clipping(bool isClipping);
        Node& direction(const std::string& direction);
        Node& itemSpacing(double spacing);
        // Any other key of the kind ("innerSize", "magnetic", "maxLength", "flipX", ...).
        Node& set(const std::string& key, Value value);

        Node& add(Node child);
        // The child added last; for filling in a child after adding it.
        Node& back();
        // A descendant by name path ("Panel/Title"); nullptr when absent.
        Node* find(const std::string& path);

        const std::string& getKind() const { return mKind; }
        const std::string& getName() const { return mName; }
        const std::vector<Node>& getChildren() const { return mChildren; }
        Value toValue() const;

    private:
        std::string mKind;
        std::string mName;
        Value mFields;  // object: the node's keys in order, without kind, name and children
        std::vector<Node> mChildren;
    };

    class Timeline {
    public:
        // Without it the duration is the last frame any range or key frame names.
        Timeline& duration(int frames);
        Timeline& speed(double speed);
        Timeline& animation(const std::string& name, int start, int end);
        // Appends a key frame to the track of (node path, property), made on first use.
        Timeline& key(const std::string& node, const std::string& property, int frame, Value value,
                      bool isTween = true);
        Timeline& keyByTag(int tag, const std::string& property, int frame, Value value, bool isTween = true);

        bool isEmpty() const { return mDuration < 0 && mAnimations.empty() && mTracks.empty(); }
        int getDuration() const;
        // False, with the reason, when ranges or key frames break the format's rules.
        bool check(std::string* error) const;
        Value toValue() const;

    private:
        struct Range {
            std::string name;
            int start;
            int end;
        };
        struct Frame {
            int frame;
            Value value;
            bool isTween;
        };
        struct Track {
            std::string node;
            int tag;  // used when node is empty and tag >= 0
            bool isByTag;
            std::string property;
            std::vector<Frame> frames;
        };
        Track& track(const std::string& node, int tag, bool isByTag, const std::string& property);

        int mDuration = -1;
        double mSpeed = 1;
        std::vector<Range> mAnimations;
        std::vector<Track> mTracks;
    };

    explicit LayoutBuilder(Node root);

    Node& getRoot() { return mRoot; }
    Timeline& getTimeline() { return mTimeline; }

    std::string toJson() const;
    // Writes the document at path; false (after a message on stderr) when the
    // timeline is malformed or the file cannot be written.
    bool write(Package* package, const std::string& path) const;

private:
    Node mRoot;
    Timeline mTimeline;
};

}  // namespace AssetGen
