#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class NavMeshAgent;
class Transform;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

// Sends a walking citizen's navigation agent round its `waypoints` in order, over and over, with a rest of
// `pause` seconds at each one: the street life that walks about the city. The agent does the walking, a
// `SimpleAgent` on the same object the animation.
class WalkRoute : public engine::Component {
public:
    std::vector<engine::Ref<engine::Transform>> waypoints;
    float pause = 2;

    void start() override;
    void update() override;

    static void describe(engine::TypeBuilder<WalkRoute>& t);

private:
    void headFor(int index);

    engine::NavMeshAgent* agent_ = nullptr;
    int next_ = 0;
    static constexpr float departure = 0.5f;    // seconds of a walk before an arrival counts
    static constexpr float closeEnough = 0.25f;  // metres from a waypoint that count as there
    float restLeft_ = 0;
    float walked_ = 0;
    bool walking_ = false;
};

}  // namespace game
