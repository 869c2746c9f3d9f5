#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/tween/Ease.h"

namespace engine {
template <class T> class TypeBuilder;
}

namespace game {

// A door that turns between two rotations (Euler degrees, in the parent's space when `isLocal`, else in
// the world's) over `duration` seconds along `ease`. `isClosed` changes only when a turn completes: an
// `Open` during an opening turn starts another towards the same rotation, a `Close` during it is ignored.
class Door : public engine::Component {
public:
    bool isLocal = true;
    engine::Vec3 closedRotation{0, 0, 0};
    engine::Vec3 openedRotation{0, 0, 0};
    float duration = 1;
    engine::Ease ease = engine::Ease::Linear;  // the tweens' own default
    bool isClosed = true;

    void Open();
    void Close();

    static void describe(engine::TypeBuilder<Door>& t);

private:
    void turnTo(engine::Vec3 rotation, bool closedWhenDone);
};

}  // namespace game
