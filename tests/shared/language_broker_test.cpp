/*
 * Checks how LanguageBroker turns the stored language code into the words on screen. SetUp writes
 * the tables, and LoadScene places a broker, its labels and a dropdown, whose first frame has
 * already labelled the texts when the checks begin. Tests then change the language through the
 * list or by calling the broker, and look at the labels, the stored code and the log. A language
 * that cannot be loaded leaves the words shown as they were.
 */
#include "shared/language_broker.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/text.h"
#include "platform/ui/text_label.h"
#include "shared/game_world.h"

namespace {

// A scene with a broker over four small tables and three labels: one with a plain and a rich
// text, one whose key no table has, and an entry with no object.
class LanguageBrokerTest : public testing::Test {
  protected:
    // The tables differ on purpose in their plural forms. None has "moves#few", and Romanian alone
    // has "moves#other", so the count test can tell a form that was found from a fall back to the
    // general "moves". The words start with a space because the number is put straight in front of
    // them.
    void SetUp() override {
        world.Write("text/de_DE.json", R"({"title": "Einstellungen", "level": "Stufe",
            "moves": " Züge", "moves#one": " Zug"})");
        world.Write("text/en_US.json", R"({"title": "Settings", "level": "Level",
            "moves": " moves", "moves#one": " move"})");
        world.Write("text/fr_FR.json", R"({"title": "Paramètres", "level": "Niveau",
            "moves": " coups", "moves#one": " coup"})");
        world.Write("text/ro_RO.json", R"({"title": "Setări", "level": "Nivel",
            "moves": " mutări", "moves#one": " mutare", "moves#other": " de mutări"})");
    }

    // The argument is pasted into the broker's JSON as its table fields, so a test can leave
    // languages out by passing fewer of them.
    void LoadScene(const std::string& tables = R"("AppText_de_DE": "de_DE",
        "AppText_en_US": "en_US", "AppText_fr_FR": "fr_FR", "AppText_ro_RO": "ro_RO")") {
        // Picking an entry in List calls ChangeLanguage on List itself, where the
        // LanguageController sits, with the Broker object as argument. The fifth option, Klingon,
        // has no table.
        world.Load(R"({"objects": [
          {"name": "Broker", "components": [{"type": "LanguageBroker", )" +
                   tables + R"(,
            "ScreenText": [
              {"textCapableObject": "Title", "sheetKey": "title"},
              {"textCapableObject": "Odd", "sheetKey": "no_such_key"},
              {"textCapableObject": null, "sheetKey": "title"}]}]},
          {"name": "Title", "components": [{"type": "Text", "Content": "-"},
                                           {"type": "TextLabel", "Content": "-"}]},
          {"name": "Odd", "components": [{"type": "Text", "Content": "as placed"}]},
          {"name": "List", "components": [{"type": "Dropdown", "Options": [
              {"Text": "Deutsch"}, {"Text": "English"}, {"Text": "Français"}, {"Text": "Română"},
              {"Text": "Klingon"}],
            "OnValueChanged": [{"target": "List", "operation": "ChangeLanguage",
                                "argument": {"object": "Broker"}}]},
            {"type": "LanguageController"}]}]})");
    }

    std::string Title() { return world.Get<platform::Text>("Title").Content; }
    std::string RichTitle() { return world.Get<platform::TextLabel>("Title").Content; }
    LanguageBroker& broker() { return world.Get<LanguageBroker>("Broker"); }

    gametest::GameWorld world;
};

TEST_F(LanguageBrokerTest, FreshInstallSpeaksEnglishIntoPlainAndRichTexts) {
    LoadScene();
    EXPECT_EQ(Title(), "Settings");
    EXPECT_EQ(RichTitle(), "Settings");
    // A key that no table holds leaves the label with its placed text; the key itself is not
    // written into it.
    EXPECT_EQ(world.Get<platform::Text>("Odd").Content, "as placed");
    EXPECT_EQ(broker().GetWords("level"), "Level");
    const auto lines = platform::log::TakeRecent();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "test"), 1) << "one line per pass";
}

TEST_F(LanguageBrokerTest, StoredCodePicksTheTableAndAnythingElseIsEnglish) {
    // Besides the four codes, the cases hold a code without a table, a label in place of a code,
    // and an empty string; these three come out as English.
    const std::pair<std::string, std::string> cases[] = {{"de_DE", "Einstellungen"},
                                                         {"fr_FR", "Paramètres"},
                                                         {"ro_RO", "Setări"},
                                                         {"en_US", "Settings"},
                                                         {"es_ES", "Settings"},
                                                         {"Deutsch", "Settings"},
                                                         {"", "Settings"}};
    for (const auto& [code, title] : cases) {
        // Stored before LoadScene because the broker has chosen its table by the time the first
        // frame ends. The same world is loaded again for the next case.
        world.prefs().SetString("LangCode", code);
        LoadScene();
        EXPECT_EQ(Title(), title) << "LangCode " << code;
    }
}

TEST_F(LanguageBrokerTest, PickingFromTheListStoresTheCodeAndRelabelsAtOnce) {
    LoadScene();
    auto& list = world.Get<platform::Dropdown>("List");
    // Options count from 0, so 3 is "Română" and the 4 further down is "Klingon".
    list.Pick(3);
    EXPECT_EQ(world.prefs().GetString("LangCode"), "ro_RO");
    EXPECT_EQ(Title(), "Setări");
    EXPECT_EQ(RichTitle(), "Setări");
    EXPECT_EQ(broker().GetWords("level"), "Nivel");
    list.Pick(4);  // a label outside the table
    // The fallback is stored too: en_US replaces the ro_RO of the first pick instead of leaving it
    // in place.
    EXPECT_EQ(world.prefs().GetString("LangCode"), "en_US");
    EXPECT_EQ(Title(), "Settings");
}

TEST_F(LanguageBrokerTest, MissingTableKeepsTheLanguageShownButStoresTheChoice) {
    // The broker gets the English table alone, so German is a known language with nothing to load.
    LoadScene(R"("AppText_en_US": "en_US")");
    broker().ChangeLanguage("Deutsch");
    // The stored code and the words shown part ways here: de_DE is kept as the choice while title
    // and GetWords stay English.
    EXPECT_EQ(world.prefs().GetString("LangCode"), "de_DE");
    EXPECT_EQ(Title(), "Settings");
    EXPECT_EQ(broker().GetWords("level"), "Level");
}

TEST_F(LanguageBrokerTest, DamagedTableIsReportedAndChangesNothing) {
    // Replaces the French table from SetUp with valid JSON whose value is a number instead of a
    // string.
    world.Write("text/fr_FR.json", R"({"title": 3})");
    LoadScene();
    // Drops the lines from loading the scene, so an error found below comes from the
    // ChangeLanguage call.
    platform::log::TakeRecent();
    broker().ChangeLanguage("Français");
    const auto lines = platform::log::TakeRecent();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.starts_with("error: "); }));
    EXPECT_EQ(Title(), "Settings");
    EXPECT_EQ(broker().GetWords("level"), "Level");
}

TEST_F(LanguageBrokerTest, UnknownKeyGivesTheKeyBack) {
    LoadScene();
    EXPECT_EQ(broker().GetWords("flips_left"), "flips_left");
}

TEST_F(LanguageBrokerTest, CountsPickTheirFormByTheNumberAndFallBackToTheGeneralKey) {
    LoadScene();
    // Romanian 2 and 19 take the few form, which the table lacks, so they fall back to " mutări";
    // 20 takes "moves#other" and gives "20 de mutări"; 102 counts like 2 again. French treats 0 as
    // singular, giving "0 coup", where English gives "0 moves".
    struct Case {
        const char* label;
        int count;
        const char* expected;
    } const cases[] = {
        {"English", 1, "1 move"},      {"English", 0, "0 moves"},   {"English", 2, "2 moves"},
        {"Deutsch", 1, "1 Zug"},       {"Deutsch", 2, "2 Züge"},    {"Français", 0, "0 coup"},
        {"Français", 1, "1 coup"},     {"Français", 2, "2 coups"},  {"Română", 1, "1 mutare"},
        {"Română", 2, "2 mutări"},     {"Română", 19, "19 mutări"}, {"Română", 20, "20 de mutări"},
        {"Română", 102, "102 mutări"},
    };
    // The language stays set from one case to the next. The check after the loop relies on the
    // last case being Romanian, which is why it expects "Setări".
    for (const Case& c : cases) {
        broker().ChangeLanguage(c.label);
        EXPECT_EQ(broker().CountWords(c.count, "moves"), c.expected) << c.label;
    }
    // A key without forms is its general text after every number.
    EXPECT_EQ(broker().CountWords(3, "title"), "3Setări");
}

}  // namespace
