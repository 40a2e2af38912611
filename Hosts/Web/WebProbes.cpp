#include "Hosts/Web/WebProbes.h"

#include <GLES2/gl2.h>
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Engine/Platform/View.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Node.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Widget/ScrollView.h"
#include "Engine/Widget/Widget.h"
#include "Hosts/Common/LatencyProbe.h"
#include "Hosts/Common/NodePath.h"
#include "Hosts/Script/ScriptRunner.h"
#include "Hosts/Web/WebHost.h"

namespace Hosts {

std::string WebProbes::cssBox(const Engine::Node* node) const {
    const Engine::Size& size = node->getContentSize();
    Engine::Vec2 a = node->convertToWorldSpace(Engine::Vec2(0.0f, 0.0f));
    Engine::Vec2 b = node->convertToWorldSpace(Engine::Vec2(size.width, size.height));
    return cssBox(
        Engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)));
}

std::string WebProbes::describeNode(const std::string& path) const {
    Engine::Node* node = NodePath::find(path, false);
    if (node == nullptr) return "{\"state\":\"absent\"}";
    std::string out = "{\"state\":\"";
    out += NodePath::isShown(node) ? "visible" : "hidden";
    out += "\"," + cssBox(node) + ",\"text\":\"";
    for (char c : ScriptRunner::textOf(node)) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) >= 0x20) out += c;
    }
    return out + "\"}";
}

std::string WebProbes::cssBox(const Engine::Rect& box) const {
    Engine::View* view = Engine::Director::getInstance()->getView();
    const float scale = view != nullptr ? view->getScale() : 1.0f;
    const float toCss = scale / mHost.getPixelRatio();
    const float heightPoints = static_cast<float>(mHost.getHeight()) / scale;
    char text[160];
    std::snprintf(text, sizeof(text), "\"x\":%.1f,\"y\":%.1f,\"w\":%.1f,\"h\":%.1f", box.getMinX() * toCss,
                  (heightPoints - box.getMaxY()) * toCss, box.size.width * toCss, box.size.height * toCss);
    return text;
}

std::string WebProbes::describeControls() const {
    // Every shown widget a finger can use, with the area a touch finds it
    // in; a scroll view counts as one, its rows may lie beyond its clip.
    const TouchTargets targets = mHost.touchTargets();
    std::string out = "[";
    Engine::Scene* scene = Engine::Director::getInstance()->getRunningScene();
    std::vector<const Engine::Node*> stack;
    if (scene != nullptr) stack.push_back(scene);
    while (!stack.empty()) {
        const Engine::Node* node = stack.back();
        stack.pop_back();
        if (!node->isVisible()) continue;
        const auto* widget = dynamic_cast<const Engine::Widget*>(node);
        if (widget != nullptr && widget->isTouchEnabled() && widget->isEnabled()) {
            if (out.size() > 1) out += ",";
            out += "{\"name\":\"" + node->getName() + "\"," + cssBox(node) + ",\"touch\":{" +
                   cssBox(targets.touchArea(widget)) + "}}";
        }
        if (dynamic_cast<const Engine::ScrollView*>(node) != nullptr) continue;
        for (const Engine::Node* child : node->getChildren()) stack.push_back(child);
    }
    return out + "]";
}

std::string WebProbes::aimTouch(float cssX, float cssY) const {
    Engine::View* view = Engine::Director::getInstance()->getView();
    if (view == nullptr) return "{}";
    const float ratio = mHost.getPixelRatio();
    const Engine::Widget* target = nullptr;
    mHost.touchTargets().aim(view->convertToDesign(Engine::Vec2(cssX * ratio, cssY * ratio)), &target);
    if (target == nullptr) return "{}";
    return "{\"name\":\"" + target->getName() + "\"," + cssBox(target) + "}";
}

std::string WebProbes::measureFrames(int frames) {
    double stepMs = 0.0, drawMs = 0.0;
    // Called from the page, where the module cannot suspend: no waiting.
    for (int i = 0; i < frames; ++i) {
        mHost.stepFrame();
        mHost.drawFrame();
        const double start = emscripten_get_now();
        // The drawing is only paid once the GPU (SwiftShader) has done it: a
        // pixel read back waits for every step of the frame.
        unsigned char pixel[4];
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        stepMs += mHost.getStepMs();
        drawMs += mHost.getDrawMs() + (emscripten_get_now() - start);
    }
    char text[200];
    std::snprintf(text, sizeof(text),
                  "{\"frames\":%d,\"stepMs\":%.2f,\"drawMs\":%.2f,\"frameMs\":%.2f,\"quads\":%d,\"width\":%d,"
                  "\"height\":%d}",
                  frames, stepMs / frames, drawMs / frames, (stepMs + drawMs) / frames, mHost.getQuadCount(),
                  mHost.getWidth(), mHost.getHeight());
    return text;
}

FrameTrail& FrameTrail::getInstance() {
    static FrameTrail trail;
    return trail;
}

void FrameTrail::watch(const std::string& path) {
    mPath = path;
    mTimes.clear();
    mX.clear();
    mY.clear();
}

void FrameTrail::onDrawn(double nowMs, float fraction) {
    if (mPath.empty()) return;
    const Engine::Node* node = NodePath::find(mPath, true);
    if (node == nullptr) return;
    const float before = Engine::Node::getDrawFraction();
    Engine::Node::setDrawFraction(fraction);
    const Engine::Vec2 place = node->getDrawnTransform().apply(Engine::Vec2(0.0f, 0.0f));
    Engine::Node::setDrawFraction(before);
    mTimes.push_back(nowMs);
    mX.push_back(place.x);
    mY.push_back(place.y);
}

std::string FrameTrail::take() {
    std::string t, x, y;
    char number[32];
    for (size_t i = 0; i < mTimes.size(); ++i) {
        const char* comma = i > 0 ? "," : "";
        std::snprintf(number, sizeof(number), "%s%.3f", comma, mTimes[i]);
        t += number;
        std::snprintf(number, sizeof(number), "%s%.3f", comma, mX[i]);
        x += number;
        std::snprintf(number, sizeof(number), "%s%.3f", comma, mY[i]);
        y += number;
    }
    watch(mPath);
    return "{\"t\":[" + t + "],\"x\":[" + x + "],\"y\":[" + y + "]}";
}

}  // namespace Hosts

// What the browser tests call; each takes one text argument (the page's
// Module.query passes one).
extern "C" {
EMSCRIPTEN_KEEPALIVE const char* brindlemoorDescribeNode(const char* path) {
    static std::string answer;
    Hosts::WebHost* host = Hosts::WebHost::getInstance();
    answer = host != nullptr ? Hosts::WebProbes(*host).describeNode(path) : "{\"state\":\"absent\"}";
    return answer.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* brindlemoorDescribeControls(const char*) {
    static std::string answer;
    Hosts::WebHost* host = Hosts::WebHost::getInstance();
    answer = host != nullptr ? Hosts::WebProbes(*host).describeControls() : "[]";
    return answer.c_str();
}
// "watch PATH" arms the input latency probe on a node; "" reads the figures
// in milliseconds (negative while none was measured): from the input the
// game acts on (a key's press, a touch's release), from a touch's press, and
// the part of the first that the browser took to hand the input to the page.
EMSCRIPTEN_KEEPALIVE const char* brindlemoorLatency(const char* request) {
    static std::string answer;
    const std::string text = request != nullptr ? request : "";
    if (text.rfind("watch ", 0) == 0) Hosts::LatencyProbe::getInstance().watch(text.substr(6));
    const Hosts::LatencyProbe& probe = Hosts::LatencyProbe::getInstance();
    char figure[128];
    std::snprintf(figure, sizeof(figure), "{\"ms\":%.1f,\"fromPressMs\":%.1f,\"deliveryMs\":%.1f}",
                  probe.getResultMs(), probe.getFromPressMs(), probe.getDeliveryMs());
    answer = figure;
    return answer.c_str();
}
// "X Y" in CSS pixels: the control a touch there is given to.
EMSCRIPTEN_KEEPALIVE const char* brindlemoorAimTouch(const char* point) {
    static std::string answer;
    Hosts::WebHost* host = Hosts::WebHost::getInstance();
    float x = 0.0f, y = 0.0f;
    const bool isRead = point != nullptr && std::sscanf(point, "%f %f", &x, &y) == 2;
    answer = host != nullptr && isRead ? Hosts::WebProbes(*host).aimTouch(x, y) : "{}";
    return answer.c_str();
}
// "watch PATH" starts the trail of drawn frames on a node, "stop" ends it;
// each call answers the trail since the last (an empty one after watch).
EMSCRIPTEN_KEEPALIVE const char* brindlemoorFrameTrail(const char* request) {
    static std::string answer;
    const std::string text = request != nullptr ? request : "";
    Hosts::FrameTrail& trail = Hosts::FrameTrail::getInstance();
    answer = trail.take();
    if (text.rfind("watch ", 0) == 0) trail.watch(text.substr(6));
    if (text == "stop") trail.watch("");
    return answer.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* brindlemoorMeasureFrames(const char* frames) {
    static std::string answer;
    Hosts::WebHost* host = Hosts::WebHost::getInstance();
    answer = host != nullptr ? Hosts::WebProbes(*host).measureFrames(std::max(1, std::atoi(frames))) : "{}";
    return answer.c_str();
}
}
