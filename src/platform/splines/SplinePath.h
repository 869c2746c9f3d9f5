#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

template <class T>
class TypeBuilder;

// A smooth route through control points: a Catmull-Rom curve through `points` (in the object's local space),
// open or closed. Positions and tangents are looked up by arc length, from a table of sampled lengths built
// once when the path wakes; `rebuild` makes a new one after the points change. The object is expected to be
// unscaled, so that local lengths are metres.
class SplinePath : public Component {
public:
    std::vector<Vec3> points;
    bool closed = false;
    int samplesPerSegment = 16;

    void awake() override;
    void rebuild();

    float length() const { return table_.empty() ? 0 : table_.back(); }
    // World position and unit tangent `distance` metres along the path: a closed path wraps round, an open one
    // holds its ends. A path of fewer than two points sits at its object and points along its forward axis.
    Vec3 positionAt(float distance) const;
    Vec3 tangentAt(float distance) const;
    // Arc length from the start to control point `index` (clamped to the points there are).
    float distanceOfPoint(int index) const;
    // Distance taken round a closed path or held to an open one's ends.
    float wrap(float distance) const;

    static void describe(TypeBuilder<SplinePath>& t);

private:
    int segmentCount() const;
    Vec3 controlPoint(int index) const;
    // Local position and derivative at `u` in [0, segmentCount()].
    Vec3 local(float u) const;
    Vec3 localDerivative(float u) const;
    float parameterAt(float distance) const;

    std::vector<float> table_;  // arc length at each sample, samplesPerSegment per segment plus the end
};

}  // namespace engine
