#pragma once
// A bare Bullet world copied from the one under our PhysicsWorld, so a benchmark can time Bullet alone on the
// very bodies the components built: the same shapes (shared, not rebuilt), poses, velocities, masses and
// inertia, frozen axes, damping, sleep thresholds and states, collision flags, gravity and solver settings.
// It pairs exactly what ours pairs: each object keeps its collision group, mask and user pointer, and the world
// asks our pair filter (layers, triggers, a dynamic body on one side), which a bare program with layers and
// triggers would need as well. What it leaves out is the rest of what the components add: the per-contact
// materials, the sync, the write-back and the hooks.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace bench {

struct BareWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<btRigidBody*> dynamicBodies;

    // `ours` must outlive this world: the shapes are its own.
    explicit BareWorld(const btDiscreteDynamicsWorld& ours) {
        world.setGravity(ours.getGravity());
        world.getSolverInfo() = ours.getSolverInfo();
        world.setForceUpdateAllAabbs(ours.getForceUpdateAllAabbs());
        auto& oursPairs = const_cast<btOverlappingPairCache&>(*ours.getBroadphase()->getOverlappingPairCache());
        world.getPairCache()->setOverlapFilterCallback(oursPairs.getOverlapFilterCallback());
        const btCollisionObjectArray& all = ours.getCollisionObjectArray();
        for (int i = 0; i < all.size(); ++i) add(*all[i]);
    }
    ~BareWorld() {
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }
    BareWorld(const BareWorld&) = delete;
    BareWorld& operator=(const BareWorld&) = delete;

    void wake() {
        for (btRigidBody* b : dynamicBodies) b->activate();
    }
    void step(float dt) { world.stepSimulation(dt, 0); }
    // Both worlds' Bullet pairs and manifolds as counters, so a run shows the two did the same work.
    void countWork(benchmark::State& state, const btDiscreteDynamicsWorld& ours) const {
        state.counters["pairs"] = ours.getBroadphase()->getOverlappingPairCache()->getNumOverlappingPairs();
        state.counters["bare_pairs"] = world.getBroadphase()->getOverlappingPairCache()->getNumOverlappingPairs();
        state.counters["manifolds"] = ours.getDispatcher()->getNumManifolds();
        state.counters["bare_manifolds"] = world.getDispatcher()->getNumManifolds();
    }

private:
    void add(const btCollisionObject& from) {
        auto* shape = const_cast<btCollisionShape*>(from.getCollisionShape());
        std::unique_ptr<btCollisionObject> copy;
        if (const btRigidBody* b = btRigidBody::upcast(&from)) {
            const btScalar mass = b->getInvMass() > 0 ? 1 / b->getInvMass() : 0;
            auto body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, shape, b->getLocalInertia()));
            body->setLinearFactor(b->getLinearFactor());
            body->setAngularFactor(b->getAngularFactor());
            body->setDamping(b->getLinearDamping(), b->getAngularDamping());
            body->setSleepingThresholds(b->getLinearSleepingThreshold(), b->getAngularSleepingThreshold());
            body->setFlags(b->getFlags());
            body->setGravity(b->getGravity());
            body->setLinearVelocity(b->getLinearVelocity());
            body->setAngularVelocity(b->getAngularVelocity());
            if (mass > 0) dynamicBodies.push_back(body.get());
            copy = std::move(body);
        } else {
            copy = std::make_unique<btCollisionObject>();
            copy->setCollisionShape(shape);
        }
        copy->setCollisionFlags(from.getCollisionFlags());
        copy->setFriction(from.getFriction());
        copy->setRestitution(from.getRestitution());
        copy->setWorldTransform(from.getWorldTransform());
        copy->setInterpolationWorldTransform(from.getInterpolationWorldTransform());
        copy->forceActivationState(from.getActivationState());
        copy->setUserPointer(from.getUserPointer());
        const int group = from.getBroadphaseHandle()->m_collisionFilterGroup;
        const int mask = from.getBroadphaseHandle()->m_collisionFilterMask;
        if (btRigidBody* body = btRigidBody::upcast(copy.get()))
            world.addRigidBody(body, group, mask);
        else
            world.addCollisionObject(copy.get(), group, mask);
        objects.push_back(std::move(copy));
    }
};

}  // namespace bench
