/*
 * Turns a JSON clip into keyed curves and samples them by time. parse() collects faults in a
 * ClipReader and throws them together, so a returned clip has as many values as keys.
 * sampleRotation() finds the segment around a time and interpolates between its keys; rootDelta()
 * splits a span of normalised time at cycle ends and chains the pieces with RootDelta::then(). The
 * samplers index the curves unchecked and rely on parse() for at least one key and rising times.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/data/Assets.h"

namespace engine {

namespace {

using json = nlohmann::json;

Quat yawRotation(float degrees) { return math::angleAxis(degrees, math::up); }

// The index of the key at or before `t` (0 when `t` is before the first key).
std::size_t keyBefore(const std::vector<float>& times, float t) {
    // upper_bound finds the first key later than t, so the one before it is wanted. With times 0,
    // 0.5, 1 and t = 0.5 it points at index 2 and the result is 1.
    auto it = std::upper_bound(times.begin(), times.end(), t);
    return it == times.begin() ? 0 : static_cast<std::size_t>(it - times.begin()) - 1;
}

// Key i + 1 must exist; the samplers ensure this by returning early for times at or beyond the
// last key.
float segmentFraction(const std::vector<float>& times, std::size_t i, float t) {
    const float span = times[i + 1] - times[i];
    return span > 0 ? std::clamp((t - times[i]) / span, 0.0f, 1.0f) : 0.0f;
}

Vec4 asVec4(const Quat& q) { return {q.x, q.y, q.z, q.w}; }

// Uniform Catmull-Rom through p1..p2 with neighbours p0 and p3, all on p1's side of the quaternion sphere.
Quat catmullRom(Quat p0, const Quat& p1, Quat p2, Quat p3, float t) {
    // q and -q are the same rotation, but blending components of opposite sign would take the long
    // way round. p3 is compared with p2 after its flip, so the signs agree along the chain.
    if (glm::dot(p0, p1) < 0) p0 = -p0;
    if (glm::dot(p2, p1) < 0) p2 = -p2;
    if (glm::dot(p3, p2) < 0) p3 = -p3;
    const Vec4 a = asVec4(p0), b = asVec4(p1), c = asVec4(p2), d = asVec4(p3);
    const float t2 = t * t, t3 = t2 * t;
    // The cubic yields b at t = 0 and c at t = 1, so the curve passes through the keys. Between
    // them it leaves the unit sphere, hence the normalize below.
    const Vec4 v = 0.5f * (2.0f * b + (c - a) * t + (2.0f * a - 5.0f * b + 4.0f * c - d) * t2 +
                           (3.0f * b - a - 3.0f * c + d) * t3);
    return glm::normalize(Quat(v.w, v.x, v.y, v.z));
}

// Notes faults in problems instead of throwing, so that parse() can go on and report several at
// once. A reader that returns false may have left some entries in out.
struct ClipReader {
    const std::string& file;
    std::vector<std::string> problems;

    void problem(const std::string& where, const std::string& what) { problems.push_back(where + ": " + what); }

    bool readVec3(const json& v, Vec3& out) {
        if (!v.is_array() || v.size() != 3) return false;
        for (int i = 0; i < 3; ++i) {
            if (!v[i].is_number()) return false;
            out[i] = v[i].get<float>();
        }
        return true;
    }

    // Reads ascending key times inside [0, length].
    bool readTimes(const json& owner, const std::string& where, float length, std::vector<float>& out) {
        const auto it = owner.find("times");
        if (it == owner.end() || !it->is_array() || it->empty()) {
            problem(where, "needs a non-empty list \"times\"");
            return false;
        }
        for (const json& t : *it) {
            if (!t.is_number()) {
                problem(where, "key times must be numbers");
                return false;
            }
            const float v = t.get<float>();
            // Equal neighbours are refused, so a segment has a span above zero. The slack of 1e-4
            // admits a last key that rounding put slightly past the length.
            if (v < 0 || v > length + 1e-4f || (!out.empty() && v <= out.back())) {
                problem(where, "key times must rise within [0, length]");
                return false;
            }
            out.push_back(v);
        }
        return true;
    }

    // A list of three-number entries, one per key.
    bool readVec3List(const json& owner, const char* key, const std::string& where, std::size_t count,
                      std::vector<Vec3>& out) {
        const auto it = owner.find(key);
        if (it == owner.end() || !it->is_array() || it->size() != count) {
            problem(where, std::string("needs \"") + key + "\" with one [x, y, z] per key time");
            return false;
        }
        for (const json& v : *it) {
            Vec3 value{};
            if (!readVec3(v, value)) {
                problem(where, std::string("\"") + key + "\" entries must be [x, y, z] numbers");
                return false;
            }
            out.push_back(value);
        }
        return true;
    }
};

}  // namespace

// The next displacement is turned by this yaw before it is added, so the order of the two deltas
// matters.
RootDelta RootDelta::then(const RootDelta& next) const {
    return {position + yawRotation(yaw) * next.position, yaw + next.yaw};
}

// The way back is expressed in the heading reached at the end, hence the turn by -yaw;
// then(inverse()) gives zero position and yaw.
RootDelta RootDelta::inverse() const { return {-(yawRotation(-yaw) * position), -yaw}; }

Quat AnimationClip::sampleRotation(HumanBone bone, float seconds) const {
    const RotationCurve& c = curves_[curveOf_[static_cast<int>(bone)]];
    const std::size_t n = c.times.size();
    if (n == 1 || seconds <= c.times.front()) return c.values.front();
    if (seconds >= c.times.back()) return c.values.back();
    const std::size_t i = keyBefore(c.times, seconds);
    const float f = segmentFraction(c.times, i, seconds);
    if (interpolation == Interpolation::Linear) return glm::slerp(c.values[i], c.values[i + 1], f);
    // A looping clip whose keys span the whole cycle takes its end tangents from across the seam.
    const bool wraps = loop && n > 2 && c.times.front() <= 0 && c.times.back() >= length - 1e-4f;
    // When the keys wrap, the last one stands at the same point of the cycle as the first, so the
    // neighbour across the seam is one key further in. With keys at 0, 0.5 and 1 of a 1-second
    // clip, both end segments take values[1] from across the seam. Otherwise the end key doubles
    // as its own neighbour.
    const Quat& before = i > 0 ? c.values[i - 1] : (wraps ? c.values[n - 2] : c.values[i]);
    const Quat& after = i + 2 < n ? c.values[i + 2] : (wraps ? c.values[1] : c.values[i + 1]);
    return catmullRom(before, c.values[i], c.values[i + 1], after, f);
}

Vec3 AnimationClip::rootPosition(float seconds) const {
    const auto& t = root_.times;
    if (t.size() == 1 || seconds <= t.front()) return root_.positions.front();
    if (seconds >= t.back()) return root_.positions.back();
    const std::size_t i = keyBefore(t, seconds);
    return glm::mix(root_.positions[i], root_.positions[i + 1], segmentFraction(t, i, seconds));
}

float AnimationClip::rootYaw(float seconds) const {
    const auto& t = root_.times;
    if (root_.yaws.empty()) return 0;
    if (t.size() == 1 || seconds <= t.front()) return root_.yaws.front();
    if (seconds >= t.back()) return root_.yaws.back();
    const std::size_t i = keyBefore(t, seconds);
    // Yaw is blended as a plain number: keys 350 and 370 turn 20 degrees, keys 350 and 10 turn
    // back 340.
    return math::lerp(root_.yaws[i], root_.yaws[i + 1], segmentFraction(t, i, seconds));
}

// Turning the displacement back by the yaw at the start frees it from the clip's own space, so
// segments of different cycles can be chained with then().
RootDelta AnimationClip::rootSegment(float fromSeconds, float toSeconds) const {
    const float startYaw = rootYaw(fromSeconds);
    const Vec3 moved = rootPosition(toSeconds) - rootPosition(fromSeconds);
    return {yawRotation(-startYaw) * moved, rootYaw(toSeconds) - startYaw};
}

RootDelta AnimationClip::rootDelta(double from, double to, bool looping) const {
    if (!hasRootMotion() || from == to) return {};
    // Backward play is the forward motion undone; the code below can count on from being less than
    // to.
    if (to < from) return rootDelta(to, from, looping).inverse();
    if (!looping) {
        const auto clamp = [](double v) { return static_cast<float>(std::clamp(v, 0.0, 1.0)); };
        return rootSegment(clamp(from) * length, clamp(to) * length);
    }
    // From 0.75 to 2.25 gives cycles 0 and 2: the last quarter of one cycle, one whole cycle for c
    // = 1, then the first quarter of the next. The root so carries on across the seam instead of
    // jumping back to the start of its path.
    const double fromCycle = std::floor(from), toCycle = std::floor(to);
    const float fromSeconds = static_cast<float>(from - fromCycle) * length;
    const float toSeconds = static_cast<float>(to - toCycle) * length;
    if (fromCycle == toCycle) return rootSegment(fromSeconds, toSeconds);
    RootDelta d = rootSegment(fromSeconds, length);
    const RootDelta cycle = rootSegment(0, length);
    for (double c = fromCycle + 1; c < toCycle; ++c) d = d.then(cycle);
    return d.then(rootSegment(0, toSeconds));
}

std::shared_ptr<AnimationClip> AnimationClip::parse(const json& doc, std::string name, const std::string& file) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    ClipReader r{file, {}};
    if (!doc.is_object()) throw std::runtime_error(file + ": a clip must be a JSON object");

    const auto length = doc.find("length");
    // Read before the curves, whose key times are checked against it. On a fault the default of 1
    // stays in place for those checks.
    if (length == doc.end() || !length->is_number() || length->get<float>() <= 0)
        r.problem("length", "must be a number of seconds above 0");
    else
        clip->length = length->get<float>();
    if (auto loop = doc.find("loop"); loop != doc.end()) {
        if (loop->is_boolean())
            clip->loop = loop->get<bool>();
        else
            r.problem("loop", "must be true or false");
    }
    const std::string interpolation = doc.value("interpolation", std::string("linear"));
    if (interpolation == "smooth")
        clip->interpolation = Interpolation::Smooth;
    else if (interpolation != "linear")
        r.problem("interpolation", "must be \"linear\" or \"smooth\", got \"" + interpolation + "\"");

    const auto bones = doc.find("bones");
    if (bones != doc.end() && !bones->is_object()) r.problem("bones", "must be an object of bone curves");
    if (bones != doc.end() && bones->is_object()) {
        for (auto& [boneName, curve] : bones->items()) {
            const std::string where = "bone '" + boneName + "'";
            const auto bone = humanBoneFromName(boneName);
            if (!bone) {
                r.problem(where, "is not a human bone");
                continue;
            }
            RotationCurve c;
            std::vector<Vec3> euler;
            if (!curve.is_object() || !r.readTimes(curve, where, clip->length, c.times) ||
                !r.readVec3List(curve, "rotations", where, c.times.size(), euler))
                continue;
            for (const Vec3& e : euler) c.values.push_back(math::euler(e));
            // Bones that are not listed keep -1 here, which animates() reads as not animated.
            clip->curveOf_[static_cast<int>(*bone)] = static_cast<int>(clip->curves_.size());
            clip->curves_.push_back(std::move(c));
        }
    }

    if (auto root = doc.find("root"); root != doc.end()) {
        RootCurve& c = clip->root_;
        if (!root->is_object() || !r.readTimes(*root, "root", clip->length, c.times) ||
            !r.readVec3List(*root, "positions", "root", c.times.size(), c.positions)) {
            c = {};
        } else if (auto yaw = root->find("yaw"); yaw != root->end()) {
            const bool valid = yaw->is_array() && yaw->size() == c.times.size() &&
                               std::all_of(yaw->begin(), yaw->end(), [](const json& y) { return y.is_number(); });
            if (!valid)
                r.problem("root", "\"yaw\" needs one angle in degrees per key time");
            else
                for (const json& y : *yaw) c.yaws.push_back(y.get<float>());
        }
    }

    if (!r.problems.empty()) {
        std::string message = file + ":";
        for (auto& p : r.problems) message += "\n  " + p;
        throw std::runtime_error(message);
    }
    return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::load(const std::string& name, Assets& assets) {
    const std::string relative = "animation/clips/" + name + ".json";
    return parse(assets.readJson(relative), name, (assets.root() / relative).string());
}

}  // namespace engine
