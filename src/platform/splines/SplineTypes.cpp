/*
 * Puts the three spline types into the global type registry, each under a string equal to its
 * class name.
 */
#include "platform/splines/SplineTypes.h"

#include "platform/data/TypeRegistry.h"
#include "platform/splines/SplineFollower.h"
#include "platform/splines/SplinePath.h"

namespace engine {

void registerSplineTypes() {
    TypeRegistry& r = TypeRegistry::global();
    r.add<SplinePath>("SplinePath");
    r.add<SplineMarker>("SplineMarker");
    r.add<SplineFollower>("SplineFollower");
}

}  // namespace engine
