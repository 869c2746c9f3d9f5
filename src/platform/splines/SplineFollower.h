#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EventHook.h"
#include "platform/core/Ref.h"

namespace engine {

class SplinePath;
template <class T>
class TypeBuilder;

// A hook fired each time the follower passes control point `point` of its path.
struct SplineMarker {
    std::string name;
    int point = 0;
    EventHook onReached;

    static void describe(TypeBuilder<SplineMarker>& t);
};

// Moves its object along a SplinePath at `speed` metres per second of scaled time, turned to face along the
// path (with `faceAlong`). At the end of an open path it starts again from the beginning (`loop`) or stops
// there; a closed path goes round for ever. `onEnd` fires at each end or lap. It sets the transform, so a
// kinematic body on the object follows.
class SplineFollower : public Component {
public:
    Ref<SplinePath> path;
    float speed = 5;
    float distance = 0;  // metres along the path
    bool faceAlong = true;
    bool loop = true;
    bool moving = true;
    EventHook onEnd;
    std::vector<SplineMarker> markers;

    void start() override;
    void update() override;

    // Stops for `seconds` of scaled time, or until Resume with 0.
    void Pause(float seconds);
    void Resume();
    // Starts over at the beginning of `newPath`.
    void SetPath(SplinePath* newPath);
    bool paused() const { return !moving; }

    static void describe(TypeBuilder<SplineFollower>& t);

private:
    void place();
    void fireMarkersBetween(float from, float to);

    float pauseLeft_ = 0;  // > 0: a timed pause running
};

}  // namespace engine
