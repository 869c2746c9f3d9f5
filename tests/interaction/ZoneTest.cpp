// Zones and collision hooks: which bodies they answer, and the chime a zone plays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interaction/CollisionEvents.h"
#include "interaction/TriggerEvents.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/AudioScene.h"

using namespace test;
using game::CollisionEvents;
using game::TriggerEvents;

namespace {

// A physics world on top of the audio scene, with a log of hook calls in the order they arrive.
struct ZoneWorld : AudioScene {
    PhysicsWorld& world = addSystem<PhysicsWorld>();
    std::vector<std::string> calls;

    ZoneWorld() { load(); }
    // Each frame lasts one fixed time step, so n frames stand for n physics steps and the expected
    // calls can be counted.
    void steps(int n) { runFrames(n, time().fixedDeltaTime); }
    // A kinematic ball tagged `tag`, moved only by the test.
    SceneObject& visitor(const std::string& tag, Vec3 at) {
        SceneObject& o = instantiateEmpty(tag + " visitor");
        // Kept inactive while it is put together, so that it enters play with its tag, place,
        // collider and body all set.
        o.setActive(false);
        o.setTag(tag);
        o.transform().setPosition(at);
        o.addComponent<SphereCollider>().setRadius(0.5f);
        o.addComponent<Rigidbody>().setIsKinematic(true);
        o.setActive(true);
        return o;
    }
    void moveTo(SceneObject& o, Vec3 at) {
        o.transform().setPosition(at);
        // Hands the new position to the physics world at once, so the next step tests for overlap
        // there and not at the old place.
        world.syncTransforms();
    }
};

TEST(TriggerEvents, AnswersOnlyTheTagsInItsListAndChimesOnEntering) {
    struct Case {
        std::vector<std::string> tags;
        std::string visitor;
        bool answers;
    };
    // A tag has to match exactly, including case: "player" does not let "Player" in. An empty list
    // answers nobody, rather than everybody.
    const Case cases[] = {{{"Player", "Enemy"}, "Player", true},
                          {{"Player", "Enemy"}, "Enemy", true},
                          {{"Player", "Enemy"}, "Bike", false},
                          {{"player"}, "Player", false},
                          {{}, "Player", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.visitor);
        ZoneWorld w;
        SceneObject& zoneObject = w.instantiateEmpty("Zone");
        zoneObject.setActive(false);
        zoneObject.addComponent<BoxCollider>().setIsTrigger(true);
        auto& zone = zoneObject.addComponent<TriggerEvents>();
        zone.Tag = c.tags;
        zone.TriggerEnter.addListener([&] { w.calls.push_back("enter"); });
        zone.TriggerStay.addListener([&] { w.calls.push_back("stay"); });
        zone.TriggerExit.addListener([&] { w.calls.push_back("exit"); });
        // Switched on only after the tags and listeners are in place, so no contact can come
        // before them.
        zoneObject.setActive(true);
        // Five units away is well outside the zone, so the first two steps must log nothing.
        SceneObject& body = w.visitor(c.visitor, {0, 0, 5});
        w.steps(2);
        w.moveTo(body, {0, 0, 0});
        // Of the three steps inside, the first gives "enter" and the other two "stay". The two
        // steps outside then give a single "exit".
        w.steps(3);
        w.moveTo(body, {0, 0, 5});
        w.steps(2);
        const std::vector<std::string> expected = {"enter", "stay", "stay", "exit"};
        EXPECT_EQ(w.calls, c.answers ? expected : std::vector<std::string>{});
        // The chime follows the tag check too: a body that is not answered makes no sound.
        EXPECT_EQ(w.sound->find("trigger_chime") != nullptr, c.answers);
    }
}

TEST(CollisionEvents, AnswersTheTagOfTheBodyItMeets) {
    for (const char* tag : {"Enemy", "Bike"}) {
        SCOPED_TRACE(tag);
        ZoneWorld w;
        SceneObject& wallObject = w.instantiateEmpty("Wall");
        wallObject.setActive(false);
        // The wall's near face is at z = -0.5, so a ball of radius 0.5 touches it with its centre
        // at -1. From -3 at 10 units a second that takes about 0.2 s.
        wallObject.addComponent<BoxCollider>().setSize({4, 4, 1});
        auto& wall = wallObject.addComponent<CollisionEvents>();
        wall.Tag = {"Enemy"};
        int hits = 0;
        wall.CollisionEnter.addListener([&] { ++hits; });
        wallObject.setActive(true);
        // The tag is on the body's object; its collider sits on an untagged child.
        SceneObject& crate = w.instantiateEmpty("Crate");
        crate.setActive(false);
        crate.setTag(tag);
        crate.transform().setPosition({0, 0, -3});
        auto& body = crate.addComponent<Rigidbody>();
        // Without gravity the crate flies straight along z into the wall.
        body.setUseGravity(false);
        w.instantiateEmpty("Shell", &crate.transform()).addComponent<SphereCollider>().setRadius(0.5f);
        crate.setActive(true);
        body.setVelocity({0, 0, 10});
        w.steps(30);
        // The hit counts by the tag of the object that has the body, although the collider that
        // touched belongs to the untagged child.
        EXPECT_EQ(hits, std::string(tag) == "Enemy" ? 1 : 0);
    }
}

}  // namespace
