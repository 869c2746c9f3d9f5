#pragma once
// How each character's shadow is drawn. The meshes under one GroundShadow (a character or a vehicle) change their
// level together, chosen each frame from how large the whole stands on screen: a thug across the square has a
// blob for a shadow instead of his parts flattened one by one.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

class GroundShadow;
class MeshRenderer;
class Transform;
struct Mesh;

enum class DetailLevel : std::uint8_t {
    Near,  // the shadow is the parts flattened along the sun
    Far,   // a round blob for a shadow
};

// A level is taken below `below` pixels across and left above `above`: between the two a character keeps the
// level it has, so one standing at the edge does not flicker.
struct DetailThreshold {
    float below, above;
};
inline constexpr DetailThreshold farBelowPixels{40, 50};

// The level for a character `pixels` across on screen that had `current` the frame before.
DetailLevel chooseDetail(DetailLevel current, float pixels);

class CharacterDetail {
public:
    static constexpr std::uint32_t none = ~0u;

    struct Character {
        const GroundShadow* shadow = nullptr;
        DetailLevel level = DetailLevel::Near;
        bool shadowShown = true;  // false once the whole shadow lies past the fog's end, where it fades to nothing
        float pixels = 0;         // how large it was on screen this frame
    };

    // Starts listing the characters again; their levels carry over to the new list.
    void clear();
    // The index of `shadow`'s character, which the part `renderer` drawing `mesh` belongs to.
    std::uint32_t add(const GroundShadow& shadow, const MeshRenderer& renderer, const Mesh& mesh);
    // Chooses each character's level from the world box of its parts' bounding spheres, seen through `view`
    // with `focalPixels` pixels per metre at a metre's depth; shadows lying wholly past the view depth `fogEnd`
    // are not shown.
    void update(const Mat4& viewProjection, float focalPixels, float fogEnd);

    const Character& operator[](std::uint32_t index) const { return characters_[index]; }
    // The character of a shadow listed at the last clear, or null.
    const Character* find(const GroundShadow& shadow) const;

private:
    struct Part {
        const Transform* transform;  // the part's, looked up once when it is added
        std::uint32_t character;
        Vec3 centre;  // of the mesh's bounds, in the part's space
        float radius;
    };
    std::vector<Character> characters_;
    std::vector<Part> parts_;
    std::unordered_map<const GroundShadow*, std::uint32_t> indexOf_;
    std::unordered_map<const GroundShadow*, DetailLevel> carried_;
    std::vector<std::pair<Vec3, Vec3>> boxes_;  // per character this frame: world min and max
};

}  // namespace engine
