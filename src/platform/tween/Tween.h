#pragma once
// Rotation tweens: turn a transform to a rotation over a time, with an easing curve, loops and a completion
// callback.
//
//   Tween t = rotateTo(transform(), {.eulerAngles = {0, 90, 0}, .duration = 2, .loops = Tween::endless});
//   t.kill();
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/tween/Ease.h"

namespace engine {

class TweenRunner;

struct RotationTween {
    Vec3 eulerAngles{0, 0, 0};  // the rotation to turn to, in degrees
    float duration = 1;         // seconds of scaled time per cycle; zero or less reaches the end at the first step
    bool local = true;          // true: a rotation in the parent's space; false: in world space
    Ease ease = Ease::Linear;
    int loops = 1;              // cycles to run, each from the start rotation; Tween::endless runs until killed
    std::function<void()> onComplete;  // once, after the last cycle; never for killed or endless tweens
};

// A handle on a started tween. An empty handle reads as not running and ignores kill().
class Tween {
public:
    static constexpr int endless = -1;

    Tween() = default;
    // True until the tween completes, is killed, or its object is destroyed.
    bool running() const;
    // Stops the tween where it stands: no jump to its end, no completion callback.
    void kill();

private:
    friend Tween rotateTo(Transform& target, RotationTween settings);
    Tween(TweenRunner& runner, std::uint32_t id);

    Ref<TweenRunner> runner_;
    std::uint32_t id_ = 0;
};

// Starts turning `target` the shortest way from its rotation now (in the chosen space) to
// `settings.eulerAngles`. The tween is stepped once per frame, from the next frame on, while the target's
// object is active, and ends quietly when the object is destroyed.
Tween rotateTo(Transform& target, RotationTween settings);

// Steps the tweens of its object once per frame on scaled time. The first tween of an object adds it; it
// takes part in the frame only while it has tweens.
class TweenRunner : public Component {
public:
    void update() override;

private:
    friend class Tween;
    friend Tween rotateTo(Transform& target, RotationTween settings);

    struct Running {
        std::uint32_t id;  // 0 once finished or killed
        Quat from;
        Quat to;
        float duration;
        float elapsed;  // into the current cycle
        int cyclesLeft;
        bool local;
        Ease ease;
        std::function<void()> onComplete;
    };

    std::uint32_t add(RotationTween settings);
    bool running(std::uint32_t id) const;
    void kill(std::uint32_t id);
    // Moves one tween on by `dt`; true when its last cycle has ended.
    bool advance(Running& tween, float dt);
    // The rotation along the way, slerped the shortest way from the start.
    static Quat eased(const Running& tween);
    void turn(const Running& tween, const Quat& rotation);

    std::vector<Running> tweens_;
    std::uint32_t nextId_ = 1;
};

}  // namespace engine
