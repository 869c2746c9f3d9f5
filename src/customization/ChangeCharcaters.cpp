/*
 * Activates the mesh whose list position equals the stored index and deactivates the others, on
 * enable and whenever changePlayer is called.
 */
#include "customization/ChangeCharcaters.h"

#include "platform/core/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/settings/StoredSettings.h"

namespace game {

void ChangeCharcaters::changePlayer() {
    for (std::size_t i = 0; i < playermeshes.size(); ++i) {
        engine::SceneObject* mesh = playermeshes[i].get();
        if (!mesh) return;
        // With nothing stored the first mesh shows; an index outside the list, such as 5 with
        // three meshes, hides them all.
        mesh->setActive(static_cast<int>(i) == engine().settings().getInt("changePlayer", 0));
    }
}

void ChangeCharcaters::describe(engine::TypeBuilder<ChangeCharcaters>& t) {
    t.field("playermeshes", &ChangeCharcaters::playermeshes).op("changePlayer", &ChangeCharcaters::changePlayer);
}

}  // namespace game
