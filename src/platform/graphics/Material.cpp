/*
 * Lists a material's fields under the names the type registry uses for them; a new field needs an
 * entry here to be described too.
 */
#include "platform/graphics/Material.h"

#include "platform/data/TypeRegistry.h"

namespace engine {

void Material::describe(TypeBuilder<Material>& t) {
    t.field("color", &Material::color).field("texture", &Material::texture)
        .field("textureScale", &Material::textureScale).field("textureOffset", &Material::textureOffset)
        .field("emissive", &Material::emissive);
}

}  // namespace engine
