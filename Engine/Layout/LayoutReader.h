#pragma once

#include <string>

namespace Engine {

class Node;
class Timeline;

// Builds node trees and timelines from layout documents (see FORMAT.md in
// this folder). A document that cannot be read is reported in one log line
// naming its path and the reason, and yields null.
class LayoutReader {
public:
    // The tree of the document at the resource path (autoreleased), or null.
    [[nodiscard]] static Node* createNode(const std::string& path);
    // A new timeline of the document at the path (autoreleased), or null.
    // Every call builds a fresh one, so two trees of one document animate
    // independently.
    [[nodiscard]] static Timeline* createTimeline(const std::string& path);

    // The same from a document's text; the path only names it in log lines.
    [[nodiscard]] static Node* createNodeFromText(const std::string& text, const std::string& path);
    [[nodiscard]] static Timeline* createTimelineFromText(const std::string& text, const std::string& path);
};

}  // namespace Engine
