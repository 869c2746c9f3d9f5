/*
 * Makes timelines usable from scene data: enters the wrap modes and component types in the global
 * TypeRegistry, sets the loader for TimelineAsset, then fills TrackTypes, the separate registry
 * for track kinds.
 */
#include "platform/timeline/TimelineTypes.h"

#include "platform/data/TypeRegistry.h"
#include "platform/timeline/PlayableDirector.h"
#include "platform/timeline/SignalReceiver.h"
#include "platform/timeline/Tracks.h"

namespace engine {

void registerTimelineTypes() {
    TypeRegistry& r = TypeRegistry::global();
    r.addEnum<DirectorWrapMode>("DirectorWrapMode", {{"Hold", 0}, {"Loop", 1}, {"None", 2}});
    r.add<SignalReaction>("SignalReaction");
    r.add<SignalReceiver>("SignalReceiver");
    r.add<PlayableDirector>("PlayableDirector");
    Assets::addLoader<TimelineAsset>(&TimelineAsset::load);
    registerTrackTypes();
}

}  // namespace engine
