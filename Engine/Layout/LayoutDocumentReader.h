#pragma once

#include <set>
#include <string>
#include <vector>

#include "Engine/Layout/LayoutValues.h"

namespace Engine {
class Node;
class Timeline;
}  // namespace Engine

namespace Engine::LayoutReading {

// Builds the tree and the timeline of one document.
class Reader : public Values {
public:
    using Values::Values;

    // parentShift and parentGrowth are the parent's anchoring rates, the
    // shift counted from the document's root (see setScreen).
    Node* buildNode(const Value& object, const std::string& place, float parentShift, float parentGrowth);
    Timeline* buildTimeline(const Value& object, const std::string& place);

private:
    // One kind of node a document may hold: its name, the keys it takes
    // besides the common ones, whether it is a widget (which takes
    // "touchEnabled" and "enabled") and takes touches unless told otherwise,
    // and the member that makes it from its object (size given or not).
    using Builder = Node* (Reader::*)(const std::string& kind, const Value& object, const std::string& place,
                                      bool hasSize, const Size& size);
    struct Kind {
        const char* name;
        std::set<std::string> keys;
        bool isWidget;
        bool isTouchEnabled;
        Builder build;
    };
    static const std::vector<Kind>& kinds();
    static const Kind& kindNamed(const std::string& name);

    void checkKeys(const Kind& kind, const Value& object, const std::string& place);
    void applyCommon(Node* node, const Kind& kind, const Value& object, const std::string& place);
    void setScreen(Node* node, const Value& object, const std::string& place, float parentShift,
                   float parentGrowth, float& shift, float& growth);
    void readTrack(Timeline* timeline, const Value& object, const std::string& place, int duration);

    Node* buildPlainNode(const std::string& kind, const Value& object, const std::string& place, bool hasSize,
                         const Size& size);
    Node* buildSprite(const std::string& kind, const Value& object, const std::string& place, bool hasSize,
                      const Size& size);
    Node* buildLayerColor(const std::string& kind, const Value& object, const std::string& place,
                          bool hasSize, const Size& size);
    Node* buildScale9Sprite(const std::string& kind, const Value& object, const std::string& place,
                            bool hasSize, const Size& size);
    Node* buildWidget(const std::string& kind, const Value& object, const std::string& place, bool hasSize,
                      const Size& size);
    Node* buildLayout(const std::string& kind, const Value& object, const std::string& place, bool hasSize,
                      const Size& size);
    Node* buildButton(const std::string& kind, const Value& object, const std::string& place, bool hasSize,
                      const Size& size);
    Node* buildText(const std::string& kind, const Value& object, const std::string& place, bool hasSize,
                    const Size& size);
    Node* buildImageView(const std::string& kind, const Value& object, const std::string& place, bool hasSize,
                         const Size& size);
    Node* buildLoadingBar(const std::string& kind, const Value& object, const std::string& place,
                          bool hasSize, const Size& size);
    Node* buildTextField(const std::string& kind, const Value& object, const std::string& place, bool hasSize,
                         const Size& size);
};

}  // namespace Engine::LayoutReading
