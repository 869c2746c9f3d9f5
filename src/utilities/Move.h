#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/data/Assets.h"

namespace engine {
template <class T> class TypeBuilder;
}

namespace game {

// Moves its object along `forward` at `speed` and keeps an endless strip of tiles laid ahead of it: tiles
// 50 units long along z from z = 0, drawn at random from `Tiles` (never the same template twice running
// when there are two or more), always reaching at least 100 units past the object. The copies come from
// the scene's PoolManager, two per template.
class Move : public engine::Component {
public:
    float speed = 0;
    std::vector<engine::AssetRef<engine::Template>> Tiles;

    float laidUpTo() const { return zPos; }

    void start() override;
    void update() override;

    static void describe(engine::TypeBuilder<Move>& t);

private:
    void layTile();
    // The index of the next template; never one equal to the last laid while another template exists.
    int drawTile();

    engine::Vec3 forward{0, 0, 1};
    float zPos = 0;
    int starTiles = 2;
    int prevRand = -1;
    int num = 0;
    bool reportedNoTiles = false;
};

}  // namespace game
