#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class LineRenderer;
struct Material;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

// Slides a line's texture along it: `scrollSpeed` texture lengths per second of game time.
class LRMover : public engine::Component {
public:
    engine::Ref<engine::LineRenderer> lr;

    void awake() override;
    void update() override;

    static void describe(engine::TypeBuilder<LRMover>& t);

private:
    engine::Material* mat = nullptr;
    float scrollSpeed = -1;
};

}  // namespace game
