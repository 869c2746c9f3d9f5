/*
 * Runs a particle emitter: update calls simulate, which moves the live particles and then emits
 * those the rate has earned. play resets the emission clock and the fraction owed, while stop only
 * ends emission, so live particles keep moving. Both the rate and emit go through emitOne, which
 * draws on one random sequence that awake seeds before it may call play.
 */
#include "platform/graphics/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/data/TypeRegistry.h"
#include "platform/graphics/GraphicsWorld.h"

namespace engine {

namespace {
constexpr float standardGravity = 9.81f;
}

void ParticleSystem::play() {
    if (playing_) return;
    playing_ = true;
    elapsed_ = 0;
    pending_ = 0;
}

void ParticleSystem::stop() { playing_ = false; }

void ParticleSystem::clear() { particles_.clear(); }

void ParticleSystem::emit(int count) {
    for (int i = 0; i < count && particleCount() < maxParticles; ++i) emitOne();
}

float ParticleSystem::nextRandom() {
    // xorshift32: small, fast and the same on every machine.
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    // The top 24 bits fit a float exactly, so the result lies in [0, 1) and cannot round up to 1.
    return static_cast<float>(random_ >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::emitOne() {
    // The two draws sit in separate statements so that their order, and with it the repeatable
    // sequence, is fixed.
    const float tilt = glm::radians(std::clamp(coneAngle, 0.0f, 180.0f)) * nextRandom();
    const float turn = 2 * 3.14159265f * nextRandom();
    const Vec3 local{std::sin(tilt) * std::cos(turn), std::sin(tilt) * std::sin(turn), std::cos(tilt)};
    const Transform& t = transform();
    particles_.push_back({t.position(), t.rotation() * local * startSpeed, 0, startLifetime, startSize, startColor});
}

void ParticleSystem::simulate(float dt) {
    const Vec3 gravity{0, -standardGravity * gravityModifier * dt, 0};
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap, which reorders the list but shifts nothing else; i
            // stays put because the particle moved in has not been stepped yet.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity += gravity;
        p.position += p.velocity * dt;
        ++i;
    }
    if (!playing_) return;
    elapsed_ += dt;
    pending_ += std::max(emissionRate, 0.0f) * dt;
    const int due = static_cast<int>(pending_ + 1e-4f);  // a sum of frame times may fall a hair short
    // At 10 per second and a step of 0.25 s, 2.5 are owed: 2 leave now and 0.5 waits, so the next
    // step emits 3.
    pending_ -= static_cast<float>(due);
    emit(due);
    // Tested after emitting, so the step that reaches the duration still emits its share.
    if (!looping && elapsed_ >= duration) playing_ = false;
}

void ParticleSystem::awake() {
    world_ = engine().system<GraphicsWorld>();
    // xorshift must not start at zero.
    random_ = static_cast<std::uint32_t>(seed) * 2654435761u | 1u;
    if (playOnAwake) play();
}

void ParticleSystem::onEnable() {
    if (world_) world_->add(*this);
}

void ParticleSystem::onDisable() {
    if (world_) world_->remove(*this);
}

void ParticleSystem::update() {
    simulate(time().deltaTime);
    // destroying_ limits this to one request, should update run again before the object goes.
    if (destroyWhenDone && !playing_ && particles_.empty() && !destroying_) {
        destroying_ = true;
        engine().destroy(object());
    }
}

void ParticleSystem::describe(TypeBuilder<ParticleSystem>& t) {
    t.field("playOnAwake", &ParticleSystem::playOnAwake).field("looping", &ParticleSystem::looping)
        .field("duration", &ParticleSystem::duration).field("startLifetime", &ParticleSystem::startLifetime)
        .field("startSpeed", &ParticleSystem::startSpeed).field("startSize", &ParticleSystem::startSize)
        .field("startColor", &ParticleSystem::startColor).field("emissionRate", &ParticleSystem::emissionRate)
        .field("maxParticles", &ParticleSystem::maxParticles).field("gravityModifier", &ParticleSystem::gravityModifier)
        .field("coneAngle", &ParticleSystem::coneAngle).field("seed", &ParticleSystem::seed)
        .field("destroyWhenDone", &ParticleSystem::destroyWhenDone);
    t.op("Play", &ParticleSystem::play).op("Stop", &ParticleSystem::stop).op("Clear", &ParticleSystem::clear)
        .op("Emit", &ParticleSystem::emit);
}

}  // namespace engine
