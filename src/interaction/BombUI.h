#pragma once
#include <vector>

#include "interaction/WireType.h"
#include "platform/core/Component.h"
#include "platform/core/EventHook.h"
#include "platform/core/Ref.h"

namespace engine {
class MenuInput;
class SceneObject;
class Text;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

class CuttingWrench;
class Wire;

// The bomb screen. `InitializeBomb` starts an attempt: it draws the wire that defuses the bomb, shows it as
// the colour of the timer text (and its letter on `timerMark`), puts the cutting tool back and shows the
// screen. The first cut of an attempt decides it: the right wire runs `onBombDiffused`, any other
// `onBombExploded`; later cuts do nothing until the next attempt. What follows (closing the screen, failing
// the mission) is the hooks' business.
//
// Besides dragging the tool, the arrows or the pad choose a wire (the tool hovers over it) and Return or the
// pad's South button cuts it.
class BombUI : public engine::Component {
public:
    engine::Ref<engine::SceneObject> bombScreen;
    WireType currentWire = WireType::Red;
    engine::EventHook onBombDiffused;
    engine::EventHook onBombExploded;
    engine::Ref<engine::Text> timer;
    engine::Ref<CuttingWrench> wrench;
    engine::Ref<engine::Text> timerMark;

    void awake() override;
    void start() override;
    void update() override;

    void InitializeBomb();
    void BombDiffused();
    void BombExploded();
    // A cut of the wire of colour `wire`; decides the attempt if it is still open.
    void WireCut(WireType wire);
    bool takesCut() const { return attemptOpen_; }
    // The wire the keyboard or pad has chosen, or null.
    Wire* selectedWire() const;

    static void describe(engine::TypeBuilder<BombUI>& t);

private:
    void select(int step);
    void showTimerMark();

    engine::MenuInput* menu_ = nullptr;
    std::vector<engine::Ref<Wire>> wires_;  // the screen's wires in hierarchy order
    int selected_ = -1;
    bool attemptOpen_ = false;
};

}  // namespace game
