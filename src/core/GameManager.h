#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/data/Assets.h"

namespace engine {
class Animator;
struct Avatar;
class CarController;
class MotorbikeController;
class AudioListener;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

class UIManager;
class CameraManager;
class LevelManager;
class SaveManager;
class HudManager;
class CarManager;
class CoversationManager;
class TimelineManager;
class CustomizableCharacter;

// The hub of the gameplay scene: the references to the other managers and the hero, the start-up chain,
// the stored skin put on its characters, vehicle switching, the game clock, audio listeners and the ad requests.
class GameManager : public engine::Component {
public:
    // The start-up chain: an ordered list of (target, operation) entries.
    class initialize {
    public:
        struct Entry {
            engine::Ref<engine::Component> target;
            std::string operation;
            std::function<void()> call;
        };
        void add(engine::Component& target, std::string operation, std::function<void()> call);
        // Takes out the last entry with this target and operation; nothing when there is none.
        void remove(const engine::Component* target, const std::string& operation);
        void invoke() const;
        const std::vector<Entry>& entries() const { return entries_; }

    private:
        std::vector<Entry> entries_;
    };

    inline static engine::Ref<GameManager> instance;
    std::vector<engine::Ref<engine::SceneObject>> characterMeshses;
    std::vector<engine::AssetRef<engine::Avatar>> characterAvatar;
    engine::Ref<engine::SceneObject> player;
    engine::Ref<engine::Animator> characterAnimator;
    engine::Ref<engine::CarController> CurrentCar;
    engine::Ref<engine::MotorbikeController> bikeControl;
    engine::Ref<UIManager> uIManager;
    engine::Ref<CameraManager> cameraManager;
    engine::Ref<CoversationManager> conversationManager;
    engine::Ref<LevelManager> levelManager;
    engine::Ref<SaveManager> saveManager;
    engine::Ref<TimelineManager> timelineManager;
    engine::Ref<HudManager> hudManager;
    engine::Ref<CarManager> carManager;
    std::vector<engine::Ref<CustomizableCharacter>> characters;
    std::vector<engine::Ref<engine::AudioListener>> audioListeners;
    inline static initialize init;
    engine::Ref<engine::SceneObject> environment;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void start() override;

    void ChangeCharacter(int meshNumber);
    void DriveCar(bool DriveIt);
    void DriveBike(bool DriveIt);
    void UnparentPlayer();
    void IsGamePaused(bool state);
    void AudioListnerState(int index);
    void FailObjective();
    void showAds();
    void showRewardAds();
    void TwoXRewardAds();
    void SkipReward();

    static void describe(engine::TypeBuilder<GameManager>& t);
};

}  // namespace game
