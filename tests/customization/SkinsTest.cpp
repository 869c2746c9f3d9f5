// The hero's skins: which parts show, which combat values the hero gets, and the stored choice at the
// start of a level.
#include <gtest/gtest.h>

#include "customization/CustomizableCharacter.h"
#include "player/Player.h"
#include "support/GameEngine.h"

using namespace test;
using game::CustomizableCharacter;
using game::Player;
using game::Skin;

namespace {

// A character with three skins of two parts each, dressing a hero whose health is half gone.
struct Wardrobe : ::testing::Test {
    GameEngine e;
    CustomizableCharacter* character = nullptr;
    Player* player = nullptr;

    Wardrobe() {
        SceneObject& model = e.instantiateEmpty("Model");
        // The model stays off while its components, skins and player reference are put in place,
        // so the character first becomes active with its whole wardrobe set.
        model.setActive(false);
        player = &model.addComponent<Player>();
        character = &model.addComponent<CustomizableCharacter>();
        for (int i = 0; i < 3; ++i) {
            // Skin i gets 100 + 10i maximum health, 5 + i melee damage and 1 + i beam damage, so
            // skin 2 has 120, 7 and 3. No two skins share a value, which lets the tests tell the
            // worn skin from the hero's damage alone.
            Skin skin{{}, 100.0f + 10 * i, 5 + i, 1 + i};
            for (int p = 0; p < 2; ++p)
                skin.parts.emplace_back(&e.instantiateEmpty("Skin" + std::to_string(i) + "Part" + std::to_string(p), &model.transform()));
            character->skins.push_back(skin);
        }
        character->player = player;
        model.setActive(true);
        // Set after the model is switched on, so nothing that happens at the switch-on can replace
        // it.
        player->hp = 50;
    }
    // Lists the parts' own flags skin by skin, two per skin: entries 2i and 2i + 1 belong to skin
    // i.
    std::vector<bool> shown() const {
        std::vector<bool> out;
        for (const Skin& s : character->skins)
            for (const auto& part : s.parts) out.push_back(part->activeSelf());
        return out;
    }
};

TEST_F(Wardrobe, ASkinShowsItsPartsAloneAndGivesTheHeroItsValues) {
    character->Select(2);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, false, true, true}));
    EXPECT_FLOAT_EQ(player->maxHealth, 120);
    EXPECT_EQ(player->damage, 7);
    EXPECT_EQ(player->beamDamage, 3);
    EXPECT_FLOAT_EQ(player->hp, 50) << "wearing a skin does not heal";

    // A second choice proves that the parts of the skin worn before are hidden again, not just
    // that new ones appear.
    character->Select(1);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true, true, false, false}));
    EXPECT_EQ(player->damage, 6);
}

TEST_F(Wardrobe, AnIndexWithoutASkinChangesNothing) {
    character->Select(1);
    // With three skins, 3 is the first index past the end and -1 the first below the start. Skin 1
    // is worn beforehand, so a wrong fallback to skin 0 or 2 would show as damage 5 or 7.
    for (int bad : {3, -1}) {
        character->Select(bad);
        EXPECT_EQ(shown(), (std::vector<bool>{false, false, true, true, false, false}));
        EXPECT_EQ(player->damage, 6);
    }
    EXPECT_TRUE(e.log().contains("no skin 3 to wear"));
}

TEST_F(Wardrobe, TheStoredChoiceIsWornAndOneOutOfRangeFallsBackToTheFirstSkin) {
    struct Case {
        std::optional<int> stored;
        int worn;
        bool warned;
    };
    // The case without a stored value has to come first, because the preferences live in the one
    // engine shared by all cases and the later ones write to them.
    for (const Case c : {Case{std::nullopt, 0, false}, Case{2, 2, false}, Case{3, 0, true}, Case{-4, 0, true}}) {
        // Without clearing, the warning of one case would still be found when the next is checked.
        e.log().clear();
        if (c.stored) e.prefs().setInt("sk_c", *c.stored);
        character->Select(c.worn == 0 ? 1 : 0);  // start from another skin
        character->Select();
        // Stored 2 gives 5 + 2 = 7, while 3 and -4 end at skin 0 with 5. The -99 merely marks
        // "nothing stored" in a failure message.
        EXPECT_EQ(player->damage, 5 + c.worn) << "stored " << c.stored.value_or(-99);
        EXPECT_EQ(e.log().contains("wearing skin 0"), c.warned);
    }
}

// The shipped hero in a level: from its first frame it wears the stored skin with the skin's values.
TEST(SkinnedHero, StartsALevelInTheStoredSkinWithItsValues) {
    for (int stored : {0, 1, 2}) {
        GameEngine e;
        e.addRunSystems();
        // The choice must be stored before the scene loads, since the hero puts on its skin as the
        // level starts.
        e.prefs().setInt("sk_c", stored);
        e.prefs().setInt("Level", 0);
        e.scenes().loadNow("Gameplay");
        e.frames(1);
        const auto& hero = e.get<CustomizableCharacter>("Hero");
        const Player& player = e.get<Player>("Hero");
        ASSERT_EQ(hero.skins.size(), 3u);
        const Skin& skin = hero.skins[static_cast<std::size_t>(stored)];
        EXPECT_FLOAT_EQ(player.maxHealth, skin.maxHealth) << "skin " << stored;
        // Health starts at the skin's maximum here, unlike a change of skin during play, which
        // leaves it alone.
        EXPECT_FLOAT_EQ(player.hp, skin.maxHealth);
        EXPECT_EQ(player.damage, skin.meleeDamage);
        EXPECT_EQ(player.beamDamage, skin.beamDamage);
        for (std::size_t i = 0; i < hero.skins.size(); ++i)
            for (const auto& part : hero.skins[i].parts) {
                // Stops the test at an unset part reference, which the next check would otherwise
                // dereference.
                ASSERT_TRUE(part);
                // Looks at the whole chain of parents, so a part of the worn skin also fails when
                // an object above it is off.
                EXPECT_EQ(part->activeInHierarchy(), static_cast<int>(i) == stored) << part->path();
            }
    }
}

TEST(SkinnedHero, TheThreeSkinsDifferInLooksAndValues) {
    GameEngine e;
    e.scenes().loadNow("Gameplay");
    const auto& skins = e.get<CustomizableCharacter>("Hero").skins;
    ASSERT_EQ(skins.size(), 3u);
    for (std::size_t a = 0; a < skins.size(); ++a) {
        EXPECT_GE(skins[a].parts.size(), 3u) << "skin " << a << " is more than a touch of colour";
        // Starting b after a compares each pair once: 0 with 1, 0 with 2 and 1 with 2.
        for (std::size_t b = a + 1; b < skins.size(); ++b) {
            // Two skins may share one or two values; they count as the same only when all three
            // match.
            const bool sameValues = skins[a].maxHealth == skins[b].maxHealth &&
                                    skins[a].meleeDamage == skins[b].meleeDamage &&
                                    skins[a].beamDamage == skins[b].beamDamage;
            EXPECT_FALSE(sameValues) << "skins " << a << " and " << b;
        }
    }
}

}  // namespace
