// The demo scene with its sounds, headless on the null device.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>

#include "platform/audio/play_record.h"
#include "platform/audio/stage.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "registry/register_all.h"

TEST(DemoSound, TheDemoPlaysItsMusicAndEveryPieceClicksWithoutAnError) {
    platform::RuntimeOptions options;
    options.assetRoot = HALVORN_SOURCE_ASSETS;
    platform::Runtime runtime(AllComponents(), options);
    platform::TakePlayedSounds();
    platform::log::TakeRecent();
    std::string error;
    ASSERT_TRUE(runtime.LoadSceneNow("demo", &error)) << error;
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
    for (const std::string& line : platform::log::TakeRecent()) {
        EXPECT_FALSE(line.starts_with("error: ") || line.starts_with("warning: ")) << line;
    }
}

TEST(DemoSound, TheProgramRunsTheDemoHeadlessWithNothingButItsOwnLines) {
    const auto data = platformtest::TempFolder("demo-sound");
    const std::string command = std::string(HALVORN_EXECUTABLE) +
                                " --headless --scene demo --frames 120 --data-dir " +
                                data.string() + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    std::array<char, 4096> buffer;
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) {
        output.append(buffer.data(), n);
    }
    EXPECT_EQ(pclose(pipe), 0) << output;
    EXPECT_EQ(output.find("error"), std::string::npos) << output;
    EXPECT_EQ(output.find("warning"), std::string::npos) << output;
    EXPECT_EQ(output.find("ALSA"), std::string::npos) << "no sound device is tried headless";
    std::filesystem::remove_all(data);
}
