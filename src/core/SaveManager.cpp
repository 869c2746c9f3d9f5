/*
 * Keeps the level index and the cash in the engine's stored settings, with no copy in the
 * component, so a read always reflects the store. A cash change goes through addToStoredCash, and
 * the total it returns is passed to the HUD when there is one.
 */
#include "core/SaveManager.h"

#include <cstdint>

#include "core/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/settings/StoredSettings.h"
#include "ui/UIManager.h"

namespace game {

using namespace engine;

int addToStoredCash(StoredSettings& store, int amount) {
    // Cash is plain 32-bit arithmetic: it wraps as two's complement does, without undefined behaviour.
    const auto sum = static_cast<std::uint32_t>(store.getInt("Cash", 0)) + static_cast<std::uint32_t>(amount);
    // At the upper limit, 2147483647 plus 1 is stored as -2147483648.
    store.setInt("Cash", static_cast<int>(sum));
    return store.getInt("Cash", 0);
}

void SaveManager::Init() {
    if (!Instance) Instance = this;
}

int SaveManager::CurrentLevel() const { return engine().settings().getInt("Level", 0); }
void SaveManager::setCurrentLevel(int level) { engine().settings().setInt("Level", level); }
int SaveManager::Cash() const { return engine().settings().getInt("Cash", 0); }

// No balance is checked here: with 20 stored, an amount of -30 leaves -10, so a spender has to
// compare first.
void SaveManager::setCash(int amount) {
    const int total = addToStoredCash(engine().settings(), amount);
    if (GameManager* hub = GameManager::instance.get(); hub && hub->uIManager) hub->uIManager->CashUpdate(total);
}

void SaveManager::describe(TypeBuilder<SaveManager>& t) {
    t.op("Init", &SaveManager::Init).op("AdCash", &SaveManager::AdCash);
}

}  // namespace game
