#pragma once
#include "platform/core/Component.h"

namespace engine {
class StoredSettings;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

// Adds `amount` to the stored "Cash" with 32-bit wrap-around and returns the new total.
int addToStoredCash(engine::StoredSettings& store, int amount);

// The game's wrapper around the stored "Level" and "Cash".
class SaveManager : public engine::Component {
public:
    inline static engine::Ref<SaveManager> Instance;

    void Init();
    int CurrentLevel() const;
    void setCurrentLevel(int level);
    int Cash() const;
    // Adds `amount` (negative spends) to the stored cash and shows the new total on the HUD.
    void setCash(int amount);
    void AdCash(int amount) { setCash(amount); }

    static void describe(engine::TypeBuilder<SaveManager>& t);
};

}  // namespace game
