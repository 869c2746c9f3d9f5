#include "customization/ChangeCharcaters.h"

#include "platform/core/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/settings/StoredSettings.h"

namespace game {

namespace {

int storedCharacter(engine::Engine& engine) {
    const engine::StoredSettings* settings = engine.settings();
    return settings ? settings->getInt("changePlayer", 0) : 0;
}

}  // namespace

void ChangeCharcaters::changePlayer() {
    for (std::size_t i = 0; i < playermeshes.size(); ++i) {
        engine::SceneObject* mesh = playermeshes[i].get();
        if (!mesh) return;
        mesh->setActive(static_cast<int>(i) == storedCharacter(engine()));
    }
}

void ChangeCharcaters::describe(engine::TypeBuilder<ChangeCharcaters>& t) {
    t.field("playermeshes", &ChangeCharcaters::playermeshes).op("changePlayer", &ChangeCharcaters::changePlayer);
}

}  // namespace game
