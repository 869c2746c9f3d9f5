#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class SceneObject;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

// What the autoplay pilot does while the goal on the same object is shown.
enum class PilotAction {
    Reach,       // walk to `target` until within `radius`
    Defeat,      // beat every live enemy under `target` (every enemy in the scene without one)
    Wait,        // stand still: the goal ends by itself
    Extinguish,  // put out every burning fire under `target` with the aimed beam, nearest first
    Follow,      // walk to the nearest HUD marker shown under `target` and work the HUD button that shows there
    Defuse,      // cut the wire the bomb screen's timer names
    Fly,         // take off, fly over `target` and come down on it within `radius`
    Drive,       // drive the car through the route's zones shown under `target`, nearest first
    Ride,        // ride the bike through `target`, getting on first where the HUD button offers it
    Throw,       // throw the ball when its arc ends in the hoop `target`
    Intercept,   // wait at the spot under `target` nearest a getaway car's route and fireball the car's weak point
    Beam,        // put out the burning fire under `target` from the ground, however high, following it as it moves
    Shoot,       // fireball the live enemies under `target` from range, keeping out of their guns' reach
    Fireball,    // beat every live enemy under `target` with aimed fireballs from within `radius`
    Battle,      // beat the live enemies under `target`, nearest first: fists for thugs, fireballs for gunmen
};

// Level data for the autoplay pilot, carried by a goal's object. The game never reads it; the pilot only
// reads it, and plays through the input layer like a player who knows where to go.
class PilotHint : public engine::Component {
public:
    PilotAction action = PilotAction::Reach;
    engine::Ref<engine::SceneObject> target;
    float radius = 2;

    static void describe(engine::TypeBuilder<PilotHint>& t);
};

}  // namespace game
