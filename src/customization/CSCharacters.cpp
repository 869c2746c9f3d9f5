/*
 * Moves the listed characters to a fixed local position and clears their local rotation on enable,
 * overwriting the pose they had.
 */
#include "customization/CSCharacters.h"

#include "platform/data/TypeRegistry.h"

namespace game {

void CSCharacters::onEnable() {
    for (const auto& character : characters) {
        // An empty entry ends the loop, so characters listed after it keep their pose.
        if (!character) return;
        engine::Transform& t = character->transform();
        t.setLocalPosition({0, -100, 0});
        t.setLocalRotation({1, 0, 0, 0});
    }
}

void CSCharacters::describe(engine::TypeBuilder<CSCharacters>& t) { t.field("characters", &CSCharacters::characters); }

}  // namespace game
