/*
 * Runs one wire-cutting attempt at a time. InitializeBomb opens it with a random wire, update lets
 * menu input choose and cut, and WireCut closes it and runs one of the two outcomes. They share
 * attemptOpen_: while it is false, both menu input and cuts are ignored.
 */
#include "interaction/BombUI.h"

#include "interaction/CuttingWrench.h"
#include "interaction/Wire.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/MenuInput.h"
#include "platform/ui/Ui.h"

namespace game {

using namespace engine;

void BombUI::awake() {
    menu_ = engine().system<MenuInput>();
    if (!bombScreen) return;
    std::vector<Wire*> found;
    // Both showTimerMark and select work from this list; without a bombScreen it stays empty and
    // no wire can be chosen.
    bombScreen->getComponentsInChildren<Wire>(found, true);
    wires_.assign(found.begin(), found.end());
}

// An attempt started before the first frame (a zone the hero stands in at load) keeps its screen.
void BombUI::start() {
    if (bombScreen && !attemptOpen_) bombScreen->setActive(false);
}

void BombUI::InitializeBomb() {
    // The upper bound is exclusive, so the draw runs from 0 to wireTypeCount - 1.
    currentWire = static_cast<WireType>(engine().random().range(0, wireTypeCount));
    if (timer) timer->color = timerColour(currentWire);
    showTimerMark();
    attemptOpen_ = true;
    // No wire is chosen at first, so Confirm cuts nothing until a direction is pressed.
    selected_ = -1;
    if (wrench) wrench->Reset();
    if (bombScreen) bombScreen->setActive(true);
}

void BombUI::showTimerMark() {
    if (!timerMark) return;
    timerMark->color = timerColour(currentWire);
    // The letter is copied from the wire of the drawn colour; if none matches, the old text stays.
    for (const Ref<Wire>& wire : wires_)
        if (wire && wire->wireColor == currentWire && wire->mark) timerMark->text = wire->mark->text;
}

void BombUI::BombDiffused() { onBombDiffused.invoke(); }

void BombUI::BombExploded() { onBombExploded.invoke(); }

void BombUI::WireCut(WireType wire) {
    if (!attemptOpen_) return;
    // Closed before the hooks run, so a hook that starts a new attempt leaves it open, and a
    // second cut made meanwhile is ignored.
    attemptOpen_ = false;
    if (wire == currentWire) {
        engine().log().info("Bomb is diffused");
        BombDiffused();
    } else {
        engine().log().info("Boom!");
        BombExploded();
    }
}

Wire* BombUI::selectedWire() const {
    return selected_ >= 0 && selected_ < static_cast<int>(wires_.size()) ? wires_[selected_].get() : nullptr;
}

void BombUI::update() {
    if (!menu_ || !attemptOpen_ || !bombScreen || !bombScreen->activeInHierarchy()) return;
    if (menu_->pressed(MenuAction::Left) || menu_->pressed(MenuAction::Up)) select(-1);
    if (menu_->pressed(MenuAction::Right) || menu_->pressed(MenuAction::Down)) select(+1);
    if (menu_->pressed(MenuAction::Confirm) && wrench)
        if (Wire* wire = selectedWire()) wire->cutWith(*wrench);
}

// The first choice takes the first or last wire; after that the choice goes round. The tool hovers over the
// chosen wire at its own starting height.
void BombUI::select(int step) {
    const int count = static_cast<int>(wires_.size());
    if (count == 0) return;
    // Adding count keeps the remainder from going negative. With 4 wires, stepping back from 0
    // gives (0 - 1 + 4) % 4 = 3, and stepping on from 3 gives 8 % 4 = 0.
    selected_ = selected_ < 0 ? (step > 0 ? 0 : count - 1) : (selected_ + step + count) % count;
    const Wire* wire = selectedWire();
    const RectTransform* rect = wire ? wire->getComponent<RectTransform>() : nullptr;
    if (rect && wrench) wrench->placeAt({rect->anchoredPosition.x, wrench->startingPos.y});
}

void BombUI::describe(TypeBuilder<BombUI>& t) {
    t.field("bombScreen", &BombUI::bombScreen).field("currentWire", &BombUI::currentWire)
        .field("onBombDiffused", &BombUI::onBombDiffused).field("onBombExploded", &BombUI::onBombExploded)
        .field("timer", &BombUI::timer).field("wrench", &BombUI::wrench).field("timerMark", &BombUI::timerMark);
    t.op("InitializeBomb", &BombUI::InitializeBomb).op("BombDiffused", &BombUI::BombDiffused)
        .op("BombExploded", &BombUI::BombExploded);
}

}  // namespace game
