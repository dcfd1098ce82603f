// The shipped achievement list and the tracker's rules describe the same achievements, and every
// one of them can be read in all four languages.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// Gives back the whole document by value. A caller has to keep it in a variable, because
// ComponentOf hands out references into it. A missing file leaves the stream with nothing to read,
// and json::parse then throws, which fails the test.
json Read(const std::string& relative) {
    std::ifstream in(std::filesystem::path(HALVORN_SOURCE_ASSETS) / relative);
    return json::parse(in);
}

// Returns the first component of the given type as a reference into the object passed in, so that
// object has to outlive the result. A missing type throws, as there is no element to refer to.
const json& ComponentOf(const json& object, const std::string& type) {
    for (const json& component : object["components"]) {
        if (component["type"] == type) {
            return component;
        }
    }
    throw std::runtime_error("no " + type);
}

}  // namespace

TEST(AchievementList, EveryAchievementHasOneRuleAndTextsInEveryLanguage) {
    const json screen = Read("templates/achievements-screen.json")["object"];
    const json* boardObject = nullptr;
    for (const json& child : screen["children"]) {
        if (child["name"] == "List") {
            boardObject = &child["children"][0];
        }
    }
    ASSERT_NE(boardObject, nullptr);
    const json& pool = ComponentOf(*boardObject, "AchievementBoardController")["AchievementPool"];
    const json notice = Read("templates/achievement-notice.json")["object"];
    const json& rules = ComponentOf(notice, "AchievementTracker")["Rules"];

    std::set<std::string> ruled;
    for (const json& rule : rules) {
        // insert reports false in second when the Uid is already in the set, which is how a
        // duplicate rule shows up.
        EXPECT_TRUE(ruled.insert(rule["Uid"].get<std::string>()).second)
            << "two rules for " << rule["Uid"];
        const std::string kind = rule["Kind"];
        EXPECT_TRUE(kind == "Counters" || kind == "Mastery" || kind == "Moment") << kind;
        EXPECT_FALSE(rule["Sources"].empty()) << rule["Uid"];
    }
    std::set<std::string> listed;
    int secrets = 0;
    for (const json& achievement : pool) {
        const std::string uid = achievement["Uid"];
        EXPECT_TRUE(listed.insert(uid).second) << "listed twice: " << uid;
        EXPECT_TRUE(ruled.count(uid)) << uid << " has no rule, so play never unlocks it";
        // A bool adds 0 or 1, and an achievement without the isHidden key counts as not hidden.
        secrets += achievement.value("isHidden", false);
        for (const char* language : {"de_DE", "en_US", "fr_FR", "ro_RO"}) {
            const json table = Read(std::string("text/") + language + ".json");
            for (const char* field : {"Title", "Description"}) {
                EXPECT_TRUE(table.contains(achievement[field].get<std::string>()))
                    << language << " lacks " << achievement[field];
            }
        }
    }
    // The loop above catches an achievement without a rule. Comparing the whole sets also catches
    // a rule whose achievement is not listed.
    EXPECT_EQ(listed, ruled);
    // Two empty sets would be equal as well, so a lower bound is needed here.
    EXPECT_GE(listed.size(), 15u);
    EXPECT_GE(secrets, 1);
}
