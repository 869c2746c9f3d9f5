#pragma once
#include <vector>

#include "customization/Vehicles.h"
#include "platform/core/SceneObject.h"

namespace engine {
class CarController;
class Transform;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

enum class CarType { Lamborgini = 0, normal = 1 };

// Keeps one configured car of the scene active and remembers the car the player picked to drive.
class CarManager : public Vehicles {
public:
    int SelectCar = 0;
    std::vector<engine::Ref<engine::SceneObject>> carParent;
    engine::Ref<engine::CarController> selectedCar;
    int SelectedCarIndex = 0;
    bool useAll = false;

    void onEnable() override;
    // Enables the car controller of the listed car `pickThis` belongs to, disables the others, and makes it
    // the selected car. A transform that is not one of the listed cars changes nothing.
    void selectedcar(engine::Transform* pickThis);

    static void describe(engine::TypeBuilder<CarManager>& t);
};

}  // namespace game
