/*
 * Describes the two address lists as fields; the locks and the instance stay out of it.
 */
#include "ads/BundleIdList.h"

#include "platform/data/TypeRegistry.h"

namespace game {

void BundleIdList::describe(engine::TypeBuilder<BundleIdList>& t) {
    t.field("urls", &BundleIdList::urls).field("onlyOnDisplay", &BundleIdList::onlyOnDisplay);
}

}  // namespace game
