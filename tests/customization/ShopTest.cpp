// The skins shop of the shipped main menu: prices, buying with the menu's cash, the stored selection and
// what the screen shows.
#include <gtest/gtest.h>

#include <functional>

#include "customization/CharacterCustomization.h"
#include "customization/CustomizableCharacter.h"
#include "platform/input/EngineKeyboard.h"
#include "platform/input/GamepadSource.h"
#include "platform/input/TouchInput.h"
#include "platform/ui/MenuNavigator.h"
#include "platform/ui/Ui.h"
#include "support/GameEngine.h"
#include "ui/MainMenu.h"

using namespace test;
using namespace game;

namespace {

struct Shop : ::testing::Test {
    GameEngine e;
    // Skins a test wants owned or chosen must be stored before this call, because the load and the
    // opening read them. The systems are added here, ahead of the scene that needs them.
    void open(int cash) {
        e.addRunSystems();
        e.prefs().setInt("Cash", cash);
        e.scenes().loadNow("MainMenu");
        e.frames(2);
        shop().OpenShop();
    }
    CharacterCustomization& shop() { return e.get<CharacterCustomization>("SkinShop"); }
    // Counts the parents too, so a button that is switched on inside a closed shop is not shown.
    bool shown(std::string_view path) { return e.at(path).activeInHierarchy(); }
    std::string text(std::string_view path) { return e.get<Text>(path).text; }
    std::string price() { return text("SkinShop/ShopScreen/Panel/Price"); }
    int cash() { return e.prefs().getInt("Cash"); }
    // Which of the buy and select buttons shows.
    bool buying() { return shown("SkinShop/ShopScreen/Panel/Buy") && !shown("SkinShop/ShopScreen/Panel/Select"); }
    // Both helpers look at both buttons, so if the two showed together, or neither did, buying()
    // and selecting() would both be false.
    bool selecting() { return !shown("SkinShop/ShopScreen/Panel/Buy") && shown("SkinShop/ShopScreen/Panel/Select"); }
};

TEST_F(Shop, AFreshInstallOwnsTheFirstSkinAndPricesTheOthers) {
    open(0);
    // "sk_" with a number is 1 once that skin is owned, and "sk_c" holds the number of the chosen
    // skin.
    EXPECT_EQ(e.prefs().getInt("sk_0"), 1);
    EXPECT_EQ(e.prefs().getInt("sk_1"), 0);
    EXPECT_EQ(e.prefs().getInt("sk_2"), 0);
    EXPECT_TRUE(shown("SkinShop/ShopScreen"));
    EXPECT_TRUE(shown("SkinShop/Preview"));
    EXPECT_EQ(shop().currentSkin, 0);
    EXPECT_EQ(price(), "Unlocked");
    EXPECT_TRUE(selecting());
    for (int skin : {1, 2}) {
        shop().ShowSkin(skin);
        // The prices are scene data, so the label is compared with the shop's own list instead of
        // fixed numbers.
        EXPECT_EQ(price(), std::to_string(shop().prices[skin]));
        EXPECT_TRUE(buying());
    }
    EXPECT_EQ(e.prefs().getInt("sk_c"), 0) << "looking is not choosing";
}

TEST_F(Shop, BuyingWithExactlyThePriceLeavesNothingAndSelectsTheSkin) {
    e.prefs().setInt("Cash", 0);
    open(500);
    // The test rests on cash and price being equal, so it ends here if the scene's price changes.
    ASSERT_EQ(shop().prices[1], 500);
    shop().ShowSkin(1);
    shop().Buy();
    // 500 - 500 = 0: a purchase needs at least the price, not more than it.
    EXPECT_EQ(cash(), 0);
    EXPECT_EQ(text("SkinShop/ShopScreen/Panel/Cash"), "0") << "the shop's cash label follows";
    EXPECT_EQ(e.prefs().getInt("sk_1"), 1);
    EXPECT_EQ(e.prefs().getInt("sk_c"), 1);
    EXPECT_EQ(price(), "Unlocked");
    EXPECT_TRUE(selecting());
    EXPECT_FALSE(shown("SkinShop/ShopScreen/Panel/Message"));
    EXPECT_TRUE(shown("SkinShop/ShopScreen/Panel/Tile1/Selection")) << "the tile shows the purchase at once";
}

TEST_F(Shop, AnOwnedSkinIsSelectedForFreeAndTheShopStaysOpen) {
    e.prefs().setInt("sk_1", 1);
    // 200 is below the skin's price of 500, so the selection would fail if ownership were not
    // looked at before the cash.
    open(200);
    shop().ShowSkin(1);
    shop().Buy();
    EXPECT_EQ(cash(), 200);
    EXPECT_EQ(e.prefs().getInt("sk_c"), 1);
    EXPECT_TRUE(shown("SkinShop/ShopScreen"));
}

TEST_F(Shop, AFailedPurchaseShowsTheMessageAndChangesNothing) {
    // One short of the price of 500, the closest amount that still has to be refused.
    open(499);
    shop().ShowSkin(1);
    shop().Buy();
    EXPECT_TRUE(shown("SkinShop/ShopScreen/Panel/Message"));
    EXPECT_EQ(cash(), 499);
    EXPECT_EQ(e.prefs().getInt("sk_1"), 0);
    EXPECT_EQ(e.prefs().getInt("sk_c"), 0);
    EXPECT_TRUE(buying());
    shop().ShowSkin(0);
    EXPECT_FALSE(shown("SkinShop/ShopScreen/Panel/Message")) << "looking at another skin clears it";
}

TEST_F(Shop, PreviewingThenClosingKeepsTheStoredSkinAndSelectStoresTheViewedOne) {
    e.prefs().setInt("sk_2", 1);
    open(0);
    const auto& model = e.get<CustomizableCharacter>("SkinShop/Preview");
    shop().ShowSkin(2);
    EXPECT_TRUE(model.skins[2].parts[0]->activeSelf()) << "the preview wears what is viewed";
    // Closing drops the preview without storing it, which is why the chosen skin is still 0 and
    // the next opening dresses the model in that one.
    shop().CloseShop();
    EXPECT_FALSE(shown("SkinShop/ShopScreen"));
    EXPECT_FALSE(shown("SkinShop/Preview"));
    EXPECT_EQ(e.prefs().getInt("sk_c"), 0);

    shop().OpenShop();
    EXPECT_TRUE(model.skins[0].parts[0]->activeSelf()) << "reopened in the stored skin";
    shop().ShowSkin(2);
    // Stores the viewed skin and closes the shop, unlike Buy, which leaves it open.
    shop().Select();
    EXPECT_EQ(e.prefs().getInt("sk_c"), 2);
    EXPECT_FALSE(shown("SkinShop/ShopScreen"));
}

// Opened from the menu, the back key leaves the shop as its Back button does: the menu comes back, the
// stored skin is kept. It goes when the key is let go, as the options screen does.
TEST_F(Shop, EscapeOrThePadsEastButtonGoesBackToTheMenu) {
    open(0);
    // open() opened the shop by a direct call. It is closed here so that each round can enter
    // through the menu's button, the way that has a menu to go back to.
    shop().CloseShop();
    e.frames(300);  // the menu's buttons come at the end of its intro
    auto& keys = *e.system<EngineKeyboard>();
    auto& pad = *e.system<TouchInput>()->source<GamepadSource>();
    // Each entry presses its key for true and releases it for false, so one loop body serves the
    // keyboard and the pad.
    const std::pair<const char*, std::function<void(bool)>> backKeys[] = {
        {"Escape", [&](bool down) { down ? keys.press(KeyCode::Escape) : keys.release(KeyCode::Escape); }},
        {"East", [&](bool down) { down ? pad.press(GamepadButton::East) : pad.release(GamepadButton::East); }},
    };
    for (const auto& [name, hold] : backKeys) {
        SCOPED_TRACE(name);
        // The second round depends on the first having brought the menu back, and the ASSERT lines
        // stop the test if the shop did not open over it.
        e.get<Button>("Canvas/Menu/Shop").click();
        ASSERT_TRUE(shown("SkinShop/ShopScreen"));
        ASSERT_FALSE(shown("Canvas/Menu"));
        shop().ShowSkin(1);
        hold(true);
        // Still open after two frames with the key down, so it is the release that closes the shop
        // and not a delayed press.
        e.frames(2);
        EXPECT_TRUE(shown("SkinShop/ShopScreen"));
        hold(false);
        e.frames(1);
        EXPECT_FALSE(shown("SkinShop/ShopScreen"));
        EXPECT_FALSE(shown("SkinShop/Preview"));
        EXPECT_TRUE(shown("Canvas/Menu"));
        EXPECT_EQ(e.get<MenuNavigator>("Canvas/Menu").chosen(), &e.get<Button>("Canvas/Menu/Shop"))
            << "the keys go on from the Shop button";
        EXPECT_EQ(e.prefs().getInt("sk_c"), 0) << "looking at a skin and leaving chooses nothing";
    }
}

TEST_F(Shop, UnlockSkinBuysOrSelectsInOneStepAndRefreshesTheTiles) {
    open(1500);
    // Takes the skin's number directly, with no ShowSkin before it. The cash of 1500 is used up
    // exactly.
    shop().UnlockSkin(2);
    EXPECT_EQ(cash(), 0);
    EXPECT_EQ(e.prefs().getInt("sk_c"), 2);
    // The chosen tile reads SELECTED and an owned one SELECT, while a skin not yet owned shows a
    // question mark and its price. A new choice must rewrite the old tile as well as the new one.
    EXPECT_EQ(text("SkinShop/ShopScreen/Panel/Tile2/Selection"), "SELECTED");
    EXPECT_EQ(text("SkinShop/ShopScreen/Panel/Tile0/Selection"), "SELECT");
    EXPECT_TRUE(shown("SkinShop/ShopScreen/Panel/Tile1/QuestionMark"));
    EXPECT_EQ(text("SkinShop/ShopScreen/Panel/Tile1/Price"), "500");

    shop().UnlockSkin(1);  // short of cash: nothing, not even the message
    EXPECT_EQ(e.prefs().getInt("sk_1"), 0);
    EXPECT_EQ(e.prefs().getInt("sk_c"), 2);
    EXPECT_FALSE(shown("SkinShop/ShopScreen/Panel/Message"));

    shop().UnlockSkin(0);  // owned: selected for free
    EXPECT_EQ(e.prefs().getInt("sk_c"), 0);
    EXPECT_EQ(text("SkinShop/ShopScreen/Panel/Tile0/Selection"), "SELECTED");
    EXPECT_EQ(text("SkinShop/ShopScreen/Panel/Tile2/Selection"), "SELECT");
}

TEST_F(Shop, AStoredSkinOutsideTheShopOpensOnTheFirstWithAWarning) {
    // The shop's skins are numbered 0 to 2, so 7 has neither a price nor a model. Opening must
    // fall back to skin 0 before using the number as an index.
    e.prefs().setInt("sk_c", 7);
    open(0);
    EXPECT_EQ(shop().currentSkin, 0);
    EXPECT_EQ(price(), "Unlocked");
    EXPECT_TRUE(e.log().contains("stored skin 7 is not in the shop"));
}

TEST_F(Shop, EachTileStatesTheValuesItsSkinGivesTheHero) {
    open(0);
    const auto& skins = e.get<CustomizableCharacter>("SkinShop/Preview").skins;
    // Tile i belongs to skin i. The expected text is built from the values on the model, so
    // changing a skin's numbers without its tile fails here.
    for (std::size_t i = 0; i < skins.size(); ++i) {
        char expected[64];
        // %g drops trailing zeros, so a health of 100.0 reads "100" and 12.5 stays "12.5". The
        // tile's text must use the same form, and a result over 63 bytes would be cut to fit the
        // buffer.
        std::snprintf(expected, sizeof expected, "%g health · melee %d · beam %d", skins[i].maxHealth,
                      skins[i].meleeDamage, skins[i].beamDamage);
        EXPECT_EQ(text("SkinShop/ShopScreen/Panel/Tile" + std::to_string(i) + "/Stats"), expected);
    }
}

}  // namespace
