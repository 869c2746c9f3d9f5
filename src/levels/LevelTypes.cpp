/*
 * Enters the level component types and one enum into the global type registry under their text
 * names. Level classes without a description of their own go through a helper that links them to
 * LevelBase's entry, so LevelBase has to be registered first. The remaining types are added
 * directly.
 */
#include "levels/LevelTypes.h"

#include <string>

#include "levels/CheckPointResume.h"
#include "levels/EnemyGroup.h"
#include "levels/Goal.h"
#include "levels/GoalManager.h"
#include "levels/L1.h"
#include "levels/L2.h"
#include "levels/L3.h"
#include "levels/L4.h"
#include "levels/L5.h"
#include "levels/Level1.h"
#include "levels/Level10.h"
#include "levels/Level2.h"
#include "levels/Level3.h"
#include "levels/Level4.h"
#include "levels/Level5.h"
#include "levels/Level6.h"
#include "levels/Level7.h"
#include "levels/Level8.h"
#include "levels/Level9.h"
#include "levels/LevelBase.h"
#include "levels/Objective.h"
#include "levels/PilotHint.h"
#include "platform/data/TypeRegistry.h"

namespace game {

namespace {
// The numbered level classes add no fields or operations of their own.
template <class Level>
void addLevel(engine::TypeRegistry& r, std::string name) {
    // The base is looked up at the time of the call, so an entry for LevelBase added later would
    // not be found here.
    r.add<Level>(std::move(name)).base = r.find(typeid(LevelBase));
}
}  // namespace

void registerLevelTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::global();
    r.add<Goal>("Goal");
    r.add<GoalManager>("GoalManager");
    r.add<Objective>("Objective");
    // The numbers repeat the declaration order of PilotAction and must change with it. If a value
    // were inserted after Wait, Extinguish would become 4 in the enum while this table still said
    // 3.
    r.addEnum<PilotAction>("PilotAction", {{"Reach", 0}, {"Defeat", 1}, {"Wait", 2}, {"Extinguish", 3}, {"Follow", 4}, {"Defuse", 5},
                                            {"Fly", 6},
                                            {"Drive", 7},
                                            {"Ride", 8},
                                            {"Throw", 9},
                                            {"Intercept", 10},
                                            {"Beam", 11},
                                            {"Shoot", 12},
                                            {"Fireball", 13},
                                            {"Battle", 14}});
    r.add<PilotHint>("PilotHint");
    // Has to stay above the addLevel calls, each of which looks this entry up.
    r.add<LevelBase>("LevelBase");
    r.add<EnemyGroup>("EnemyGroup");
    addLevel<Level1>(r, "Level1");
    addLevel<Level2>(r, "Level2");
    addLevel<Level3>(r, "Level3");
    addLevel<Level4>(r, "Level4");
    addLevel<Level5>(r, "Level5");
    // Added without the helper because Level6::describe names LevelBase as its base itself.
    r.add<Level6>("Level6");
    addLevel<Level7>(r, "Level7");
    addLevel<Level8>(r, "Level8");
    addLevel<Level9>(r, "Level9");
    addLevel<Level10>(r, "Level10");
    // L1 to L5 do not derive from LevelBase, so they take no base link from the helper.
    r.add<L1>("L1");
    r.add<L2>("L2");
    r.add<L3>("L3");
    r.add<L4>("L4");
    r.add<L5>("L5");
    r.add<CheckPointResume>("CheckPointResume");
}

}  // namespace game
