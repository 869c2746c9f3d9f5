#pragma once
#include <cstddef>
#include <vector>

#include "platform/core/Engine.h"

namespace engine {

class Animator;

// Steps every enabled Animator on an active object once per frame, in the engine's animation phase (after
// `update` and the routines, before `lateUpdate`), with the frame's scaled delta time.
class AnimatorSystem : public EngineSystem {
public:
    AnimatorSystem() = default;
    // Also takes the animators that were enabled before the system was added.
    explicit AnimatorSystem(Engine& engine);

    void animate(Engine& engine) override;
    std::size_t animatorCount() const { return animators_.size() - holes_; }

private:
    friend class Animator;
    void add(Animator& animator);
    void remove(Animator& animator);
    void compact();

    std::vector<Animator*> animators_;
    std::size_t holes_ = 0;
};

}  // namespace engine
