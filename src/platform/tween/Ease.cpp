/*
 * Maps each Ease value to the matching curve of the tweeny library and runs it from 0 to 1, so the
 * result is a fraction that callers can apply to a range of their own, as the rotation tweens do
 * with slerp. It keeps no state and does not clamp t.
 */
#include "platform/tween/Ease.h"

#include <tweeny/easing.h>

namespace engine {

float evaluateEase(Ease ease, float t) {
    using tweeny::easing;
    // There is no default case, so compilers that check enum switches can warn when a new Ease
    // value has no curve here.
    switch (ease) {
        case Ease::Linear: return easing::linear.run(t, 0.0f, 1.0f);
        // The In, Out and InOut forms differ in where they are slow: at t = 0.5, InQuad gives 0.25
        // and OutQuad 0.75. The bounds are floats because the library computes in their type;
        // integer bounds would lose the fraction.
        case Ease::InQuad: return easing::quadraticIn.run(t, 0.0f, 1.0f);
        case Ease::OutQuad: return easing::quadraticOut.run(t, 0.0f, 1.0f);
        case Ease::InOutQuad: return easing::quadraticInOut.run(t, 0.0f, 1.0f);
        case Ease::InCubic: return easing::cubicIn.run(t, 0.0f, 1.0f);
        case Ease::OutCubic: return easing::cubicOut.run(t, 0.0f, 1.0f);
        case Ease::InOutCubic: return easing::cubicInOut.run(t, 0.0f, 1.0f);
        case Ease::InQuart: return easing::quarticIn.run(t, 0.0f, 1.0f);
        case Ease::OutQuart: return easing::quarticOut.run(t, 0.0f, 1.0f);
        case Ease::InOutQuart: return easing::quarticInOut.run(t, 0.0f, 1.0f);
        case Ease::InQuint: return easing::quinticIn.run(t, 0.0f, 1.0f);
        case Ease::OutQuint: return easing::quinticOut.run(t, 0.0f, 1.0f);
        case Ease::InOutQuint: return easing::quinticInOut.run(t, 0.0f, 1.0f);
        case Ease::InSine: return easing::sinusoidalIn.run(t, 0.0f, 1.0f);
        case Ease::OutSine: return easing::sinusoidalOut.run(t, 0.0f, 1.0f);
        case Ease::InOutSine: return easing::sinusoidalInOut.run(t, 0.0f, 1.0f);
        case Ease::InExpo: return easing::exponentialIn.run(t, 0.0f, 1.0f);
        case Ease::OutExpo: return easing::exponentialOut.run(t, 0.0f, 1.0f);
        case Ease::InOutExpo: return easing::exponentialInOut.run(t, 0.0f, 1.0f);
        case Ease::InCirc: return easing::circularIn.run(t, 0.0f, 1.0f);
        case Ease::OutCirc: return easing::circularOut.run(t, 0.0f, 1.0f);
        case Ease::InOutCirc: return easing::circularInOut.run(t, 0.0f, 1.0f);
        case Ease::InElastic: return easing::elasticIn.run(t, 0.0f, 1.0f);
        case Ease::OutElastic: return easing::elasticOut.run(t, 0.0f, 1.0f);
        case Ease::InOutElastic: return easing::elasticInOut.run(t, 0.0f, 1.0f);
        case Ease::InBack: return easing::backIn.run(t, 0.0f, 1.0f);
        case Ease::OutBack: return easing::backOut.run(t, 0.0f, 1.0f);
        case Ease::InOutBack: return easing::backInOut.run(t, 0.0f, 1.0f);
        case Ease::InBounce: return easing::bounceIn.run(t, 0.0f, 1.0f);
        case Ease::OutBounce: return easing::bounceOut.run(t, 0.0f, 1.0f);
        case Ease::InOutBounce: return easing::bounceInOut.run(t, 0.0f, 1.0f);
    }
    // Reached only by a value outside the enum, which then moves linearly.
    return t;
}

}  // namespace engine
