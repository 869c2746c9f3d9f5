#pragma once
#include "platform/core/Engine.h"

namespace engine {

// The player's choice of subtitles for cutscenes, set by the program from the desktop configuration (and by
// an options screen); what shows subtitles reads it when it starts showing them.
class SubtitleSettings : public EngineSystem {
public:
    bool enabled = true;
};

}  // namespace engine
