// SPDX-License-Identifier: MIT
// The mischief list in the shipped sandbox: what ticks it, what it keeps on the device, and its flourish.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Prefs.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/objects/MischiefDone.h"
#include "game/objects/MischiefList.h"
#include "game/objects/MischiefRow.h"
#include "game/objects/Pan.h"
#include "tests/objects/SandboxHouse.h"
#include "tests/support/ScopedSettings.h"
#include "tests/support/TempDir.h"

using game::MischiefKind;
using objects_test::SandboxHouse;

namespace {

// Runs the loaded sandbox through short plays and compares four views of the same mischief: the
// list's rows and counters, the stored done state, the settings file on disk and the journal of
// analytics lines. A play goes through SandboxHouse: Act touches a node by its path and Seconds
// lets the house run, so that ticks, chimes and cards have time to come. Most tests use a house
// with settings of its own. The ones about stored ticks give the same directory to one user of the
// settings after another, and each must be gone before the next opens it.
constexpr const char* kList = "/Player/PlayCanvas/Mischief";
constexpr const char* kBurner = "/House/Kitchen/Stove/GasKnob";
constexpr const char* kPan = "/House/Kitchen/Stove/Pan";
constexpr const char* kAquarium = "/House/LivingRoom/Aquarium";
constexpr const char* kSausages = "/House/Kitchen/Sausages";

// Find's result is dereferenced unchecked, so tests call this only after asserting that the house
// loaded. The reference is good no longer than the house.
game::MischiefList& List(SandboxHouse& house) {
    return *house.Find<game::MischiefList>(kList);
}

// The kind's number is its index in the names, so the enum and the names must keep the same order.
// The loops below also rely on this when they turn an index back into a kind.
std::string Name(MischiefKind kind) {
    return game::MischiefKindNames()[static_cast<std::size_t>(kind)];
}

// The three lines one object event leaves in the journal.
std::vector<std::string> ObjectEvent(const std::string& name) {
    // For "TV" this gives "1 custom ActionObject TV=TV", "2 event ActionObject TV=TV" and "2
    // send". The order counts, because whole vectors are compared.
    return {"1 custom ActionObject " + name + "=" + name, "2 event ActionObject " + name + "=" + name,
            "2 send"};
}

// A file that can't be opened gives an empty text, in which no key is found: an expected tick then
// fails its check, while an absent one still passes.
std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One piece of mischief as the player does it: the acts, what they tick, and every analytics line they send.
struct Case {
    const char* name;
    std::function<void(SandboxHouse&)> act;
    // Order is free here, but a kind may stand only once: the size is also the expected number of
    // done lines and of chimes.
    std::vector<MischiefKind> ticks;
    // Compared whole and in order. An empty list means that the acts must send nothing at all, as
    // with the gas knob.
    std::vector<std::string> reports;
};

// The paths are captured by copy, since the returned function runs long after this call has ended.
std::function<void(SandboxHouse&)> Acts(std::vector<std::string> paths) {
    return [paths](SandboxHouse& house) {
        for (const std::string& path : paths) {
            // A failed ASSERT leaves only this lambda: the remaining paths are skipped, but the
            // calling test goes on to its own checks.
            ASSERT_TRUE(house.Act(path)) << path;
            // The pause follows the last act too, so three paths take 0.9 s of house time.
            house.Seconds(0.3f);
        }
    };
}

// Each case gets a fresh house, so mischief that depends on earlier mischief repeats it and lists
// those ticks as well: eating a sausage also ticks dropping them. Together the cases tick all
// twelve kinds. A kind added without a case would only be checked for staying unticked.
std::vector<Case> Cases() {
    return {
        {"pot", Acts({"/House/LivingRoom/FlowerPot"}), {MischiefKind::FlowerPot}, ObjectEvent("FlowerPot")},
        {"lamp",
         Acts({"/House/LivingRoom/FloorLamp"}),
         {MischiefKind::LampAction},
         ObjectEvent("LampAction")},
        {"tv", Acts({"/House/LivingRoom/TV"}), {MischiefKind::TV}, ObjectEvent("TV")},
        {"chandelier",
         Acts({"/House/LivingRoom/Chandelier/Body"}),
         {MischiefKind::Chandelier},
         ObjectEvent("Chandelier")},
        {"gas", Acts({kBurner}), {MischiefKind::GasFlame}, {}},
        {"fish", Acts({kAquarium}), {MischiefKind::Fish}, ObjectEvent("Fish")},
        {"fried fish",
         [](SandboxHouse& house) {
             // The order matters: the burner is lit and the fish fetched before the pan is first
             // used.
             Acts({kBurner, kAquarium, kPan})(house);
             // Waits out the frying with 0.2 s to spare before the pan is used again; this comes
             // on top of the 0.3 s pause that ended the acts above.
             house.Seconds(game::Pan::kFryingTime + 0.2f);
             Acts({kPan})(house);
         },
         {MischiefKind::GasFlame, MischiefKind::Fish, MischiefKind::Pan},
         ObjectEvent("Fish")},
        {"fridge", Acts({"/House/Kitchen/Fridge/Door"}), {MischiefKind::FridgeDoor}, {}},
        {"sausages", Acts({kSausages}), {MischiefKind::Sausages}, ObjectEvent("Sausages")},
        {"a sausage",
         Acts({kSausages, std::string(kSausages) + "/Sausage1"}),
         {MischiefKind::Sausages, MischiefKind::Sausage},
         ObjectEvent("Sausages")},
        {"hamster", Acts({"/House/LivingRoom/Hamster/Body"}), {MischiefKind::Hamster}, {}},
        {"litter",
         Acts({"/House/Bedroom/LitterBox"}),
         {MischiefKind::LitterBox},
         {"1 custom ActionObject LitterBox=LitterBox", "2 event ActionObject CatLitterBox=CatLitterBox",
          "2 send"}},
    };
}

}  // namespace

TEST(MischiefList, ListsEveryMischiefOfTheHouseOnceWithALabelAndAPicture) {
    SandboxHouse house;
    ASSERT_TRUE(house.loaded);
    house.Step();
    game::MischiefList& list = List(house);
    std::set<MischiefKind> seen;
    // The panel is still closed at this point, so the rows have to be found under an inactive
    // node.
    for (const game::MischiefRow* row : list.panel->GetComponentsInChildren<game::MischiefRow>(true)) {
        // The second half of insert's result is false when the kind was already in the set.
        EXPECT_TRUE(seen.insert(row->mischief).second) << Name(row->mischief) << " is listed twice";
        EXPECT_FALSE(row->label.empty()) << Name(row->mischief);
        EXPECT_NE(row->icon, engine::UiIcon::None) << Name(row->mischief);
    }
    // With duplicates ruled out above, an equal size means that no kind lacks a row.
    EXPECT_EQ(seen.size(), game::MischiefKindNames().size());
    EXPECT_EQ(list.total, static_cast<int>(game::MischiefKindNames().size()));
    EXPECT_EQ(list.doneCount, 0);
    EXPECT_FALSE(list.open);
    EXPECT_FALSE(list.panel->IsActiveSelf()) << "the list waits for its button";
}

TEST(MischiefList, EachMischiefTicksItsLineWhenItHappensIsKeptOnDiskAndReportsNothingNew) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        SandboxHouse house;
        ASSERT_TRUE(house.loaded);
        house.Seconds(0.5f);
        // Counted after the house has settled, so lines sent while it starts are not taken for the
        // act's.
        const std::size_t before = house.analytics.lines.size();
        c.act(house);
        house.Seconds(2.0f);

        // Keeps only what came after the act: with 5 lines before and 8 now, the last 3 are
        // compared.
        const std::vector<std::string> sent(house.analytics.lines.begin() + static_cast<long>(before),
                                            house.analytics.lines.end());
        EXPECT_EQ(sent, c.reports) << "the list adds nothing to what the objects report";

        game::MischiefList& list = List(house);
        // Read while the house is still running, so a tick that was written only at shutdown would
        // fail here.
        const std::string onDisk = FileText(house.settings.Path() / "prefs.json");
        // Goes through every kind, not just the expected ones, so an act that ticks a neighbour's
        // line is caught too.
        for (std::size_t k = 0; k < game::MischiefKindNames().size(); ++k) {
            const auto kind = static_cast<MischiefKind>(k);
            const bool expected = std::find(c.ticks.begin(), c.ticks.end(), kind) != c.ticks.end();
            EXPECT_EQ(game::mischief::IsDone(kind), expected) << Name(kind);
            EXPECT_EQ(list.RowFor(kind)->done, expected) << Name(kind);
            // The quotes on both sides keep a key from matching inside a longer one. Only the
            // key's presence is tested, so a kind not yet done must be absent from the file, not
            // stored as 0.
            EXPECT_EQ(onDisk.find("\"" + game::mischief::StoredKey(kind) + "\"") != std::string::npos,
                      expected)
                << Name(kind) << ": flushed with the tick";
        }
        EXPECT_EQ(list.doneCount, static_cast<int>(c.ticks.size()));
        EXPECT_EQ(list.tick->PlayCount(), static_cast<int>(c.ticks.size())) << "one chime a tick";
    }
}

TEST(MischiefList, ANewTickPopsACardWithAChimeWhileThePanelIsClosedAndOnlyTheFirstTime) {
    SandboxHouse house;
    ASSERT_TRUE(house.loaded);
    house.Seconds(0.5f);
    game::MischiefList& list = List(house);
    const std::string door = "/House/Kitchen/Fridge/Door";

    ASSERT_TRUE(house.Act(door));
    house.Seconds(0.5f);
    EXPECT_TRUE(list.toast->IsActiveSelf());
    EXPECT_EQ(list.toastLabel->text, "Open the fridge");
    EXPECT_EQ(list.toastIcon->icon, engine::UiIcon::Fridge);
    EXPECT_EQ(list.badge->text, "1/12");
    EXPECT_EQ(list.tick->PlayCount(), 1);
    // Half a second has already passed since the act, so by now the card has had its full time and
    // 0.5 s more.
    house.Seconds(list.toastTime);
    EXPECT_FALSE(list.toast->IsActiveSelf()) << "the card goes by itself";

    // Shut and opened again: already on the list, so nothing springs up.
    ASSERT_TRUE(house.Act(door));
    house.Seconds(0.6f);
    ASSERT_TRUE(house.Act(door));
    house.Seconds(0.5f);
    // The first opening had its card up after the same 0.5 s, so a repeated card would be showing
    // now.
    EXPECT_FALSE(list.toast->IsActiveSelf());
    EXPECT_EQ(list.tick->PlayCount(), 1);
    EXPECT_EQ(list.doneCount, 1);
}

TEST(MischiefList, TicksThatComeTogetherShowTheirCardsOneAfterAnother) {
    SandboxHouse house;
    ASSERT_TRUE(house.loaded);
    house.Seconds(0.5f);
    game::MischiefList& list = List(house);
    ASSERT_TRUE(house.Act(kSausages));
    // No time passes between the two acts, so the second tick arrives while the first one's card
    // is still due.
    ASSERT_TRUE(house.Act(std::string(kSausages) + "/Sausage2"));
    house.Seconds(0.5f);
    // The chimes don't wait for the cards: both have played while the first card is still up.
    EXPECT_EQ(list.tick->PlayCount(), 2);
    EXPECT_EQ(list.toastLabel->text, "Drop the sausages");
    house.Seconds(list.toastTime);
    EXPECT_TRUE(list.toast->IsActiveSelf());
    EXPECT_EQ(list.toastLabel->text, "Eat a sausage");
    // Now 0.5 s plus twice toastTime after the acts. Both cards must be over, so the delay before
    // the first and any gap between the two have to fit into that half second.
    house.Seconds(list.toastTime);
    EXPECT_FALSE(list.toast->IsActiveSelf());
}

TEST(MischiefList, WithThePanelOpenTheLineTicksThereAndNoCardCovers) {
    SandboxHouse house;
    ASSERT_TRUE(house.loaded);
    house.Seconds(0.5f);
    game::MischiefList& list = List(house);
    list.Toggle();
    ASSERT_TRUE(list.open);
    ASSERT_TRUE(house.Act("/House/LivingRoom/TV"));
    house.Seconds(1.5f);
    EXPECT_TRUE(list.RowFor(MischiefKind::TV)->done);
    EXPECT_EQ(list.count->text, "1 of 12 done");
    EXPECT_EQ(list.tick->PlayCount(), 1);
    EXPECT_FALSE(list.toast->IsActiveSelf());
    list.Toggle();
    EXPECT_FALSE(list.panel->IsActiveSelf());
    // Long enough for a card that had merely been held back by the open panel to appear.
    house.Seconds(0.5f);
    EXPECT_FALSE(list.toast->IsActiveSelf()) << "what the panel showed is not shown again";
}

TEST(MischiefList, TicksSurviveARestartAndADamagedFileCostsNoOtherSetting) {
    testing_support::TempDir device;
    {
        // The braces end each house before the next one opens the same directory, which is what
        // makes this a restart.
        SandboxHouse first(true, {640.0f, 360.0f}, device.Path());
        ASSERT_TRUE(first.loaded);
        engine::Prefs::SetInt("music_on", 0);
        engine::Prefs::SetInt("TutorialComplete", 1);
        first.Seconds(0.5f);
        ASSERT_TRUE(first.Act("/House/LivingRoom/TV"));
        first.Seconds(1.5f);
        ASSERT_TRUE(game::mischief::IsDone(MischiefKind::TV));
    }
    {
        SandboxHouse again(true, {640.0f, 360.0f}, device.Path());
        ASSERT_TRUE(again.loaded);
        again.Seconds(0.5f);
        game::MischiefList& list = List(again);
        EXPECT_TRUE(list.RowFor(MischiefKind::TV)->done);
        EXPECT_EQ(list.doneCount, 1);
        EXPECT_EQ(list.badge->text, "1/12");
        EXPECT_FALSE(list.toast->IsActiveSelf()) << "an old tick is no news";
        EXPECT_EQ(list.tick->PlayCount(), 0);
        // The fallback of -1 tells a stored 0 from a missing setting.
        EXPECT_EQ(engine::Prefs::GetInt("music_on", -1), 0);
        // A second tick makes a newer save, which leaves the state with the TV and the two
        // settings in the copy beside it.
        ASSERT_TRUE(again.Act("/House/LivingRoom/FlowerPot"));
        again.Seconds(2.0f);
        ASSERT_TRUE(game::mischief::IsDone(MischiefKind::FlowerPot));
    }
    // The disk spoils the settings file after the pot's tick: the copy kept beside it has everything but that
    // last tick.
    std::ofstream(device.Path() / "prefs.json") << "{\"format\": \"gingerpaw-prefs\", \"values\": {\"mis";
    {
        SandboxHouse after(true, {640.0f, 360.0f}, device.Path());
        ASSERT_TRUE(after.loaded);
        after.Seconds(0.5f);
        EXPECT_EQ(engine::Prefs::GetInt("music_on", -1), 0);
        EXPECT_TRUE(engine::Prefs::HasKey("TutorialComplete"));
        // The pot is not checked, because its tick was the last one and the copy is a step behind.
        EXPECT_TRUE(List(after).RowFor(MischiefKind::TV)->done);
        EXPECT_TRUE(std::filesystem::exists(device.Path() / "prefs.json.damaged-1")) << "set aside, not lost";
    }
}

TEST(MischiefList, AStoredValueTheGameNeverWritesIsNotATickAndTheNextTimeItIsDoneItTicks) {
    testing_support::TempDir device;
    {
        // A settings file whole and checked, holding values for the mischief the game never writes.
        testing_support::ScopedSettings earlier(device.Path());
        // Only a stored 1 counts as done. Of the 7, the -1 and the 1 written here, just the
        // fridge's 1 shows as a tick, hence the single done line below.
        engine::Prefs::SetInt(game::mischief::StoredKey(MischiefKind::TV), 7);
        engine::Prefs::SetInt(game::mischief::StoredKey(MischiefKind::Hamster), -1);
        engine::Prefs::SetInt(game::mischief::StoredKey(MischiefKind::FridgeDoor), 1);
        engine::Prefs::SetInt("music_on", 0);
        // The values must be on disk before this scope ends, since the house reads them from the
        // same directory.
        ASSERT_TRUE(engine::Prefs::Flush());
    }
    SandboxHouse house(true, {640.0f, 360.0f}, device.Path());
    ASSERT_TRUE(house.loaded);
    house.Seconds(0.5f);
    game::MischiefList& list = List(house);
    EXPECT_FALSE(list.RowFor(MischiefKind::TV)->done);
    EXPECT_FALSE(list.RowFor(MischiefKind::Hamster)->done);
    EXPECT_TRUE(list.RowFor(MischiefKind::FridgeDoor)->done);
    EXPECT_EQ(list.doneCount, 1);

    ASSERT_TRUE(house.Act("/House/LivingRoom/TV"));
    house.Seconds(1.5f);
    EXPECT_TRUE(list.RowFor(MischiefKind::TV)->done);
    // The fridge's tick was loaded, not earned in this run, so the one chime is the TV's.
    EXPECT_EQ(list.tick->PlayCount(), 1) << "a tick of its own, with its chime";
    EXPECT_EQ(list.toastLabel->text, "Topple the TV");
    // The new tick overwrites the odd 7 with the 1 that counts.
    EXPECT_EQ(engine::Prefs::GetInt(game::mischief::StoredKey(MischiefKind::TV), 0), 1);
    EXPECT_EQ(engine::Prefs::GetInt("music_on", -1), 0) << "the other settings are kept";
}
