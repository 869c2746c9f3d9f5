#pragma once
#include "platform/core/Component.h"

namespace game {

// Before its first frame, merges the meshes of its object and its active descendants into one mesh on its
// own MeshFilter and switches the parts off, so a prop built of many pieces draws as one. Each part keeps
// its colour: its material's colour goes into its vertices, and the object's own material turns white.
class SampleMeshCombine : public engine::Component {
public:
    void start() override;
};

}  // namespace game
