#include "platform/vehicles/MotorbikeController.h"

#include <algorithm>
#include <cmath>

#include "platform/data/TypeRegistry.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

namespace {
constexpr float gravity = 9.81f;
}

MotorbikeController::MotorbikeController() {
    maxSpeed = 180;
    maxSteerAngle = 35;
    motorTorque = 600;
    brakeTorque = 1200;
    wheelRadius = 0.32f;
    suspensionStiffness = 40;  // two wheels carry what four carry on a car
    suspensionDamping = 6;
}

std::vector<VehicleWheel> MotorbikeController::wheels() const {
    return {{wheelAt(wheelPositions[0]), true, false}, {wheelAt(wheelPositions[1]), false, true}};
}

void MotorbikeController::awake() {
    WheeledVehicle::awake();
    if (Rigidbody* rb = body()) rb->setFreezeRotation({true, false, true});
}

float MotorbikeController::leanAngle() const {
    const Rigidbody* rb = body();
    if (!rb) return 0;
    // Leaning by atan(v·ω/g) balances the sideways pull of the turn against gravity.
    const float forwardSpeed = glm::dot(rb->velocity(), rb->rotation() * math::forward);
    const float lean = glm::degrees(std::atan(forwardSpeed * rb->angularVelocity().y / gravity));
    return std::clamp(lean, -maxLeanAngle, maxLeanAngle);
}

void MotorbikeController::update() {
    // Rolling about +Z by a positive angle tips the top to the left.
    if (Transform* model = leanModel.get()) model->setLocalRotation(math::euler(0, 0, -leanAngle()));
}

void MotorbikeController::describe(TypeBuilder<MotorbikeController>& t) {
    t.base<WheeledVehicle>().field("wheelPositions", &MotorbikeController::wheelPositions)
        .field("leanModel", &MotorbikeController::leanModel).field("maxLeanAngle", &MotorbikeController::maxLeanAngle);
}

}  // namespace engine
