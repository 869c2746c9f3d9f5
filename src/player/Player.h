#pragma once
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EventHook.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/data/Assets.h"

namespace engine {
class Animator;
class Camera;
class Collider;
class FreeLookCamera;
class Image;
class LineRenderer;
class PhysicsWorld;
class SceneObject;
class TouchInput;
class Transform;
struct CameraNoise;
struct RaycastHit;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

class AimBehaviour;

// The hero as a combatant: health and death, the reaction to damage (stagger, a blood overlay and a camera
// shake that fade out together), the beam held on key G, the fireball cycle, carrying one citizen, and the
// damage values the other attacks read. Enemies hurt the hero only through TakeDamage.
//
// `isShooting` is the busy flag of beam and fireball together: every beam frame sets it, and a fireball cycle
// holds it from its press until `shootSpeed` has passed; a frame with the beam key up leaves it to the cycle.
// The beam's `beamDamage` is its damage in each 1/60 s of contact, dealt by the frame's time at any frame rate.
class Player : public engine::Component {
public:
    engine::Animator* animator = nullptr;
    int animator_shoot = 0;
    float shootSpeed = 1;
    bool isShooting = false;
    engine::AssetRef<engine::Template> fireballPrefab;
    float shootingCorrection = 0.25f;
    engine::Ref<engine::Transform> shootingPoint;
    float hp = 100;
    float maxHealth = 100;
    engine::EventHook OnDeath;
    AimBehaviour* aimingMode = nullptr;
    engine::Ref<engine::Camera> cam;
    engine::Ref<engine::Transform> citizenContainer;
    engine::Ref<engine::Transform> citizen;
    int damage = 5;
    int beamDamage = 1;
    engine::Ref<engine::LineRenderer> beam;
    engine::Ref<engine::SceneObject> beamStart;
    engine::Ref<engine::SceneObject> beamEnd;
    engine::Ref<engine::Image> bloodGraphics;
    engine::Color bloodAlpha{1, 1, 1, 0};
    engine::Ref<engine::FreeLookCamera> lookCam;
    // The noise of the top, middle and bottom rigs of `lookCam`; valid while `lookCam` lives.
    engine::CameraNoise* topNoise = nullptr;
    engine::CameraNoise* midNoise = nullptr;
    engine::CameraNoise* lowerNoise = nullptr;
    // How far the beam reaches when it strikes nothing.
    float beamLength = 40;

    void TakeDamage(int dmg);
    void Die();
    void ShootBeam();
    void Shoot();
    void ShootProjectile();
    engine::Routine CRShoot();
    void GrabCitizen(engine::Transform* c);
    void DropCitizen();
    void SetMaxHp(float health);
    void SetMeleeDamage(int dmg);
    void SetBeamDamage(int dmg);

    bool isDead() const { return hp <= 0; }

    // The hero: the game manager's player, else (no manager, or none yet) the first active Player in the
    // scenes. The manager spares the enemies of a wave a search through the whole city each as it comes in.
    static Player* hero(engine::Engine& engine);

    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void lateUpdate() override;

    static void describe(engine::TypeBuilder<Player>& t);

private:
    void setHealthBarFill(float value) const;
    bool aiming() const;
    // The hit of the ray through the centre of the main camera's view.
    std::optional<engine::RaycastHit> castFromScreenCentre() const;
    void beamTo(const engine::Vec3& point);
    void burn(engine::SceneObject& struck);
    void stopBeam();
    void showBeam(bool on);
    void setCarriedCollision(bool on);

    engine::TouchInput* input_ = nullptr;
    engine::PhysicsWorld* physics_ = nullptr;
    bool fireballCycle_ = false;  // a fireball cycle is running
    float beamDamageOwed_ = 0;    // the part of a damage point the beam has dealt so far
    std::vector<engine::Ref<engine::Collider>> carriedColliders_;  // switched off while their citizen is carried
};

}  // namespace game
