#pragma once
#include <cstdint>

#include "platform/physics/Collider.h"

namespace engine {

// An upright capsule moved only by `move`: it slides along walls, climbs slopes up to `slopeLimit` and
// steps up ledges up to `stepOffset`, and is never pushed by the simulation. Rigid bodies collide with it
// and triggers report it like any other collider. `height` includes both caps.
class CharacterController : public Collider {
public:
    enum Flags : std::uint32_t { None = 0, Sides = 1u << 0, Above = 1u << 1, Below = 1u << 2 };

    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }
    void setHeight(float height);
    float slopeLimit() const { return slopeLimit_; }  // degrees
    void setSlopeLimit(float degrees) { slopeLimit_ = degrees; }
    float stepOffset() const { return stepOffset_; }
    void setStepOffset(float offset) { stepOffset_ = offset; }
    float skinWidth() const { return skinWidth_; }
    void setSkinWidth(float width) { skinWidth_ = width; }

    // Moves by `displacement` (world units, this frame) and returns where the capsule was touched.
    // A displacement that is not finite is refused and logged; nothing moves.
    std::uint32_t move(const Vec3& displacement);
    // Whether the last move touched something below the capsule.
    bool isGrounded() const { return (flags_ & Below) != 0; }
    std::uint32_t collisionFlags() const { return flags_; }
    // The displacement of the last move divided by that frame's time.
    Vec3 velocity() const { return velocity_; }

    void onDisable() override;

    static void describe(TypeBuilder<CharacterController>& t);

protected:
    std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) override;
    bool movesItself() const override { return true; }

private:
    float radius_ = 0.5f;
    float height_ = 2;
    float slopeLimit_ = 45;
    float stepOffset_ = 0.3f;
    float skinWidth_ = 0.08f;
    std::uint32_t flags_ = None;
    Vec3 velocity_{0, 0, 0};
};

}  // namespace engine
