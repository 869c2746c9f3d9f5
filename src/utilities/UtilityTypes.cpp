/*
 * Enters the utilities in two global registries under fixed names: components in TypeRegistry, the
 * animation state hook in StateHookTypes. It has to run before these types are looked up by name.
 */
#include "utilities/UtilityTypes.h"

#include "platform/animation/StateHook.h"
#include "platform/data/TypeRegistry.h"
#include "utilities/AutoDestroy.h"
#include "utilities/GenerateCollider.h"
#include "utilities/LAtt.h"
#include "utilities/LRMover.h"
#include "utilities/Move.h"
#include "utilities/PEDestoryTimed.h"
#include "utilities/PoolManager.h"
#include "utilities/PositionSetRotation.h"
#include "utilities/Sample.h"
#include "utilities/SampleMeshCombine.h"
#include "utilities/SkinnedMeshToMesh.h"
#include "utilities/StateIK.h"

namespace game {

void registerUtilityTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::global();
    // The keys are plain strings, not derived from the classes, so renaming a class leaves its key
    // as it was.
    r.add<PositionSetRotation>("PositionSetRotation");
    r.add<LRMover>("LRMover");
    r.add<LAtt>("LAtt");
    r.add<StateIK>("StateIK");
    r.add<AutoDestroy>("AutoDestroy");
    r.add<PoolManager>("PoolManager");
    r.add<Move>("Move");
    r.add<SampleMeshCombine>("SampleMeshCombine");
    r.add<GenerateCollider>("GenerateCollider");
    r.add<SkinnedMeshToMesh>("SkinnedMeshToMesh");
    r.add<PEDestoryTimed>("PEDestoryTimed");
    // Sample derives from StateHook, not Component, so it belongs in the other registry.
    engine::StateHookTypes::global().add<Sample>("Sample");
}

}  // namespace game
