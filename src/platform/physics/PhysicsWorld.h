#pragma once
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/Collision.h"
#include "platform/core/Ray.h"

class btCollisionObject;
class btDiscreteDynamicsWorld;
class btRigidBody;

namespace engine {

class CharacterController;
class Collider;
class RaycastVehicle;
class Rigidbody;
struct Pose;

// Whether a query reports trigger colliders; UseGlobal follows PhysicsWorld::queriesHitTriggers.
enum class TriggerInteraction { UseGlobal, Ignore, Collide };

// The physics engine system, on Bullet. Each fixed step it gives Bullet the poses of everything moved by
// hand (static and kinematic colliders follow their transforms, a dynamic body whose transform was set
// is teleported), advances the simulation by exactly one step of dt, writes the poses of dynamic bodies
// back to their transforms, and then calls the contact and trigger hooks of both objects of every
// touching pair: enter on the first step a pair touches, stay on each later step (not while every body
// of the pair sleeps), exit on the first step it no longer does. A collider that leaves the world ends its
// pairs without an exit. Collision hooks need a dynamic body on one side; trigger hooks need a trigger
// on one side and a rigid body or controller on either.
//
// Queries see the world as of the last step, plus controller moves and syncTransforms(). Layer masks
// are bits of the objects' layers; by default queries skip the "Ignore Raycast" layer. Inputs that are
// not finite are logged and refused: they never reach Bullet.
class PhysicsWorld : public EngineSystem {
public:
    static constexpr std::uint32_t allLayers = 0xffffffffu;
    static constexpr int ignoreRaycastLayer = 2;
    static constexpr std::uint32_t defaultQueryLayers = ~(1u << ignoreRaycastLayer);
    static constexpr float infinity = std::numeric_limits<float>::infinity();

    // Serves the current engine, the one it is added to.
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void physicsStep(Engine& engine, float dt) override;

    Vec3 gravity() const { return gravity_; }
    void setGravity(const Vec3& gravity);
    // Whether colliders on layers a and b collide and report contacts (both ways). Every pair does at first.
    void setLayerCollision(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;
    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void setQueriesHitTriggers(bool on) { queriesHitTriggers_ = on; }

    // The closest hit along the ray within maxDistance. Colliders that contain the origin are not hit.
    std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance = infinity,
                                      std::uint32_t layerMask = defaultQueryLayers,
                                      TriggerInteraction triggers = TriggerInteraction::UseGlobal);
    std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction, float maxDistance = infinity,
                                      std::uint32_t layerMask = defaultQueryLayers,
                                      TriggerInteraction triggers = TriggerInteraction::UseGlobal) {
        return raycast(Ray{origin, direction}, maxDistance, layerMask, triggers);
    }
    // Every hit along the ray, nearest first, written into `hits` (cleared first).
    void raycastAll(const Ray& ray, std::vector<RaycastHit>& hits, float maxDistance = infinity,
                    std::uint32_t layerMask = defaultQueryLayers,
                    TriggerInteraction triggers = TriggerInteraction::UseGlobal);
    // The colliders touching the sphere, each once, in the order they joined the world.
    std::vector<Collider*> overlapSphere(const Vec3& center, float radius, std::uint32_t layerMask = defaultQueryLayers,
                                         TriggerInteraction triggers = TriggerInteraction::UseGlobal);
    // The same into a vector of the caller's (cleared first), so a warm vector allocates nothing.
    void overlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out,
                       std::uint32_t layerMask = defaultQueryLayers,
                       TriggerInteraction triggers = TriggerInteraction::UseGlobal);
    bool checkSphere(const Vec3& center, float radius, std::uint32_t layerMask = defaultQueryLayers,
                     TriggerInteraction triggers = TriggerInteraction::UseGlobal);

    // Gives Bullet the poses of everything moved by hand since the last step (the step does this itself).
    void syncTransforms();

    // The Bullet world as the last step left it, read-only: the benchmarks copy it to time bare Bullet on the
    // same bodies.
    const btDiscreteDynamicsWorld& bulletWorld() const;

    struct Bullet;  // the Bullet objects, defined where Bullet is included

private:
    friend class Collider;
    friend class Rigidbody;
    friend class CharacterController;
    friend class RaycastVehicle;

    struct ContactRecord;
    struct TouchingPair;
    // A collider with its own Bullet object as the sync reads it: the sync walks these in a dense array, so an
    // unmoved collider costs its transform's change mark and its object's layer, not a visit to the collider.
    // `mark` and `layer` are the collider's as of a sync that left its pose in Bullet.
    struct OwnObject {
        Collider* collider;
        const Transform* transform;
        const SceneObject* object;
        std::uint64_t mark;
        int layer;
    };

    // A rigid body as the sync reads it: what it visits of the body each step, each reached from this dense
    // array at once rather than through the body and then its object.
    struct BodyEntry {
        Rigidbody* body;
        btRigidBody* bullet;
        const SceneObject* object;
        const Transform* frame;
    };

    // membership, called by the components
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void rebuildCollider(Collider& c);
    void addBody(Rigidbody& rb);
    void removeBody(Rigidbody& rb);
    void rebuildBody(Rigidbody& rb);
    void refreshBody(Rigidbody& rb);
    void applyBodySettings(Rigidbody& rb);
    // A vehicle's wheels join the simulation whenever its body is in the world.
    void addVehicle(RaycastVehicle& v);
    void removeVehicle(RaycastVehicle& v);

    void attach(Collider& c);
    void detach(Collider& c);
    Rigidbody* nearestBody(const Collider& c) const;
    void buildShape(Collider& c, const Vec3& scale);
    void addOwnObject(Collider& c);
    void removeOwnObject(Collider& c);
    // `objectPose` is the collider's transform's pose as it stands now.
    void placeOwnObject(Collider& c, const Pose& objectPose, bool teleport);
    void addToBullet(Rigidbody& rb);
    std::uint32_t layerBits(const Rigidbody& rb) const;
    std::uint32_t collisionMask(std::uint32_t layerBits) const;
    void refreshFilters();
    void wakeBodiesNear(const btCollisionObject& object);

    // Whether the collider is unmoved, on the same layer, since the sync that took its entry.
    static bool unchanged(const OwnObject& o);
    void syncCollider(Collider& c);
    void syncBody(const BodyEntry& b);
    // Whether a solid collider of the body moved within it, was scaled or changed layer since the shape
    // was built. A part that is no longer below the body leaves it here.
    bool partsChanged(Rigidbody& rb, bool bodyMoved);
    void writeBack();
    void collectContacts();
    void dispatchContacts();
    void deliver(const TouchingPair& pair, int phase);
    template <class Call>
    void notify(Collider& self, const char* hook, Call& call);
    void fillCollision(const TouchingPair& pair, bool forA, bool withContacts);
    Vec3 velocityOf(const Collider& c) const;
    void purgePairs(const Collider& c);
    bool removedDuringDispatch(const Collider* c) const;

    bool validQuery(const Vec3& center, float radius, const char* what) const;
    bool prepareRay(const Ray& ray, float maxDistance, Vec3& from, Vec3& to) const;
    bool triggersFor(TriggerInteraction t) const;
    void gatherOverlaps(const Vec3& center, float radius, std::uint32_t layerMask, bool triggers, bool firstOnly,
                        std::vector<Collider*>& out);
    void warn(const std::string& text) const;

    Engine* engine_;
    std::unique_ptr<Bullet> bt_;
    Vec3 gravity_{0, -9.81f, 0};
    bool queriesHitTriggers_ = true;
    std::array<std::uint32_t, 32> layerMasks_;
    std::uint64_t nextOrder_ = 0;
    float dampingStep_ = 0;  // the step the bodies' damping was converted for

    std::vector<BodyEntry> bodies_;
    // What the write-back visits, in the order of bodies_: the dynamic bodies and the kinematic ones with a
    // move, as the last sync found them. A still kinematic body (most of a level's) has nothing to write.
    std::vector<Rigidbody*> stepped_;
    std::vector<OwnObject> ownObjects_;  // colliders with their own Bullet object, in the order they joined
    std::vector<RaycastVehicle*> vehicles_;
    std::vector<ContactRecord> records_;
    std::vector<TouchingPair> touching_;   // pairs of the last step, by collider order
    std::vector<TouchingPair> current_;
    std::vector<const Collider*> removedInDispatch_;
    std::vector<Collider*> scratch_;  // checkSphere's results
    bool dispatching_ = false;
    Collision collision_;  // reused for every collision hook
};

}  // namespace engine
