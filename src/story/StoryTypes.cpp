/*
 * Makes the story types known to the engine by name. Components and the Dialoague struct go into
 * the global TypeRegistry, the subtitle track into the separate TrackTypes.
 */
#include "story/StoryTypes.h"

#include "platform/data/TypeRegistry.h"
#include "story/Cinematics.h"
#include "story/CoversationManager.h"
#include "story/DialogAction.h"
#include "story/SubtitleTrack.h"
#include "story/TimeLineEvents.h"
#include "story/TimelineManager.h"

namespace game {

void registerStoryTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::global();
    r.add<Dialoague>("Dialoague");
    r.add<CoversationManager>("CoversationManager");
    r.add<DialogAction>("DialogAction");
    r.add<TimelineManager>("TimelineManager");
    r.add<TimeLineEvents>("TimeLineEvents");
    r.add<Cinematics>("Cinematics");
    // Track and clip class are registered as a pair under the "type" that timeline files give.
    engine::TrackTypes::global().add<SubtitleTrack, SubtitleClip>("SubtitleTrack");
}

}  // namespace game
