/*
 * Moves an object along a path by advancing a distance each frame and setting the transform from
 * it. An update first counts down a timed pause, then fires the markers passed and places the
 * object; reaching the end wraps or stops, and invokes onEnd last.
 */
#include "platform/splines/SplineFollower.h"

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/splines/SplinePath.h"

namespace engine {

void SplineFollower::start() {
    if (path) place();
}

void SplineFollower::update() {
    if (!moving && pauseLeft_ > 0) {
        pauseLeft_ -= time().deltaTime;
        // The follower sets off again in this same update, moving by the whole deltaTime.
        if (pauseLeft_ <= 0) Resume();
    }
    if (!moving || !path) return;
    const float total = path->length();
    if (total <= 0) return;
    const float from = distance;
    float to = distance + speed * time().deltaTime;
    if (to >= total) {
        fireMarkersBetween(from, total);
        if (path->closed || loop) {
            // With a total of 10, going from 9.5 to 10.4 fires the markers up to 10, wraps to 0.4,
            // then fires those from 0 to 0.4.
            to -= total;
            fireMarkersBetween(0, to);
        } else {
            to = total;
            moving = false;
        }
        distance = to;
        place();
        // Invoked after distance, moving and the transform are settled, so a handler that calls
        // SetPath or Pause is not overwritten.
        onEnd.invoke();
        return;
    }
    fireMarkersBetween(from, to);
    distance = to;
    place();
}

// Markers in (from, to], plus the start point when the follower sets off from it.
void SplineFollower::fireMarkersBetween(float from, float to) {
    for (SplineMarker& marker : markers) {
        const float at = path->distanceOfPoint(marker.point);
        if ((at > from || (from == 0 && at == 0)) && at <= to) marker.onReached.invoke();
    }
}

void SplineFollower::place() {
    transform().setPosition(path->positionAt(distance));
    if (faceAlong) transform().setRotation(math::lookRotation(path->tangentAt(distance)));
}

void SplineFollower::Pause(float seconds) {
    moving = false;
    // Zero or a negative time is stored as 0, which the countdown in update skips, so the pause
    // lasts until Resume.
    pauseLeft_ = seconds > 0 ? seconds : 0;
}

void SplineFollower::Resume() {
    moving = true;
    pauseLeft_ = 0;
}

void SplineFollower::SetPath(SplinePath* newPath) {
    path = newPath;
    distance = 0;
    if (path) place();
}

void SplineMarker::describe(TypeBuilder<SplineMarker>& t) {
    t.field("name", &SplineMarker::name).field("point", &SplineMarker::point).field("onReached", &SplineMarker::onReached);
}

void SplineFollower::describe(TypeBuilder<SplineFollower>& t) {
    t.field("path", &SplineFollower::path).field("speed", &SplineFollower::speed)
        .field("distance", &SplineFollower::distance).field("faceAlong", &SplineFollower::faceAlong)
        .field("loop", &SplineFollower::loop).field("moving", &SplineFollower::moving)
        .field("onEnd", &SplineFollower::onEnd).field("markers", &SplineFollower::markers);
    t.op("Pause", &SplineFollower::Pause).op("Resume", &SplineFollower::Resume)
        .op("SetPath", &SplineFollower::SetPath);
}

}  // namespace engine
