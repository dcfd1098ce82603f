// The achievements board: which face each entry shows, what the faces say, the counter and the
// bar, and a rebuild that replaces the previous entries at once.

#include "memory/shell/achievement_board_controller.h"

#include <gtest/gtest.h>

#include <string>

#include "memory/memory_world.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/text_label.h"

namespace memorytest {
namespace {

// A screen with a hidden entry prototype, the board, its counter and its bar, under a language
// broker whose tables know one achievement's title and description. The pool: an ordinary
// achievement, a secret one and one named by keys of the tables.
class Board : public ::testing::Test {
  protected:
    // Writes the same two keys into the table of each of the four languages, so a test changes the
    // expected wording through LangCode alone. The German, French and Romanian texts hold letters
    // whose capitals lie outside plain ASCII, such as ß, é and ț.
    void SetUp() override {
        world.Write("text/en_US.json",
                    R"({"ach_title": "Big finder", "ach_text": "Find ten pairs"})");
        world.Write("text/de_DE.json",
                    R"({"ach_title": "Größter Fund", "ach_text": "Zehn Paare über Nacht"})");
        world.Write("text/fr_FR.json",
                    R"({"ach_title": "Grande trouvaille", "ach_text": "Trouve dix paires"})");
        world.Write("text/ro_RO.json",
                    R"({"ach_title": "Știința perechilor", "ach_text": "Găsește zece perechi"})");
    }

    // Stores the language first, then loads the scene, so LangCode is already in place when the
    // broker comes up. It builds no entries: each test calls EvaluateAchievements itself. Tests
    // that wipe the preferences must do so before this call, because the wipe takes LangCode with
    // it.
    void Open(const std::string& lang = "en_US") {
        world.prefs().SetString("LangCode", lang);
        // The counter starts as "-" and the bar at 50, values that no test here expects, so a
        // board that left them untouched would fail. The order of the children matters too: the
        // helpers below address faces and lines by index.
        world.Load(R"({ "objects": [ { "name": "Shell", "components": [ { "type": "LanguageBroker",
            "AppText_de_DE": "de_DE", "AppText_en_US": "en_US", "AppText_fr_FR": "fr_FR",
            "AppText_ro_RO": "ro_RO" } ],
          "children": [ { "name": "Screen", "children": [
            { "name": "Entry", "active": false, "children": [
              { "name": "Locked", "children": [
                { "name": "Description", "components": [ { "type": "Text" } ] },
                { "name": "Title", "components": [ { "type": "Text" }, { "type": "TextLabel" } ] } ] },
              { "name": "Unlocked", "active": false, "children": [
                { "name": "Date", "components": [ { "type": "Text" } ] },
                { "name": "Description", "components": [ { "type": "Text" } ] },
                { "name": "Title", "components": [ { "type": "Text" } ] },
                { "name": "Icon", "components": [ { "type": "Image" } ] } ] },
              { "name": "Hidden", "active": false } ] },
            { "name": "List", "components": [ { "type": "AchievementBoardController",
                "Template": "Shell/Screen/Entry", "SliderText": "Shell/Screen/Count",
                "SliderFill": "Shell/Screen/Bar",
                "AchievementPool": [
                  { "Icon": "face-1", "Uid": "first", "Title": "First steps",
                    "Description": "Finish a level" },
                  { "Icon": "face-2", "Uid": "owl", "Title": "Night owl",
                    "Description": "Play after midnight", "isHidden": true },
                  { "Icon": "face-3", "Uid": "finder", "Title": "ach_title",
                    "Description": "ach_text" } ] } ] },
            { "name": "Count", "components": [ { "type": "Text", "Content": "-" } ] },
            { "name": "Bar", "components": [ { "type": "Slider", "Value": 50, "MaxValue": 100 } ] }
          ] } ] } ] })");
    }

    // Looked up anew on each call, since a test may open the scene several times and a reference
    // kept from before would belong to the earlier load.
    AchievementBoardController& board() {
        return world.Get<AchievementBoardController>("Shell/Screen/List");
    }
    platform::Object& list() { return world.Find("Shell/Screen/List"); }
    // Faces by index: 0 is locked, 1 is unlocked, 2 is secret. The index follows the order of the
    // children in the scene text above.
    platform::Object& Face(size_t entry, size_t face) { return *list().child(entry)->child(face); }
    // Which face an entry shows; "none" or "several" when the entry is broken.
    std::string Shown(size_t entry) {
        std::string shown = "none";
        // The first active face gives its name and a second one turns the answer into "several",
        // which then sticks. With locked and hidden both active, the value goes from "none" to
        // "locked" to "several".
        for (auto [face, name] : {std::pair{0, "locked"}, {1, "unlocked"}, {2, "hidden"}}) {
            if (Face(entry, face).activeSelf()) {
                shown = shown == "none" ? name : "several";
            }
        }
        return shown;
    }
    // The line index depends on the face. On the locked face 0 is the description and 1 the title;
    // on the unlocked face 0 is the date, 1 the description, 2 the title and 3 the icon, which has
    // no Text to read.
    std::string TextOf(size_t entry, size_t face, size_t line) {
        return Face(entry, face).child(line)->GetComponent<platform::Text>()->Content;
    }
    std::string Counter() { return world.Get<platform::Text>("Shell/Screen/Count").Content; }
    float Bar() { return world.Get<platform::Slider>("Shell/Screen/Bar").Value; }

    // Writes the stored form of an unlock directly, without a tracker: for "first" that is the
    // integer 1 under "Achievementfirst" and the day under "AchievementDatefirst". An empty date
    // is stored as an empty text.
    void Unlock(const std::string& uid, const std::string& date) {
        world.prefs().SetInt("Achievement" + uid, 1);
        world.prefs().SetString("AchievementDate" + uid, date);
    }

    // One world serves the whole test, so its preferences outlive every Open. That is why the
    // loops below either wipe them or rely on them.
    MemoryWorld world;
};

TEST_F(Board, NothingUnlockedShowsLockedAndSecretFacesAndAnEmptyCount) {
    Open();
    board().EvaluateAchievements();
    // Fatal on purpose: the checks that follow index into these three children.
    ASSERT_EQ(list().childCount(), 3u);
    EXPECT_EQ(Shown(0), "locked");
    EXPECT_EQ(Shown(1), "hidden");
    EXPECT_EQ(Shown(2), "locked");
    for (size_t i = 0; i < 3; ++i) {
        // The prototype is inactive, so a copy becomes visible only if the board switches it on.
        EXPECT_TRUE(list().child(i)->activeInHierarchy()) << "every copy is shown";
    }
    EXPECT_EQ(TextOf(0, 0, 0), "FINISH A LEVEL");
    EXPECT_EQ(TextOf(0, 0, 1), "FIRST STEPS");
    EXPECT_EQ(Face(0, 0).child(1)->GetComponent<platform::TextLabel>()->Content, "FIRST STEPS")
        << "a rich label on the same object says the same";
    EXPECT_EQ(Counter(), "0 / 3");
    EXPECT_EQ(Bar(), 0);
    EXPECT_EQ(board().AchievementsCounter, 0);
    EXPECT_FALSE(world.Find("Shell/Screen/Entry").activeSelf()) << "the prototype stays hidden";
}

// The unlock counts only when the stored value is the integer 1. Other integers, the text "1" and
// a date on its own all leave the secret face showing.
TEST_F(Board, OnlyAStoredOneUnlocksAndTheUnlockedFaceReplacesTheSecretOne) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*store)(platform::Preferences&);
        bool unlocked;
    } const cases[] = {
        {"holds 1", [](platform::Preferences& p) { p.SetInt("Achievementowl", 1); }, true},
        {"holds 2", [](platform::Preferences& p) { p.SetInt("Achievementowl", 2); }, false},
        {"holds 0", [](platform::Preferences& p) { p.SetInt("Achievementowl", 0); }, false},
        {"holds the text 1", [](platform::Preferences& p) { p.SetString("Achievementowl", "1"); },
         false},
        {"only a date", [](platform::Preferences& p) { p.SetString("AchievementDateowl", "x"); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without the wipe, the key stored by one case would still unlock the achievement in the
        // next.
        world.prefs().DeleteAll();
        c.store(world.prefs());
        Open();
        board().EvaluateAchievements();
        EXPECT_EQ(Shown(1), c.unlocked ? "unlocked" : "hidden");
        EXPECT_EQ(board().AchievementsCounter, c.unlocked ? 1 : 0);
    }
}

TEST_F(Board, TheUnlockedFaceShowsDateTitleDescriptionAndIcon) {
    Unlock("first", "2026-12-23");
    world.prefs().SetInt("Achievementowl", 1);  // no date stored
    Open();
    board().EvaluateAchievements();
    EXPECT_EQ(Shown(0), "unlocked");
    // The stored stamp is in year-month-day order; the default language en_US turns it into
    // month/day/year.
    EXPECT_EQ(TextOf(0, 1, 0), "12/23/2026");
    EXPECT_EQ(TextOf(0, 1, 1), "FINISH A LEVEL");
    EXPECT_EQ(TextOf(0, 1, 2), "FIRST STEPS");
    EXPECT_EQ(Face(0, 1).child(3)->GetComponent<platform::Image>()->PictureName(), "face-1");
    EXPECT_EQ(Shown(1), "unlocked");
    EXPECT_EQ(TextOf(1, 1, 0), "") << "no stored date, no date";
    EXPECT_EQ(TextOf(1, 1, 2), "NIGHT OWL");
    EXPECT_EQ(Face(1, 1).child(3)->GetComponent<platform::Image>()->PictureName(), "face-2");
    EXPECT_EQ(Shown(2), "locked");
    EXPECT_EQ(Counter(), "2 / 3");
    // Two of three is 66.67 percent, and the bar drops the fraction.
    EXPECT_EQ(Bar(), 66);
}

TEST_F(Board, ADayUnlockedUnderOneLanguageReadsInTheCurrentOnesForm) {
    // A stamp, and a day an earlier version stored in German form while the player spoke German.
    Unlock("first", "2026-12-23");
    // Both forms in the store must be readable whatever the current language is, so the stored
    // form cannot be guessed from LangCode.
    Unlock("owl", "24.12.2026");
    const std::pair<const char*, std::pair<const char*, const char*>> languages[] = {
        {"de_DE", {"23.12.2026", "24.12.2026"}},
        {"en_US", {"12/23/2026", "12/24/2026"}},
        {"fr_FR", {"23/12/2026", "24/12/2026"}},
        {"ro_RO", {"23.12.2026", "24.12.2026"}},
    };
    for (const auto& [code, shown] : languages) {
        // The preferences are not wiped between languages: the same two stored days are read four
        // times, and only LangCode changes.
        Open(code);
        board().EvaluateAchievements();
        EXPECT_EQ(TextOf(0, 1, 0), shown.first) << code;
        EXPECT_EQ(TextOf(1, 1, 0), shown.second) << code;
    }
}

TEST_F(Board, ARebuildReplacesTheEntriesAtOnce) {
    Open();
    board().EvaluateAchievements();
    // Kept to tell the two builds apart. It may be dereferenced only until the next frame runs,
    // because the old entries are destroyed by then.
    platform::Object* before = list().child(0);
    Unlock("finder", "1/2/2026");
    board().EvaluateAchievements();  // the same frame: the first build's entries are not gone yet
    // Three and not six: the old entries must leave the list during the rebuild itself, although
    // they still exist until the frame ends.
    ASSERT_EQ(list().childCount(), 3u);
    EXPECT_NE(list().child(0), before);
    EXPECT_FALSE(before->activeInHierarchy()) << "the old entry is hidden at once";
    EXPECT_EQ(Shown(2), "unlocked");
    EXPECT_EQ(Counter(), "1 / 3");
    world.Frames(2);
    EXPECT_EQ(list().childCount(), 3u);
    // The prototype still stands under Shell/Screen, as the next check shows, so this bare name
    // does not reach it.
    EXPECT_EQ(world.runtime().FindObject("Entry"), nullptr) << "old entries are destroyed";
    EXPECT_EQ(world.Find("Shell/Screen/Entry").childCount(), 3u) << "the prototype is whole";
}

// The percentage is unlocked * 100 / total without its fraction: 1 of 3 gives 33. An empty pool
// must give 0 rather than divide by zero.
TEST_F(Board, CounterAndBarInWholePercentRoundedDown) {
    struct Case {
        int achievements;
        int unlocked;
        const char* counter;
        float bar;
    } const cases[] = {
        {10, 3, "3 / 10", 30},
        {3, 1, "1 / 3", 33},
        {3, 3, "3 / 3", 100},
        {0, 0, "0 / 0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counter);
        world.prefs().DeleteAll();
        Open();
        // Must follow Open, because loading the scene fills the pool with its own three
        // achievements.
        board().AchievementPool.clear();
        for (int i = 0; i < c.achievements; ++i) {
            // In order: no icon, the uid, the title, the description, and not secret. The uids a0,
            // a1 and so on match those unlocked below.
            board().AchievementPool.push_back({nullptr, "a" + std::to_string(i), "t", "d", false});
            if (i < c.unlocked) {
                Unlock("a" + std::to_string(i), "");
            }
        }
        board().EvaluateAchievements();
        EXPECT_EQ(list().childCount(), static_cast<size_t>(c.achievements));
        EXPECT_EQ(Counter(), c.counter);
        EXPECT_EQ(Bar(), c.bar);
    }
}

// Translation has to come before the capitals: "ACH_TITLE" would no longer match the key
// "ach_title". In German the ß grows to two letters, so "Größter" becomes "GRÖSSTER".
TEST_F(Board, TextsAreTranslatedThenWrittenInTheLanguagesCapitals) {
    struct Case {
        const char* lang;
        const char* title;
        const char* description;
    } const cases[] = {
        {"en_US", "BIG FINDER", "FIND TEN PAIRS"},
        {"de_DE", "GRÖSSTER FUND", "ZEHN PAARE ÜBER NACHT"},
        {"fr_FR", "GRANDE TROUVAILLE", "TROUVE DIX PAIRES"},
        {"ro_RO", "ȘTIINȚA PERECHILOR", "GĂSEȘTE ZECE PERECHI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        world.prefs().DeleteAll();
        Open(c.lang);
        board().EvaluateAchievements();
        EXPECT_EQ(TextOf(2, 0, 1), c.title);
        EXPECT_EQ(TextOf(2, 0, 0), c.description);
        EXPECT_EQ(TextOf(0, 0, 1), "FIRST STEPS") << "a title that is no key stays itself";
    }
    // The scene of the last case, ro_RO, is still loaded, hence the Romanian title below. This
    // date fits none of the known forms, so it is shown as stored apart from the capitals.
    Unlock("finder", "déc. 23");
    board().EvaluateAchievements();
    EXPECT_EQ(TextOf(2, 1, 0), "DÉC. 23") << "the stored date is shown in capitals too";
    EXPECT_EQ(TextOf(2, 1, 2), "ȘTIINȚA PERECHILOR");
}

}  // namespace
}  // namespace memorytest
