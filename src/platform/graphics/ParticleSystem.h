#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class GraphicsWorld;
template <class T>
class TypeBuilder;

struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age;
    float lifetime;
    float size;
    Color color;
};

// A particle emitter simulated in world space, one step per frame on scaled time. Particles leave the
// object's position in directions spread within `coneAngle` degrees of its forward; the spread comes from the
// system's own seeded random sequence, so a run repeats exactly.
class ParticleSystem : public Component {
public:
    bool playOnAwake = true;
    bool looping = true;
    float duration = 5;  // seconds of emission per play when not looping
    float startLifetime = 1;
    float startSpeed = 5;
    float startSize = 0.2f;
    Color startColor;
    float emissionRate = 10;  // particles per second while playing
    int maxParticles = 1000;
    float gravityModifier = 0;  // times standard gravity, downwards
    float coneAngle = 25;
    int seed = 1;
    // For one-shot effects: the object is destroyed once a play has ended and its last particle has gone.
    bool destroyWhenDone = false;

    // Starts emitting (from the beginning of `duration`); does nothing while already playing.
    void play();
    // Stops emitting; the particles alive live out their lifetimes.
    void stop();
    void clear();
    // Emits `count` particles at once, playing or not, up to `maxParticles` alive.
    void emit(int count);
    bool isPlaying() const { return playing_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    std::span<const Particle> particles() const { return particles_; }
    // Ages and moves the particles by `dt` seconds, removes the expired ones, then emits.
    void simulate(float dt);

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    static void describe(TypeBuilder<ParticleSystem>& t);

private:
    float nextRandom();
    void emitOne();

    GraphicsWorld* world_ = nullptr;
    std::vector<Particle> particles_;
    std::uint32_t random_ = 0x9E3779B9u;
    float elapsed_ = 0;
    float pending_ = 0;  // fraction of a particle owed by the emission rate
    bool playing_ = false;
    bool destroying_ = false;
};

}  // namespace engine
