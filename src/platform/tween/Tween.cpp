/*
 * Runs rotation tweens as entries in a list kept by a TweenRunner on the turned object. rotateTo
 * finds or adds that runner and returns a handle holding the runner and an id; update then
 * advances the entries. An id of 0 marks an entry as dead until update removes it.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace engine {

Tween::Tween(TweenRunner& runner, std::uint32_t id) : runner_(&runner), id_(id) {}

bool Tween::running() const { return runner_ && runner_->running(id_); }

void Tween::kill() {
    if (runner_) runner_->kill(id_);
}

Tween rotateTo(Transform& target, RotationTween settings) {
    SceneObject& object = target.object();
    TweenRunner* runner = object.getComponent<TweenRunner>();
    if (!runner) runner = &object.addComponent<TweenRunner>();
    // An existing runner may have disabled itself when its list ran empty.
    runner->setEnabled(true);
    return Tween(*runner, runner->add(std::move(settings)));
}

std::uint32_t TweenRunner::add(RotationTween s) {
    const Transform& t = transform();
    const std::uint32_t id = nextId_++;
    // The start rotation is read now, and tweens already running on the object are kept; the one
    // added last writes last.
    tweens_.push_back({id, s.local ? t.localRotation() : t.rotation(), math::euler(s.eulerAngles), s.duration, 0.0f,
                       s.loops, s.local, s.ease, std::move(s.onComplete)});
    return id;
}

bool TweenRunner::running(std::uint32_t id) const {
    return id != 0 && std::any_of(tweens_.begin(), tweens_.end(), [id](const Running& t) { return t.id == id; });
}

void TweenRunner::kill(std::uint32_t id) {
    // Only marks the entry: erasing here would shift the list under update when a callback calls
    // kill.
    for (Running& t : tweens_)
        if (t.id == id) t.id = 0;
}

void TweenRunner::update() {
    const float dt = time().deltaTime;
    const std::size_t count = tweens_.size();  // tweens started by a callback take their first step next frame
    for (std::size_t i = 0; i < count; ++i) {
        // Indexed afresh each time, because a callback may add tweens and so reallocate the list.
        if (tweens_[i].id == 0 || !advance(tweens_[i], dt)) continue;
        tweens_[i].id = 0;
        // Moved out first, so the function being run does not live in a list that may reallocate.
        const std::function<void()> done = std::move(tweens_[i].onComplete);
        if (done) done();  // may start or kill tweens of this runner
    }
    std::erase_if(tweens_, [](const Running& t) { return t.id == 0; });
    if (tweens_.empty()) setEnabled(false);
}

bool TweenRunner::advance(Running& t, float dt) {
    t.elapsed += dt;
    if (t.duration > 0 && t.elapsed < t.duration) {
        turn(t, eased(t));
        return false;
    }
    // At least one cycle ended in this step.
    const float cyclesEnded = t.duration > 0 ? std::floor(t.elapsed / t.duration) : 1.0f;
    if (t.cyclesLeft != Tween::endless && cyclesEnded >= static_cast<float>(t.cyclesLeft)) {
        turn(t, t.to);  // exactly the end rotation: some curves stop just short of 1
        return true;
    }
    if (t.duration <= 0) {
        turn(t, t.to);  // an endless tween of no length holds its end rotation
        return false;
    }
    // A long step can end several cycles: with duration 2, 3 cycles left and elapsed 4.5, two are
    // taken off and 0.5 carries into the last one.
    if (t.cyclesLeft != Tween::endless) t.cyclesLeft -= static_cast<int>(cyclesEnded);
    t.elapsed = std::fmod(t.elapsed, t.duration);
    turn(t, eased(t));
    return false;
}

Quat TweenRunner::eased(const Running& t) {
    return glm::slerp(t.from, t.to, evaluateEase(t.ease, t.elapsed / t.duration));
}

void TweenRunner::turn(const Running& t, const Quat& rotation) {
    if (t.local)
        transform().setLocalRotation(rotation);
    else
        transform().setRotation(rotation);
}

}  // namespace engine
