#include "ui/UiTypes.h"

#include "platform/data/TypeRegistry.h"
#include "ui/KeyHint.h"
#include "ui/TouchControlsDisplay.h"
#include "ui/UIManager.h"
#include "ui/UIRotate.h"

namespace game {

void registerUiGameTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::global();
    r.add<UIManager>("UIManager");
    r.add<UIRotate>("UIRotate");
    r.add<TouchControlsDisplay>("TouchControlsDisplay");
    r.add<KeyHint>("KeyHint");
}

}  // namespace game
