/*
 * Turns the timeline part of a parsed layout document into a Timeline, checking it along the way.
 * buildTimeline reads the duration and speed, then the named ranges, then passes each track to
 * readTrack, which adds it to the same timeline. The duration comes first because ranges and key
 * frames are checked against it. Errors go through the reader's shared failure state: fail records
 * one with its place, failed() stops further work, and the caller then gets null instead of a
 * half-read timeline.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "Engine/Layout/LayoutDocumentReader.h"
#include "Engine/Layout/Timeline.h"

namespace Engine::LayoutReading {

// Fills a local track and hands it to the timeline only after its last key frame has passed, so a
// bad track adds nothing. The result is reported through failed() alone, which buildTimeline tests
// before each next track.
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
    // Equal flags mean that both keys were given or neither was; exactly one must address the
    // node.
    if (byName == byTag) {
        fail(place, "a track names either \"node\" or \"tag\"");
        return;
    }
    track.isByTag = byTag;
    // Splits the path at slashes and drops empty parts: "a//b/" gives "a" and "b". A path without
    // any names leaves track.path empty, which addresses the driven node itself.
    size_t start = 0;
    while (byName && start < nodePath.size()) {
        size_t slash = nodePath.find('/', start);
        if (slash == std::string::npos) slash = nodePath.size();
        if (slash > start) track.path.push_back(nodePath.substr(start, slash - start));
        start = slash + 1;
    }
    std::string property;
    if (!getString(object, "property", place, property)) {
        // A false return covers a missing key as well as a failure already recorded, so "missing"
        // is reported only when nothing else was.
        if (!failed()) fail(place + "/property", "missing");
        return;
    }
    // Spellings used in the document. A new property needs an entry here and a case in the value
    // switch below.
    static const std::pair<const char*, TimelineTrack::Property> properties[] = {
        {"position", TimelineTrack::Property::POSITION}, {"scale", TimelineTrack::Property::SCALE},
        {"rotation", TimelineTrack::Property::ROTATION}, {"opacity", TimelineTrack::Property::OPACITY},
        {"color", TimelineTrack::Property::COLOR},       {"visible", TimelineTrack::Property::VISIBLE},
        {"image", TimelineTrack::Property::IMAGE}};
    // Needed because track.property starts as POSITION, so an unmatched name would otherwise pass
    // for a position track.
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
    // Starts below the lowest legal frame so that a first key at 0 is accepted. Frames 0, 10, 10
    // fail at the third key.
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
        // Both ends count: with a duration of 60, frame 60 is still valid.
        if (key.frame < 0 || key.frame > duration) {
            fail(framePlace + "/frame", "outside 0..duration");
            return;
        }
        if (key.frame <= lastFrame) {
            fail(framePlace + "/frame", "key frames must be in strictly increasing order");
            return;
        }
        lastFrame = key.frame;
        // The return value is not needed since the key is optional; a failure recorded here is
        // caught by the failed() test after the switch.
        getBool(entry, "tween", framePlace, key.tween);
        auto value = entry.FindMember("value");
        if (value == entry.MemberEnd()) {
            fail(framePlace + "/value", "missing");
            return;
        }
        const Value& v = value->value;
        const std::string valuePlace = framePlace + "/value";
        // The property decides both the accepted JSON form and the field that is filled: numbers
        // go to values, VISIBLE to flag, IMAGE to image. A failing case only records the error;
        // the test after the switch keeps the key out of the track.
        switch (track.property) {
            case TimelineTrack::Property::POSITION:
                if (!readNumbers(v, 2, 2, key.values)) fail(valuePlace, "expected [x, y]");
                break;
            case TimelineTrack::Property::SCALE:
                // One number scales both axes: 1.5 is stored as 1.5, 1.5.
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
                // The type test must come first, as GetInt may only be called on an integer. 128.5
                // is refused, not rounded.
                if (!v.IsInt() || v.GetInt() < 0 || v.GetInt() > 255)
                    fail(valuePlace, "expected an integer 0..255");
                else
                    key.values[0] = static_cast<float>(v.GetInt());
                break;
            case TimelineTrack::Property::COLOR: {
                // Only three channels are kept; a key frame has no slot for alpha.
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
    // A JSON null is not an error: it yields an empty timeline with duration 0 and no ranges or
    // tracks.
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
    // Optional; without it the timeline keeps its own default of 1.0. A speed of zero or less is
    // recorded as a failure, so the loops below do not run and null is returned.
    if (getNumber(object, "speed", place, speed)) {
        if (speed <= 0.0f) fail(place + "/speed", "speeds are positive");
        timeline->setTimeSpeed(speed);
    }
    auto animations = object.FindMember("animations");
    if (animations != object.MemberEnd()) {
        if (!animations->value.IsArray()) fail(place + "/animations", "expected an array");
        // Testing failed() first also keeps Size() from being called on a value that is not an
        // array.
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
            // start may equal end, which makes a range of one frame: 30..30 is valid in a duration
            // of 60.
            if (info.startIndex < 0 || info.startIndex > info.endIndex || info.endIndex > duration) {
                fail(rangePlace, "needs 0 <= start <= end <= duration");
                break;
            }
            // Ranges are looked up by name, so a name has to be unique within the timeline.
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

}  // namespace Engine::LayoutReading
