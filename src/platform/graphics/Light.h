#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class GraphicsWorld;
template <class T>
class TypeBuilder;

// The sun: a directional light shining along its object's forward (+Z).
class Light : public Component {
public:
    Color color{1, 0.96f, 0.88f, 1};
    float intensity = 1;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    static void describe(TypeBuilder<Light>& t);

private:
    GraphicsWorld* world_ = nullptr;
};

}  // namespace engine
