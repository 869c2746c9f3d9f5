/*
 * Tests which characters and cars are shown, which car is picked for driving, and the spinning of
 * wheels. The objects are built in code: addDormant puts a component on an inactive object, the
 * test fills in its fields, and activating the object runs the enable step that reads them. That
 * order matters, since a list filled after activation would be missed by that step. Garage wraps
 * the sequence for the car tests, and activeStates turns a list of objects into flags that can be
 * compared in one go.
 */
#include <gtest/gtest.h>

#include "customization/CSCharacters.h"
#include "customization/CarManager.h"
#include "customization/ChangeCharcaters.h"
#include "customization/WheelRotator.h"
#include "platform/camera/CameraRig.h"
#include "platform/vehicles/CarController.h"
#include "support/GameEngine.h"

using namespace test;
using game::CarManager;

namespace {

// An inactive holder object, so a component's fields can be set before it is first enabled.
template <class T>
T& addDormant(Engine& e, const char* name) {
    // The object is switched off before the component is added. The other way round the component
    // would be enabled at once, with its fields still empty.
    SceneObject& o = e.instantiateEmpty(name);
    o.setActive(false);
    return o.addComponent<T>();
}

std::vector<bool> activeStates(const std::vector<Ref<SceneObject>>& objects) {
    std::vector<bool> out;
    // Reads each object's own flag. Comparing the resulting vectors also checks their length, so a
    // missing object fails as well.
    for (const auto& o : objects) out.push_back(o->activeSelf());
    return out;
}

TEST(ChangeCharcaters, ShowsExactlyTheStoredModel) {
    struct Case {
        std::optional<int> stored;
        std::vector<bool> shown;
    };
    const Case cases[] = {
        {std::nullopt, {true, false, false}},  // never chosen: the first model
        {2, {false, false, true}},
        {3, {false, false, false}},  // out of the list: none
        {-1, {false, false, false}},
    };
    for (const Case& c : cases) {
        // A new engine for each case keeps a stored choice from leaking into the next one, and the
        // first case needs the key to be absent, which is not the same as a stored 0.
        GameEngine e;
        if (c.stored) e.prefs().setInt("changePlayer", *c.stored);
        auto& change = addDormant<game::ChangeCharcaters>(e, "Selector");
        for (const char* n : {"M0", "M1", "M2"}) change.playermeshes.emplace_back(&e.instantiateEmpty(n));
        change.object().setActive(true);  // applies the choice when enabled
        EXPECT_EQ(activeStates(change.playermeshes), c.shown);
    }
}

TEST(ChangeCharcaters, ReadsTheChoiceAfreshEachTime) {
    GameEngine e;
    auto& change = addDormant<game::ChangeCharcaters>(e, "Selector");
    for (const char* n : {"M0", "M1"}) change.playermeshes.emplace_back(&e.instantiateEmpty(n));
    change.object().setActive(true);
    e.prefs().setInt("changePlayer", 1);
    // Activation has already shown M0 for the missing key. The direct call must read the
    // preference again instead of reusing that result.
    change.changePlayer();
    EXPECT_EQ(activeStates(change.playermeshes), (std::vector<bool>{false, true}));
}

TEST(CSCharacters, HidesTheCharactersBelowTheirParentsWhenEnabled) {
    GameEngine e;
    SceneObject& stage = e.instantiateEmpty("Stage");
    // The raised parent tells local from world placement: local -100 under a parent at 50 is -50
    // in the world. Code that set the world height to -100 would leave a local height of -150.
    stage.transform().setPosition({0, 50, 0});
    auto& cs = addDormant<game::CSCharacters>(e, "Hider");
    for (const char* n : {"A", "B"}) {
        Transform& t = e.instantiateEmpty(n, &stage.transform()).transform();
        t.setLocalPosition({3, 0, 1});
        t.setLocalEulerAngles({0, 45, 0});
        cs.characters.emplace_back(&t.object());
    }
    cs.object().setActive(true);
    for (const auto& c : cs.characters) {
        expectNear(c->transform().localPosition(), {0, -100, 0});
        expectNear(c->transform().position(), {0, -50, 0});
        EXPECT_EQ(c->transform().localRotation(), Quat(1, 0, 0, 0));
    }
    // Disabling gives nothing back.
    cs.characters[0]->transform().setLocalPosition({1, 1, 1});
    cs.setEnabled(false);
    expectNear(cs.characters[0]->transform().localPosition(), {1, 1, 1});
}

struct Garage {
    GameEngine e;
    // Stays inactive until the constructor has filled in the list and the options.
    CarManager& manager = addDormant<CarManager>(e, "CarManager");
    std::vector<CarController*> controllers;

    explicit Garage(int select, bool useAll = false) {
        for (const char* n : {"Car0", "Car1", "Car2"}) {
            SceneObject& car = e.instantiateEmpty(n);
            // Kept in the same order as carParent, so one index names both a car and its
            // controller.
            controllers.push_back(&car.addComponent<CarController>());
            manager.carParent.emplace_back(&car);
        }
        manager.SelectCar = select;
        manager.useAll = useAll;
        // Has to come last, because activation applies SelectCar, useAll and the car list.
        manager.object().setActive(true);
    }
    std::vector<bool> enabledControllers() const {
        std::vector<bool> out;
        for (auto* c : controllers) out.push_back(c->enabled());
        return out;
    }
};

TEST(CarManager, KeepsTheConfiguredCarActiveUnlessUsingAll) {
    Garage g(1);
    EXPECT_EQ(g.manager.SelectedCarIndex, 1);
    EXPECT_EQ(activeStates(g.manager.carParent), (std::vector<bool>{false, true, false}));

    // With useAll the configured car 1 is ignored: the index stays 0 and no car is hidden.
    Garage all(1, true);
    EXPECT_EQ(all.manager.SelectedCarIndex, 0);
    EXPECT_EQ(activeStates(all.manager.carParent), (std::vector<bool>{true, true, true}));
}

TEST(CarManager, PickingACarEnablesOnlyItsControllerAndSelectsIt) {
    Garage g(0, true);
    g.manager.selectedcar(&g.manager.carParent[2]->transform());
    EXPECT_EQ(g.enabledControllers(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(g.manager.selectedCar.get(), g.controllers[2]);
    // One line each for a list of three cars, so they are logged once per pick and not once per
    // car compared.
    EXPECT_EQ(g.e.log().count("----in list---------------"), 1u);
    EXPECT_EQ(g.e.log().count("----in list match index---------------"), 1u);
    // Picking it again keeps it.
    g.manager.selectedcar(&g.manager.carParent[2]->transform());
    EXPECT_EQ(g.enabledControllers(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(g.manager.selectedCar.get(), g.controllers[2]);
    g.manager.selectedcar(&g.manager.carParent[0]->transform());
    EXPECT_EQ(g.enabledControllers(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(g.manager.selectedCar.get(), g.controllers[0]);
}

TEST(CarManager, PickingSomethingElseChangesNothing) {
    Garage g(0, true);
    g.manager.selectedcar(&g.manager.carParent[1]->transform());
    // Drops the lines of the valid pick, so the empty log at the end speaks only for the rejected
    // ones.
    g.e.log().clear();
    // A part of a car is not the car: only the transform that is itself in the list counts, and a
    // child of Car0 must not select Car0.
    SceneObject& wheel = g.e.instantiateEmpty("Wheel", &g.manager.carParent[0]->transform());
    // The null pointer needs the cast so that the three entries of the list share one type.
    for (Transform* t : {&wheel.transform(), &g.e.instantiateEmpty("Lamp").transform(), static_cast<Transform*>(nullptr)}) {
        g.manager.selectedcar(t);
        EXPECT_EQ(g.enabledControllers(), (std::vector<bool>{false, true, false}));
        EXPECT_EQ(g.manager.selectedCar.get(), g.controllers[1]);
    }
    EXPECT_TRUE(g.e.log().lines().empty());
}

TEST(WheelRotator, TurnsWheelsBackwardsEveryFrameUntilToggled) {
    GameEngine e;
    auto& rotator = e.instantiateEmpty("Car").addComponent<game::WheelRotator>();
    Transform& wheel = e.instantiateEmpty("Wheel").transform();
    wheel.setEulerAngles({0, 90, 0});  // its own x axis is the world's -Z
    rotator.tyres.emplace_back(&wheel);
    e.frames(1);
    // Multiplying on the right turns the wheel about its own x axis. On the left it would turn
    // about the world's, which the 90 degree yaw makes a different axis.
    EXPECT_LT(angleBetween(wheel.rotation(), math::euler(0, 90, 0) * math::angleAxis(-95, math::right)), 1e-3f);
    e.frames(1);
    const Quat afterTwo = math::euler(0, 90, 0) * math::angleAxis(-190, math::right);
    EXPECT_LT(angleBetween(wheel.rotation(), afterTwo), 1e-3f);
    rotator.ToggleRotation();
    // Three frames while switched off add nothing, and the next toggle goes on from the angle
    // reached: -190 - 95 = -285 degrees.
    e.frames(3);
    EXPECT_LT(angleBetween(wheel.rotation(), afterTwo), 1e-3f);
    rotator.ToggleRotation();
    e.frames(1);
    EXPECT_LT(angleBetween(wheel.rotation(), afterTwo * math::angleAxis(-95, math::right)), 1e-3f);
}

}  // namespace
