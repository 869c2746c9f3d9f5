#include "player/FootPrint.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"

namespace game {

void FootPrint::start() {
    mark = static_cast<float>(time().time);
    OrigSize = transform().localScale();
}

void FootPrint::update() {
    const float elapsed = static_cast<float>(time().time) - mark;
    if (elapsed == 0) return;
    // A lifetime of zero or less has no size to shrink through (the scale would be infinite).
    if (Lifetime > 0) transform().setLocalScale(OrigSize * (Lifetime - elapsed) / Lifetime);
    if (elapsed > Lifetime) engine().destroy(object());
}

void FootPrint::describe(engine::TypeBuilder<FootPrint>& t) { t.field("Lifetime", &FootPrint::Lifetime); }

}  // namespace game
