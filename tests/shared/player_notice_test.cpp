// When nothing on the device opens a link or takes a shared picture, the player is told on
// screen: what did not open, and for a picture where it was saved.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/core/preferences.h"
#include "platform/core/runtime.h"
#include "platform/loop/driver.h"
#include "platform/services/app_services.h"
#include "platform/services/notices.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "registry/register_all.h"
#include "shared/player_notice.h"
#include "shared/preference_keys.h"
#include "support/temp_folder.h"

namespace {

// A handler script that ends with the given status, after a pause when asked.
std::string Handler(const testsupport::TempFolder& folder, const std::string& name,
                    const std::string& body) {
    // The temporary stream closes at the end of its statement, so the whole script is written
    // before it is made executable and can be started.
    const auto script = folder / name;
    std::ofstream(script) << "#!/bin/sh\n" << body << "\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    return script.string();
}

// Waits (in real time, bounded) until every started handler has exited.
void HandlersExit() {
    // A steady clock keeps the bound independent of changes to the system time. When the 20
    // seconds run out the function simply returns, leaving it to the caller's expectations to
    // notice.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (platform::RunningHandlers() > 0 && std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Looks up the expected wording in the shipped text table, so rewording a notice does not break
// the test. A missing key throws from at() and fails the test.
std::string Table(const char* code, const char* key) {
    std::ifstream file(std::string(HALVORN_SOURCE_ASSETS) + "/text/" + code + ".json");
    return nlohmann::json::parse(file).at(key).get<std::string>();
}

}  // namespace

// Two clocks are at work: the scripts run and exit in real time, while Notices sees only the
// seconds passed to it. The watch starts at 10, so a case with 0.5 is checked at 10.5 without any
// waiting.
TEST(Notices, AWatchedHandlerIsToldOnlyWhenItFails) {
    const testsupport::TempFolder temp("notices");
    struct Case {
        const char* handler;  // the script's body; empty: a program that does not exist
        double checkedAfter;  // seconds on the runtime's clock when Check looks
        bool told;
    };
    // The last row separates a late look from a slow handler: the script had already failed, so
    // its status counts even though the check comes a second after patience ran out.
    const Case cases[] = {
        {"exit 0", 0.5, false},  // it opened the target
        {"exit 3", 0.5, true},   // xdg-open: nothing opens this kind of target
        {"", 0, true},           // could not start: told at once
        {"exit 4", 0.5, true},   // the program it started failed
        {"exit 3", 1 + platform::Notices::kPatienceSeconds, true},  // failed, looked at late
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.handler) + " checked after " + std::to_string(c.checkedAfter));
        // The numbered name gives each script its own file, so no case rewrites one that an
        // earlier case started.
        const std::string program = c.handler[0] == '\0'
                                        ? (temp / "no-such-program").string()
                                        : Handler(temp, "h" + std::to_string(n++), c.handler);
        platform::SetDesktopHandler(program);
        platform::Notices notices;
        const platform::HandlerOutcome outcome = platform::StartDesktopHandler("https://x.test");
        notices.PostIfFails(outcome, {"k", "https://x.test"}, 10);
        // The exit must come before the check; a script still running would be watched on instead
        // of judged by its status.
        HandlersExit();
        notices.Check(10 + c.checkedAfter);
        EXPECT_EQ(notices.record().size(), c.told ? 1u : 0u);
        EXPECT_FALSE(notices.Watching()) << "an exited handler is settled";
    }
    platform::SetDesktopHandler("");
}

// The script really sleeps for a second, while the checks at 0.1 and just past the patience limit
// follow each other at once. Both therefore find it running, and the second one ends the watch.
TEST(Notices, AHandlerStillRunningWhenPatienceEndsHasTakenTheTarget) {
    const testsupport::TempFolder temp("notices");
    platform::SetDesktopHandler(Handler(temp, "slow", "sleep 1; exit 3"));
    platform::Notices notices;
    notices.PostIfFails(platform::StartDesktopHandler("https://x.test"), {"k", ""}, 0);
    EXPECT_TRUE(notices.Check(0.1)) << "still running, still watched";
    EXPECT_FALSE(notices.Check(platform::Notices::kPatienceSeconds + 0.1));
    // Now the script has ended with status 3, but the watch was already given up, so the late
    // failure must not be posted.
    HandlersExit();
    EXPECT_FALSE(notices.Check(platform::Notices::kPatienceSeconds + 0.2));
    EXPECT_TRUE(notices.record().empty()) << "a browser that runs on is not a failure";
    platform::SetDesktopHandler("");
}

// The detail replaces the {} mark; a text without the mark gets it on a new line, and an empty
// detail adds no line at all.
TEST(PlayerNotice, TheDetailTakesItsPlaceInTheText) {
    EXPECT_EQ(PlayerNotice::Compose("Its address: {}.", "https://x.test"),
              "Its address: https://x.test.");
    EXPECT_EQ(PlayerNotice::Compose("Nothing opens it", "/a b/c.png"),
              "Nothing opens it\n/a b/c.png");
    EXPECT_EQ(PlayerNotice::Compose("Nothing opens it", ""), "Nothing opens it");
}

// Through the shipped scenes: the gate's "Read" links and both games' share buttons.
TEST(PlayerNotice, ALinkOrShareThatNothingOpensIsShownInThePlayersLanguage) {
    platform::log::SetEchoToStderr(false);
    const testsupport::TempFolder temp("unopened");
    // Shared pictures are written to the cache directory, so pointing it at the temporary folder
    // makes the path in the saved-picture notice predictable.
    platform::SetCacheDirectory(temp.path());
    struct Case {
        const char* scene;
        const char* shell;
        const char* button;  // pressed once the scene has run for a second
        const char* language;
        const char* handler;  // empty: none is installed
        const char* key;      // the notice told, or nullptr for none
        std::string detail;
    };
    const std::string terms = (std::filesystem::path(HALVORN_SOURCE_ASSETS) / "legal/terms.html");
    const std::string picture = (temp / "shared img.png").string();
    // An empty button selects the share route, otherwise the named link is pressed. The rows with
    // exit 0 are the counterpart: the handler took the target, so no notice may appear. The
    // picture's file name contains a space, which has to reach the notice intact.
    const Case cases[] = {
        {"gate", "Gate", "Gate/Form/Panel/Terms/Read", "en_US", "", "notice_link_unopened", terms},
        {"gate", "Gate", "Gate/Form/Panel/Terms/Read", "de_DE", "exit 3", "notice_link_unopened",
         terms},
        {"gate", "Gate", "Gate/Form/Panel/Terms/Read", "fr_FR", "exit 0", nullptr, ""},
        {"memory", "Memory", "", "ro_RO", "exit 4", "notice_share_saved", picture},
        {"merge", "Merge", "", "en_US", "exit 3", "notice_share_saved", picture},
        {"merge", "Merge", "", "de_DE", "exit 0", nullptr, ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.language + " handler: " + c.handler);
        platform::SetDesktopHandler(c.handler[0] == '\0'
                                        ? (temp / "no-such-program").string()
                                        : Handler(temp, "h" + std::to_string(n++), c.handler));
        platform::RuntimeOptions options;
        options.assetRoot = HALVORN_SOURCE_ASSETS;
        // Each case builds a fresh runtime and driver, so a notice shown by one case cannot be
        // mistaken for the next one's.
        platform::Runtime runtime(AllComponents(), options);
        platform::DriverOptions screen;
        screen.drawing = std::string(c.scene) != "gate";  // a share captures the drawn frame
        platform::Driver driver(runtime, screen);
        // Stored preferences are cleared and the language set before the scene loads, so the scene
        // starts in the language under test and without earlier choices.
        runtime.prefs().DeleteAll();
        runtime.prefs().SetString(PreferenceKeys::kLangCode, c.language);
        std::string error;
        ASSERT_TRUE(runtime.LoadSceneNow(c.scene, &error)) << error;
        for (int i = 0; i < 60; ++i) {
            driver.RunFrame(1.0 / 60);
        }
        if (c.button[0] != '\0') {
            platform::Object* read = runtime.FindObject(c.button);
            ASSERT_NE(read, nullptr);
            ASSERT_TRUE(read->activeInHierarchy()) << "the link shows";
            // Press acts on the button directly, without an injected touch, which is why the check
            // above has to establish that the link is visible.
            read->GetComponent<platform::Button>()->Press();
        } else {
            const char* end =
                std::string(c.scene) == "memory" ? "EndGameController" : "EndGameControllerTovik";
            platform::Object* screens = runtime.FindObject(std::string(c.shell) + "/Screens");
            platform::Component* controller = nullptr;
            // The controller sits on one of the children of Screens, and the search goes by
            // component because the two games use different classes for it.
            for (size_t i = 0; i < screens->childCount() && controller == nullptr; ++i) {
                controller = screens->child(i)->FindComponent(end);
            }
            ASSERT_NE(controller, nullptr);
            // No game has been played to its end, so the end screen may be inactive. An object is
            // active only if its ancestors are too, hence the walk up to the root.
            for (platform::Object* o = &controller->object(); o != nullptr; o = o->parent()) {
                o->SetActive(true);
            }
            // Calls the operation by its name, which works for both controller classes without
            // knowing their types here.
            ASSERT_TRUE(platform::CallOperation(*controller, "share", {}).ok());
            driver.RunFrame(1.0 / 60);  // the picture is taken at the end of a drawn frame
        }
        // Order matters: the handler has to finish in real time first, and the frames that follow
        // give the runtime the chance to see its status and bring up the notice.
        HandlersExit();
        for (int i = 0; i < 20; ++i) {
            driver.RunFrame(1.0 / 60);
        }
        platform::Object* notice = runtime.FindObject(std::string(c.shell) + "/PlayerNotice/Panel");
        platform::Object* message =
            runtime.FindObject(std::string(c.shell) + "/PlayerNotice/Panel/Message");
        ASSERT_NE(notice, nullptr);
        ASSERT_NE(message, nullptr);
        const std::string shown = message->GetComponent<platform::Text>()->Content;
        // Silence is checked twice, by the untouched message and by the panel's animation state,
        // since either alone could hide a half-shown notice.
        if (c.key == nullptr) {
            EXPECT_EQ(shown, "");
            EXPECT_EQ(notice->GetComponent<platform::Animator>()->CurrentState(), "Hidden");
            continue;
        }
        // Compares the full text, so the wrong language, the wrong notice and a wrong path all
        // fail here.
        EXPECT_EQ(shown, PlayerNotice::Compose(Table(c.language, c.key), c.detail));
        EXPECT_EQ(notice->GetComponent<platform::Animator>()->CurrentState(), "Show");
    }
    platform::SetDesktopHandler("");
    platform::SetCacheDirectory({});
}
