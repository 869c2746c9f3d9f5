/*
 * Turns a door by handing a rotation tween to the tween system. Both requests share one helper and
 * are gated on `isClosed`, which the tween's completion callback writes.
 */
#include "interaction/Door.h"

#include "platform/data/TypeRegistry.h"
#include "platform/tween/Tween.h"

namespace game {

using namespace engine;

void Door::Open() {
    if (isClosed) turnTo(openedRotation, false);
}

void Door::Close() {
    if (!isClosed) turnTo(closedRotation, true);
}

void Door::turnTo(Vec3 rotation, bool closedWhenDone) {
    RotationTween turn;
    turn.eulerAngles = rotation;
    turn.duration = duration;
    turn.local = isLocal;
    turn.ease = ease;
    // The turn may end after the door is gone, so the callback checks its Ref before it writes the
    // flag.
    turn.onComplete = [self = Ref<Door>(this), closedWhenDone] {
        if (self) self->isClosed = closedWhenDone;
    };
    rotateTo(transform(), std::move(turn));
}

void Door::describe(TypeBuilder<Door>& t) {
    t.field("isLocal", &Door::isLocal).field("closedRotation", &Door::closedRotation)
        .field("openedRotation", &Door::openedRotation).field("duration", &Door::duration).field("ease", &Door::ease)
        .field("isClosed", &Door::isClosed);
    t.op("Open", &Door::Open).op("Close", &Door::Close);
}

}  // namespace game
