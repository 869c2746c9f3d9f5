#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class RectTransform;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

class KeyHint;

// Stacks the key hints among its children from the bottom up, in sibling order, `spacing` apart, starting
// where the first hint stands: a hidden hint gives up its place, so the shown ones pack without gaps whatever
// mode hides which buttons (aiming hides four of them).
class KeyHintColumn : public engine::Component {
public:
    float spacing = 58;  // canvas units from one hint's bottom edge to the next one's

    void awake() override;
    void lateUpdate() override;
    static void describe(engine::TypeBuilder<KeyHintColumn>& t);

private:
    struct Slot {
        engine::Ref<KeyHint> hint;
        engine::Ref<engine::RectTransform> rect;
    };
    std::vector<Slot> slots_;
    float bottom_ = 0;
};

}  // namespace game
