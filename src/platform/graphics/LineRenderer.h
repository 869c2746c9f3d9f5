#pragma once
#include <span>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/graphics/Material.h"

namespace engine {

class GraphicsWorld;
template <class T>
class TypeBuilder;

// A ribbon of `width` metres through its points, turned to face the camera, unlit and blended by its
// colour's alpha. The texture runs once along the whole line (u from 0 to 1), scaled and offset by the
// material, so moving the offset scrolls it.
class LineRenderer : public Component {
public:
    std::vector<Vec3> positions;
    bool useWorldSpace = true;  // otherwise the points are in the object's space
    float width = 0.1f;
    Material material;

    int positionCount() const { return static_cast<int>(positions.size()); }
    // Keeps the first points; new ones are at the origin.
    void setPositionCount(int count);
    // Throws std::out_of_range for an index outside [0, positionCount).
    Vec3 position(int index) const;
    void setPosition(int index, Vec3 point);
    void setPositions(std::span<const Vec3> points) { positions.assign(points.begin(), points.end()); }
    Vec3 worldPosition(int index) const;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    static void describe(TypeBuilder<LineRenderer>& t);

private:
    GraphicsWorld* world_ = nullptr;
};

}  // namespace engine
