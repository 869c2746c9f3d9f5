#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class GraphicsWorld;
template <class T>
class TypeBuilder;

// A scene's light and air: the ambient light, the sky's colours, and linear distance fog from `fogStart` to
// `fogEnd` metres. Without one, a scene uses these defaults.
class RenderSettings : public Component {
public:
    Color ambientColor{0.42f, 0.45f, 0.52f, 1};
    Color skyColor{0.36f, 0.56f, 0.85f, 1};
    Color horizonColor{0.75f, 0.82f, 0.9f, 1};
    bool fog = true;
    Color fogColor{0.75f, 0.82f, 0.9f, 1};
    float fogStart = 80;
    float fogEnd = 900;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    static void describe(TypeBuilder<RenderSettings>& t);

private:
    GraphicsWorld* world_ = nullptr;
};

}  // namespace engine
