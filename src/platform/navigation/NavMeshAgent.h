#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeRegistry.h"

namespace engine {

class NavMesh;

// A walker of the navigation mesh's crowd. While its object is active and it is enabled it stands on the
// mesh, finds its way to a destination around walls and other agents, and moves its object there
// (`updatePosition`) turning it along its velocity at `angularSpeed` degrees per second (`updateRotation`).
// It brakes to a halt within `stoppingDistance` of the destination, slowing down over its last two radii
// before it; without `autoBraking` it arrives at full speed and swings about the destination until it settles.
// Speeds in metres per second, acceleration in metres per second squared.
class NavMeshAgent : public Component {
public:
    float speed = 3.5f;
    float angularSpeed = 120.0f;
    float acceleration = 8.0f;
    float stoppingDistance = 0.0f;
    float radius = 0.5f;
    float height = 2.0f;
    bool autoBraking = true;
    bool updatePosition = true;
    bool updateRotation = true;

    // Asks for a path to the point of the mesh nearest `point`; false when no mesh lies near it or the agent
    // is not on the mesh (the current path then stays).
    bool setDestination(const Vec3& point);
    // The bindable form: walk to where `target` stands now (nothing without one).
    void SetDestination(Transform* target) {
        if (target) setDestination(target->position());
    }
    // A stopped agent keeps its path but brakes to a halt; un-stopped it walks on.
    bool isStopped() const { return stopped_; }
    void setStopped(bool stopped) { stopped_ = stopped; }
    // Along the path to its end; 0 without a path, infinity while the path is being computed.
    float remainingDistance() const;
    Vec3 desiredVelocity() const;
    Vec3 velocity() const;
    // The simulated position; with `updatePosition` off it is moved apart from the object, and setting it
    // slides the agent over the mesh towards the given point (to follow an object moved by other means).
    Vec3 nextPosition() const { return position_; }
    void setNextPosition(const Vec3& position);
    bool hasPath() const;
    bool pathPending() const;
    bool isOnNavMesh() const { return crowdIndex_ >= 0; }
    // Puts the agent (and its object when `updatePosition`) at the mesh point nearest `point`, dropping its
    // path; false when no mesh lies near it.
    bool warp(const Vec3& point);
    void resetPath();

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    static void describe(TypeBuilder<NavMeshAgent>& t) {
        t.field("speed", &NavMeshAgent::speed).field("angularSpeed", &NavMeshAgent::angularSpeed)
            .field("acceleration", &NavMeshAgent::acceleration).field("stoppingDistance", &NavMeshAgent::stoppingDistance)
            .field("radius", &NavMeshAgent::radius).field("height", &NavMeshAgent::height)
            .field("autoBraking", &NavMeshAgent::autoBraking).field("updatePosition", &NavMeshAgent::updatePosition)
            .field("updateRotation", &NavMeshAgent::updateRotation);
        t.op("SetDestination", &NavMeshAgent::SetDestination);
    }

private:
    friend class NavMesh;

    NavMesh* navMesh_ = nullptr;
    int slot_ = -1;        // place in the navigation mesh's list of agents
    int crowdIndex_ = -1;  // index in the crowd, -1 when off the mesh
    bool stopped_ = false;
    bool hasDestination_ = false;
    Vec3 destination_{0, 0, 0};
    Vec3 position_{0, 0, 0};  // the simulated position
};

}  // namespace engine
