/*
 * start() makes the pools and lays the first tiles; update() lays at most one more per frame, then
 * moves the object. Both go through layTile(), which advances the strip's end only when it has
 * templates and a pool.
 */
#include "utilities/Move.h"

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeRegistry.h"
#include "utilities/PoolManager.h"

namespace game {

using namespace engine;

void Move::start() {
    if (PoolManager* pool = PoolManager::Instance.get())
        for (const auto& tile : Tiles) pool->CreatePool(tile, 2);
    for (int i = 0; i < starTiles; ++i) layTile();
}

void Move::update() {
    // With the object at z = 10 and the strip ending at 100, 100 < 110 lays a tile and the end
    // becomes 150.
    if (zPos < transform().position().z + 100) layTile();
    transform().setPosition(transform().position() + forward * speed * engine().time().deltaTime);
}

int Move::drawTile() {
    const int count = static_cast<int>(Tiles.size());
    const Template* last = prevRand >= 0 ? Tiles[static_cast<std::size_t>(prevRand)].get() : nullptr;
    bool anotherExists = false;
    // Compares templates, not indices: a list that repeats one template would otherwise redraw
    // forever.
    for (const auto& tile : Tiles) anotherExists |= tile.get() != last;
    int drawn = engine().random().range(0, count);
    while (anotherExists && Tiles[static_cast<std::size_t>(drawn)].get() == last) drawn = engine().random().range(0, count);
    return drawn;
}

void Move::layTile() {
    PoolManager* pool = PoolManager::Instance.get();
    if (Tiles.empty() || !pool) {
        if (!reportedNoTiles)
            engine().log().warning(object().path() + ": Move lays no tiles: " +
                                   (Tiles.empty() ? "it has no tile templates" : "the scene has no PoolManager"));
        // The same lack is met again on later frames, so the warning is logged once.
        reportedNoTiles = true;
        return;
    }
    num = drawTile();
    pool->Reuse(Tiles[static_cast<std::size_t>(num)].get(), {0, 0, zPos}, Quat(1, 0, 0, 0));
    prevRand = num;
    zPos += 50;
}

void Move::describe(TypeBuilder<Move>& t) { t.field("speed", &Move::speed).field("Tiles", &Move::Tiles); }

}  // namespace game
