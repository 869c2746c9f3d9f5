/*
 * Feeds the frame count, the random source and the objects of the active and persistent scenes
 * into one StateHasher, whose result depends on the order in which they arrive.
 */
#include "platform/data/StateHash.h"

#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeRegistry.h"

namespace engine {

namespace {

void hashObject(StateHasher& h, const SceneObject& o, const TypeRegistry& registry) {
    h.bytes(o.name().data(), o.name().size());
    h.add(o.activeSelf());
    const Transform& t = o.transform();
    h.add(t.localPosition());
    h.add(t.localRotation());
    h.add(t.localScale());
    for (const auto& c : o.components()) {
        h.add(c->enabled());
        // Climbs from the component's own type through its bases, since a TypeInfo holds just the
        // fields its own describe() added. A component of an unregistered type adds its enabled
        // flag and nothing more.
        for (const TypeInfo* type = registry.find(typeid(*c)); type; type = type->base) {
            // Asked again at every step, because a field's hash function needs a pointer to the
            // type that declares it.
            const void* self = type->self ? type->self(*c) : nullptr;
            if (!self) continue;
            for (const FieldInfo& f : type->fields)
                if (f.hash) f.hash(self, h);
        }
    }
}

}  // namespace

std::uint64_t stateHash(Engine& engine) {
    StateHasher h;
    h.add(engine.time().frameCount);
    h.add(engine.random().peek());
    const TypeRegistry& registry = TypeRegistry::global();
    for (Scene* scene : {&engine.activeScene(), &engine.persistentScene()})
        scene->forEachObject([&](const SceneObject& o) { hashObject(h, o, registry); });
    return h.value();
}

std::string stateHashText(Engine& engine) {
    // Sixteen digits and the closing zero.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(stateHash(engine)));
    return text;
}

}  // namespace engine
