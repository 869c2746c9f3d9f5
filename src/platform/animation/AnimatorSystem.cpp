/*
 * Keeps a list of enabled animators and steps them in list order with the frame's delta time. Each
 * animator stores its own slot, so adding and removing need no search. Removal leaves a null hole
 * instead of shifting entries, and the holes are closed only after the pass, so the list can
 * change while it is being walked.
 */
#include "platform/animation/AnimatorSystem.h"

#include "platform/animation/Animator.h"
#include "platform/core/SceneObject.h"

namespace engine {

AnimatorSystem::AnimatorSystem(Engine& engine) {
    for (Animator* a : engine.findObjectsOfType<Animator>(true)) {
        a->system_ = this;
        if (a->isActiveAndEnabled()) add(*a);
    }
}

void AnimatorSystem::add(Animator& animator) {
    if (animator.systemSlot_ >= 0) return;
    animator.systemSlot_ = static_cast<int>(animators_.size());
    animators_.push_back(&animator);
}

void AnimatorSystem::remove(Animator& animator) {
    if (animator.systemSlot_ < 0) return;
    animators_[animator.systemSlot_] = nullptr;
    animator.systemSlot_ = -1;
    ++holes_;
}

void AnimatorSystem::animate(Engine& engine) {
    const float dt = engine.time().deltaTime;
    // Animators enabled during this pass start in the next frame.
    const std::size_t count = animators_.size();
    // Goes by index because add() may reallocate the vector in mid-pass, which would invalidate
    // iterators.
    for (std::size_t i = 0; i < count; ++i) {
        Animator* a = animators_[i];
        if (!a) continue;
        try {
            a->evaluate(dt);
        } catch (const std::exception& e) {
            engine.log().error("Animator on " + a->object().path() + ": " + e.what());
        }
    }
    if (holes_) compact();
}

void AnimatorSystem::compact() {
    std::size_t out = 0;
    // Survivors keep their order: [A, null, C] becomes [A, C], and C's slot changes from 2 to 1.
    for (Animator* a : animators_)
        if (a) {
            a->systemSlot_ = static_cast<int>(out);
            animators_[out++] = a;
        }
    animators_.resize(out);
    holes_ = 0;
}

}  // namespace engine
