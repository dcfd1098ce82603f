// The demo scene with its sounds, headless on the null device.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>

#include "app/console_session.h"
#include "platform/audio/play_record.h"
#include "platform/audio/stage.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "registry/register_all.h"
#include "support/temp_folder.h"

TEST(DemoSound, TheDemoPlaysItsMusicAndEveryPieceClicksWithoutAnError) {
    platform::RuntimeOptions options;
    options.assetRoot = HALVORN_SOURCE_ASSETS;
    platform::Runtime runtime(AllComponents(), options);
    // Both records are emptied before the scene is loaded, so what is checked below comes from
    // loading and running the demo alone.
    platform::TakePlayedSounds();
    platform::log::TakeRecent();
    std::string error;
    ASSERT_TRUE(runtime.LoadSceneNow("demo", &error)) << error;
    // 150 steps are 2.5 s. At one piece every 30 frames there would be time for more at 91 and
    // 121, so the list below also shows that the launcher stops after three.
    for (int i = 0; i < 150; ++i) {
        runtime.Step(1.0f / 60.0f);
    }
    std::vector<std::string> played;
    for (const platform::PlayedSound& s : platform::TakePlayedSounds()) {
        played.push_back(s.source + " " + s.clip + "@" + std::to_string(s.frame));
    }
    // The launcher places a piece every half second, from its first Start.
    EXPECT_EQ(played, (std::vector<std::string>{"Music title@0", "Demo/Pieces/Piece click@1",
                                                "Demo/Pieces/Piece#1 click@31",
                                                "Demo/Pieces/Piece#2 click@61"}));
    // Covers loading as well as the steps; other kinds of log line are allowed.
    for (const std::string& line : platform::log::TakeRecent()) {
        EXPECT_FALSE(line.starts_with("error: ") || line.starts_with("warning: ")) << line;
    }
}

TEST(DemoSound, TheProgramRunsTheDemoHeadlessWithNothingButItsOwnLines) {
    // A data folder of its own keeps the run apart from saved data and from other tests.
    const testsupport::TempFolder data("demo-sound");
    const consoletest::Outcome run = consoletest::RunGame(
        "--headless --scene demo --frames 120 --data-dir " + data.path().string());
    const std::string& output = run.output;
    EXPECT_EQ(run.status, 0) << output;
    // Searches the whole output for the word, not just line starts as the test above does, so no
    // line may mention it, whatever its prefix.
    EXPECT_EQ(output.find("error"), std::string::npos) << output;
    EXPECT_EQ(output.find("warning"), std::string::npos) << output;
    EXPECT_EQ(output.find("ALSA"), std::string::npos) << "no sound device is tried headless";
}
