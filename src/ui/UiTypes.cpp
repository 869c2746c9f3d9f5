/*
 * Enters the interface's component types in the global type registry, each under a string spelt
 * exactly like its class. A further component needs both its header above and a line in the
 * function below.
 */
#include "ui/UiTypes.h"

#include "platform/data/TypeRegistry.h"
#include "ui/ClickAtEscapeKey.h"
#include "ui/GoAwayAtEscapeKey.h"
#include "ui/Internet.h"
#include "ui/LevelSelection.h"
#include "ui/MainMenu.h"
#include "ui/MenuIntro.h"
#include "ui/OptionsMenu.h"
#include "ui/PauseMenu.h"
#include "ui/SubtitleBox.h"
#include "ui/KeyHint.h"
#include "ui/KeyHintColumn.h"
#include "ui/TouchControlsDisplay.h"
#include "ui/UIManager.h"
#include "ui/UIRotate.h"
#include "ui/UserConsent.h"
#include "ui/load.h"

namespace game {

void registerUiGameTypes() {
    // Bound as a reference, so that the entries go into the shared registry itself.
    engine::TypeRegistry& r = engine::TypeRegistry::global();
    r.add<UIManager>("UIManager");
    r.add<UIRotate>("UIRotate");
    r.add<UserConsent>("UserConsent");
    r.add<Internet>("Internet");
    r.add<MainMenu>("MainMenu");
    r.add<LevelSelection>("LevelSelection");
    r.add<MenuIntro>("MenuIntro");
    // This class name is lower case, and the string keeps it so.
    r.add<load>("load");
    r.add<GoAwayAtEscapeKey>("GoAwayAtEscapeKey");
    r.add<ClickAtEscapeKey>("ClickAtEscapeKey");
    r.add<PauseMenu>("PauseMenu");
    r.add<OptionsMenu>("OptionsMenu");
    r.add<TouchControlsDisplay>("TouchControlsDisplay");
    r.add<KeyHint>("KeyHint");
    r.add<KeyHintColumn>("KeyHintColumn");
    r.add<SubtitleBox>("SubtitleBox");
}

}  // namespace game
