/*
 * Builds a Timeline from one parsed document object, checking every member it reads before use.
 * buildTimeline takes the duration first, because the named ranges and the key frames are both
 * checked against it, then the speed, the ranges and the tracks. Each track passes through target,
 * property and key frames in that order, since the property decides the shape of the key values.
 * Errors are not returned as text: they are recorded through fail with a slash-separated place,
 * and failed() is what stops the loops and turns the result into null.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Layout/LayoutDocumentReader.h"
#include "Engine/Layout/Timeline.h"

namespace Engine::LayoutReading {

namespace {

// "A/B/C" into its names; empty names (doubled or edge slashes) are dropped.
std::vector<std::string> splitNodePath(const std::string& nodePath) {
    std::vector<std::string> names;
    // For "A//B/" start goes 0, 2, 3, 5: it takes "A", finds an empty piece at 2, takes "B" and
    // stops at the end. An empty path or one made only of slashes gives no names.
    size_t start = 0;
    while (start < nodePath.size()) {
        size_t slash = nodePath.find('/', start);
        // The last name has no slash after it, so the end of the text stands in for one; start
        // then passes the size and the loop ends.
        if (slash == std::string::npos) slash = nodePath.size();
        if (slash > start) names.push_back(nodePath.substr(start, slash - start));
        start = slash + 1;
    }
    return names;
}

// The node a track moves: a path of names or a tag, never both.
bool readTrackTarget(Values& values, const Value& object, const std::string& place, TimelineTrack& track) {
    std::string nodePath;
    const bool byName = values.getString(object, "node", place, nodePath);
    const bool byTag = values.getInt(object, "tag", place, track.tag);
    // A getter can return false with no failure recorded, which here means the member is absent.
    // Real failures leave first, so that the comparison below judges presence alone.
    if (values.failed()) return false;
    // Equal flags mean that both were given or neither was; one message covers both cases.
    if (byName == byTag) {
        values.fail(place, "a track names either \"node\" or \"tag\"");
        return false;
    }
    track.isByTag = byTag;
    if (byName) track.path = splitNodePath(nodePath);
    return true;
}

// Has to succeed before the key frames are read, because readKeyValue switches on the property
// stored here. Names are matched exactly, including case, and an unknown one fails rather than
// falling back to a default.
bool readTrackProperty(Values& values, const Value& object, const std::string& place, TimelineTrack& track) {
    std::string property;
    if (!values.getString(object, "property", place, property)) {
        if (!values.failed()) values.fail(place + "/property", "missing");
        return false;
    }
    static const std::pair<const char*, TimelineTrack::Property> properties[] = {
        {"position", TimelineTrack::Property::POSITION}, {"scale", TimelineTrack::Property::SCALE},
        {"rotation", TimelineTrack::Property::ROTATION}, {"opacity", TimelineTrack::Property::OPACITY},
        {"color", TimelineTrack::Property::COLOR},       {"visible", TimelineTrack::Property::VISIBLE},
        {"image", TimelineTrack::Property::IMAGE}};
    for (const auto& entry : properties) {
        if (property == entry.first) {
            track.property = entry.second;
            return true;
        }
    }
    values.fail(place + "/property", "unknown property \"" + property + "\"");
    return false;
}

// The frame number of a key: within the timeline and after the previous key.
bool readKeyFrameNumber(Values& values, const Value& entry, const std::string& place, int duration,
                        int lastFrame, TimelineTrack::KeyFrame& key) {
    if (!values.getInt(entry, "frame", place, key.frame)) {
        if (!values.failed()) values.fail(place + "/frame", "missing");
        return false;
    }
    // Both ends are allowed: with a duration of 60, frames 0 and 60 pass and 61 fails. A duration
    // of 0 leaves room for a single key at frame 0.
    if (key.frame < 0 || key.frame > duration) {
        values.fail(place + "/frame", "outside 0..duration");
        return false;
    }
    // Equal frames are refused too, so a track has no two keys on one frame: after a key at 10,
    // another 10 fails and 11 passes.
    if (key.frame <= lastFrame) {
        values.fail(place + "/frame", "key frames must be in strictly increasing order");
        return false;
    }
    return true;
}

// The value of a key, in the shape its track's property takes.
void readKeyValue(Values& values, const Value& v, const std::string& place, TimelineTrack::Property property,
                  TimelineTrack::KeyFrame& key) {
    // Nothing is returned: a wrong shape is recorded in values, and readKeyFrame checks failed()
    // afterwards. Numeric properties fill key.values from slot 0, visibility uses key.flag and
    // pictures use key.image, so a reader of the key must pick the field by the track's property.
    switch (property) {
        case TimelineTrack::Property::POSITION:
            if (!Values::readNumbers(v, 2, 2, key.values)) values.fail(place, "expected [x, y]");
            break;
        case TimelineTrack::Property::SCALE:
            // A single number scales both axes alike: 0.5 is stored as 0.5 and 0.5, the same as
            // [0.5, 0.5].
            if (v.IsNumber()) {
                key.values[0] = key.values[1] = static_cast<float>(v.GetDouble());
            } else if (!Values::readNumbers(v, 2, 2, key.values)) {
                values.fail(place, "expected a number or [sx, sy]");
            }
            break;
        case TimelineTrack::Property::ROTATION:
            if (!v.IsNumber())
                values.fail(place, "expected a number");
            else
                key.values[0] = static_cast<float>(v.GetDouble());
            break;
        case TimelineTrack::Property::OPACITY:
            // The type test comes first because GetInt may only be called on an integer value.
            if (!v.IsInt() || v.GetInt() < 0 || v.GetInt() > 255)
                values.fail(place, "expected an integer 0..255");
            else
                key.values[0] = static_cast<float>(v.GetInt());
            break;
        case TimelineTrack::Property::COLOR: {
            Color4B color;
            if (values.readColor(v, place, color, false)) {
                // The three channels take slots 0 to 2 as plain numbers; the alpha of the color is
                // not stored in the key.
                key.values[0] = color.r;
                key.values[1] = color.g;
                key.values[2] = color.b;
            }
            break;
        }
        case TimelineTrack::Property::VISIBLE:
            if (!v.IsBool())
                values.fail(place, "expected true or false");
            else
                key.flag = v.GetBool();
            break;
        case TimelineTrack::Property::IMAGE:
            if (!v.IsString())
                values.fail(place, "expected a picture path");
            else
                key.image = v.GetString();
            break;
    }
}

bool readKeyFrame(Values& values, const Value& entry, const std::string& place, int duration, int lastFrame,
                  TimelineTrack::Property property, TimelineTrack::KeyFrame& key) {
    // Members can be looked up only on an object, so this test precedes every other read of the
    // entry.
    if (!entry.IsObject()) {
        values.fail(place, "expected a key frame object");
        return false;
    }
    if (!readKeyFrameNumber(values, entry, place, duration, lastFrame, key)) return false;
    // The result is ignored because the member is optional; a failure recorded by the getter still
    // surfaces in the failed() check at the end.
    values.getBool(entry, "tween", place, key.tween);
    auto value = entry.FindMember("value");
    if (value == entry.MemberEnd()) {
        values.fail(place + "/value", "missing");
        return false;
    }
    readKeyValue(values, value->value, place + "/value", property, key);
    return !values.failed();
}

bool readKeyFrames(Values& values, const Value& object, const std::string& place, int duration,
                   TimelineTrack& track) {
    auto frames = object.FindMember("frames");
    // The order of the tests matters: the iterator may be followed only once it is known not to be
    // the end, and Empty applies only to an array.
    if (frames == object.MemberEnd() || !frames->value.IsArray() || frames->value.Empty()) {
        values.fail(place + "/frames", "expected a non-empty array of key frames");
        return false;
    }
    // One below the lowest legal frame, so that a first key at frame 0 passes the increasing-order
    // test.
    int lastFrame = -1;
    for (unsigned i = 0; i < frames->value.Size(); ++i) {
        TimelineTrack::KeyFrame key;
        if (!readKeyFrame(values, frames->value[i], place + "/frames/" + std::to_string(i), duration,
                          lastFrame, track.property, key)) {
            return false;
        }
        lastFrame = key.frame;
        track.frames.push_back(key);
    }
    return true;
}

}  // namespace

// The track is assembled in a local and handed to the timeline last, so a track that fails
// halfway, perhaps with some keys already read, never reaches the timeline.
void Reader::readTrack(Timeline* timeline, const Value& object, const std::string& place, int duration) {
    if (!object.IsObject()) {
        fail(place, "expected a track object");
        return;
    }
    TimelineTrack track;
    if (!readTrackTarget(*this, object, place, track)) return;
    if (!readTrackProperty(*this, object, place, track)) return;
    if (!readKeyFrames(*this, object, place, duration, track)) return;
    timeline->addTrack(track);
}

Timeline* Reader::buildTimeline(const Value& object, const std::string& place) {
    Timeline* timeline = Timeline::create();
    // A null object is not an error: it gives a timeline on which nothing has been set.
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
    // Speed is optional; when it is absent the setter is not called and the timeline keeps the
    // speed it was created with.
    if (getNumber(object, "speed", place, speed)) {
        if (speed <= 0.0f) fail(place + "/speed", "speeds are positive");
        timeline->setTimeSpeed(speed);
    }
    auto animations = object.FindMember("animations");
    if (animations != object.MemberEnd()) {
        if (!animations->value.IsArray()) fail(place + "/animations", "expected an array");
        // failed() is tested before Size(), which keeps the loop from asking a non-array for its
        // size after the failure above.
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
            // With a duration of 60, the ranges 0 to 60 and 10 to 10 pass, while 10 to 70 and 20
            // to 10 fail.
            if (info.startIndex < 0 || info.startIndex > info.endIndex || info.endIndex > duration) {
                fail(rangePlace, "needs 0 <= start <= end <= duration");
                break;
            }
            // Each range is added as soon as it passes, so the timeline itself serves as the set
            // of names seen so far.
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
            // readTrack returns nothing; a failure inside it ends this loop through failed().
            readTrack(timeline, tracks->value[i], place + "/tracks/" + std::to_string(i), duration);
        }
    }
    // A timeline that was only partly filled before a failure is not handed out.
    return failed() ? nullptr : timeline;
}

}  // namespace Engine::LayoutReading
