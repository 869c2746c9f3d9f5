/*
 * Turns control points into a curve that is looked up by distance travelled. `rebuild` samples the
 * curve and stores running lengths in `table_`; position and tangent lookups bring the distance
 * into range, turn it into a curve parameter through the table, and evaluate the curve in local
 * space before the transform takes it to world space. The table describes the points, `closed` and
 * `samplesPerSegment` it was built with, so `rebuild` must follow a change to them. An empty table
 * marks a path without segments.
 */
#include "platform/splines/SplinePath.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeRegistry.h"

namespace engine {

namespace {
// Uniform Catmull-Rom between p1 and p2 at t in [0, 1].
Vec3 catmullRom(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

// catmullRom differentiated by t term by term, so t2 becomes 2t and t3 becomes 3t2; a change to
// one must be made in both.
Vec3 catmullRomDerivative(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float t) {
    const float t2 = t * t;
    return 0.5f * ((p2 - p0) + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * (2.0f * t) +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * (3.0f * t2));
}
}  // namespace

void SplinePath::awake() {
    if (points.size() < 2)
        engine().log().warning("SplinePath on '" + object().path() + "': needs at least 2 points, has " +
                               std::to_string(points.size()));
    rebuild();
}

void SplinePath::rebuild() {
    table_.clear();
    const int segments = segmentCount();
    if (segments == 0) return;
    samplesPerSegment = std::max(1, samplesPerSegment);
    const int samples = segments * samplesPerSegment;
    table_.reserve(samples + 1);
    table_.push_back(0);
    Vec3 previous = local(0);
    for (int i = 1; i <= samples; ++i) {
        // Entry i is the length at u = i / samplesPerSegment: with 16 samples, entry 24 belongs to
        // u = 1.5. Chords are summed, so more samples come closer to the true length.
        const Vec3 next = local(static_cast<float>(i) / samplesPerSegment);
        table_.push_back(table_.back() + glm::length(next - previous));
        previous = next;
    }
}

int SplinePath::segmentCount() const {
    const int n = static_cast<int>(points.size());
    if (n < 2) return 0;
    return closed ? n : n - 1;
}

// Indices outside an open path continue its end segments in a straight line, so the curve leaves each end
// along the line to its neighbour; a closed path's indices wrap.
Vec3 SplinePath::controlPoint(int index) const {
    const int n = static_cast<int>(points.size());
    // `%` keeps the sign of its left side, hence the added n: with 4 points, index -1 gives 3 and
    // index 5 gives 1.
    if (closed) return points[((index % n) + n) % n];
    if (index < 0) return 2.0f * points[0] - points[1];
    if (index >= n) return 2.0f * points[n - 1] - points[n - 2];
    return points[index];
}

Vec3 SplinePath::local(float u) const {
    // The very end belongs to the last segment: with 3 segments, u = 3 gives segment 2 and t = 1.
    const int segment = std::min(static_cast<int>(u), segmentCount() - 1);
    const float t = u - static_cast<float>(segment);
    return catmullRom(controlPoint(segment - 1), controlPoint(segment), controlPoint(segment + 1),
                      controlPoint(segment + 2), t);
}

Vec3 SplinePath::localDerivative(float u) const {
    const int segment = std::min(static_cast<int>(u), segmentCount() - 1);
    const float t = u - static_cast<float>(segment);
    return catmullRomDerivative(controlPoint(segment - 1), controlPoint(segment), controlPoint(segment + 1),
                                controlPoint(segment + 2), t);
}

float SplinePath::wrap(float distance) const {
    const float total = length();
    if (total <= 0) return 0;
    if (!closed) return std::clamp(distance, 0.0f, total);
    // fmod keeps the sign too: on a path of length 10, -3 stays -3 and is lifted to 7.
    const float wrapped = std::fmod(distance, total);
    return wrapped < 0 ? wrapped + total : wrapped;
}

// Binary search of the length table, then linear between the two samples around the distance.
float SplinePath::parameterAt(float distance) const {
    const float d = wrap(distance);
    // The first entry is 0 and d is not negative, so the entry found is never the first and i - 1
    // is valid. With 2 samples per segment and a table of 0, 2, 5, a distance of 3.5 gives i = 2,
    // share 0.5 and parameter 0.75.
    const auto upper = std::upper_bound(table_.begin(), table_.end(), d);
    if (upper == table_.end()) return static_cast<float>(segmentCount());
    const std::size_t i = static_cast<std::size_t>(upper - table_.begin());
    const float before = table_[i - 1], after = table_[i];
    const float share = after > before ? (d - before) / (after - before) : 0;
    return (static_cast<float>(i - 1) + share) / samplesPerSegment;
}

Vec3 SplinePath::positionAt(float distance) const {
    if (table_.empty()) return transform().position();
    return transform().transformPoint(local(parameterAt(distance)));
}

Vec3 SplinePath::tangentAt(float distance) const {
    if (table_.empty()) return transform().forward();
    const Vec3 d = transform().transformDirection(localDerivative(parameterAt(distance)));
    // The derivative is per unit of u, not per metre, so it has to be normalised; where it
    // vanishes there is no direction to take.
    const float l = glm::length(d);
    return l > math::epsilon ? d / l : transform().forward();
}

float SplinePath::distanceOfPoint(int index) const {
    if (table_.empty()) return 0;
    // A closed path has one more segment than its last point index, and the end of that segment is
    // the start point again, so it is left out.
    const int last = closed ? static_cast<int>(points.size()) - 1 : segmentCount();
    return table_[static_cast<std::size_t>(std::clamp(index, 0, last) * samplesPerSegment)];
}

void SplinePath::describe(TypeBuilder<SplinePath>& t) {
    t.field("points", &SplinePath::points).field("closed", &SplinePath::closed)
        .field("samplesPerSegment", &SplinePath::samplesPerSegment);
}

}  // namespace engine
