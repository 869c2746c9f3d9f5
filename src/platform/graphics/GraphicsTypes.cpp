/*
 * Makes the graphics components, their structs and the mesh loader known in a single call. A mesh
 * asked for by name is read from a JSON document under "meshes/", turned into a Mesh by
 * meshFromJson and returned as a shared pointer.
 */
#include "platform/graphics/GraphicsTypes.h"

#include <stdexcept>

#include "platform/data/TypeRegistry.h"
#include "platform/graphics/GroundShadow.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/graphics/PostProcessVolume.h"
#include "platform/graphics/RenderSettings.h"

namespace engine {

void registerGraphicsTypes() {
    TypeRegistry& r = TypeRegistry::global();
    r.addEnum<PrimitiveType>("PrimitiveType", {{"None", 0}, {"Box", 1}, {"Sphere", 2}, {"Capsule", 3},
                                               {"Cylinder", 4}, {"Plane", 5}});
    r.add<Material>("Material");
    r.add<MotionBlur>("MotionBlur");
    r.add<MeshFilter>("MeshFilter");
    r.add<MeshRenderer>("MeshRenderer");
    r.add<Light>("Light");
    r.add<GroundShadow>("GroundShadow");
    r.add<RenderSettings>("RenderSettings");
    r.add<ParticleSystem>("ParticleSystem");
    r.add<LineRenderer>("LineRenderer");
    r.add<PostProcessVolume>("PostProcessVolume");
    Assets::addLoader<Mesh>([](const std::string& name, Assets& a) {
        const nlohmann::json document = a.readJson("meshes/" + name + ".json");
        // Errors from meshFromJson say what is wrong but not in which mesh, so the name goes in
        // front: "mesh 'rock': 'positions' is missing". The read above stands outside the try, so
        // its errors pass unchanged.
        try {
            return std::make_shared<Mesh>(meshFromJson(document));
        } catch (const std::exception& e) {
            throw std::runtime_error("mesh '" + name + "': " + e.what());
        }
    });
}

}  // namespace engine
