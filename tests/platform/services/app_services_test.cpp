// Application services: the desktop's handler, the cache folder, atomic writes and sharing.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/audio/stage.h"
#include "platform/core/log.h"
#include "platform/services/app_services.h"
#include "platform/services/notices.h"
#include "platform/services/share_sheet.h"
#include "support/temp_folder.h"

namespace {

// A file that cannot be opened gives an empty string rather than an error, so a missing result
// shows up as a failed comparison in the calling test.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A handler that writes how many arguments it got, then each one between brackets.
class RecordingHandler : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto script = folder / "handler.sh";
        // The unnamed stream closes at the end of this statement, so the script is complete before
        // it is made executable. The script gathers its output in a temporary file and renames it
        // last, so once "argv" exists it holds every argument.
        std::ofstream(script)
            << "#!/bin/sh\nout=\"" << (folder / "argv").string()
            << "\"\nprintf '%s\\n' \"$#\" > \"$out.tmp\"\n"
               "for a in \"$@\"; do printf '[%s]\\n' \"$a\" >> \"$out.tmp\"; done\n"
               "mv \"$out.tmp\" \"$out\"\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        platform::SetDesktopHandler(script.string());
    }
    // The handler setting lives outside the fixture, so it is reset here lest a later test in the
    // same process start this test's script.
    void TearDown() override { platform::SetDesktopHandler(""); }
    // What the handler received, once it has exited (bounded, so a hang fails instead).
    std::string Received() {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Both conditions matter: the file can appear while the script is still finishing. After
        // the limit the loop simply ends, and the caller compares whatever was written, or an
        // empty string.
        while ((platform::RunningHandlers() > 0 || !std::filesystem::exists(folder / "argv")) &&
               std::chrono::steady_clock::now() < limit) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return ReadFile(folder / "argv");
    }
    // Must stay declared before `folder`, which refers to a path this object holds; members are
    // initialised in order of declaration.
    testsupport::TempFolder temp{"handler"};
    const std::filesystem::path& folder = temp.path();
};

}  // namespace

TEST_F(RecordingHandler, ALinkReachesTheHandlerAsOneArgumentExactlyAsWritten) {
    // Spaces, quotes, a semicolon, a pipe, a variable and backquotes would each be acted on by a
    // shell, and the embedded `touch` would then create "pwned".
    const std::string link = "https://example.test/a b?q=\"it's\";touch " +
                             (folder / "pwned").string() + " && echo $HOME `id` | x";
    EXPECT_TRUE(platform::OpenLink(link).Started());
    // The leading 1 is the argument count. Received also waits for the handler to exit, so the
    // check for "pwned" comes after the link was handled.
    EXPECT_EQ(Received(), "1\n[" + link + "]\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "pwned")) << "no shell ever ran the link";
}

TEST_F(RecordingHandler, AHandlerThatCannotStartIsAReasonNotACrash) {
    platform::SetDesktopHandler((folder / "no-such-program").string());
    std::string error;
    EXPECT_FALSE(platform::OpenWithDesktopHandler("https://example.test", &error));
    EXPECT_NE(error.find("cannot be started"), std::string::npos) << error;
}

TEST_F(RecordingHandler, SharingRecordsTheRequestAndOpensTheFile) {
    platformtest::Stage stage;
    auto& sheet = platform::ShareSheetOf(stage.runtime());
    auto& notices = platform::NoticesOf(stage.runtime());
    const auto picture = folder / "shared img.png";
    std::ofstream(picture) << "png";

    sheet.Share(picture, "My record", "Beat this!");
    ASSERT_EQ(sheet.requests().size(), 1u);
    EXPECT_EQ(sheet.requests()[0].file, picture);
    EXPECT_EQ(sheet.requests()[0].subject, "My record");
    EXPECT_EQ(sheet.requests()[0].text, "Beat this!");
    // Waiting here also means the handler has finished before the notices are checked below.
    EXPECT_EQ(Received(), "1\n[" + picture.string() + "]\n")
        << "a path with a space, as one argument";
    notices.Check(stage.runtime().time().unscaledTime);
    EXPECT_TRUE(notices.record().empty()) << "the handler took the picture: nothing to tell";

    // Drops what was logged so far, so the single error counted below belongs to the missing file.
    platform::log::TakeRecent();
    sheet.Share(folder / "missing.png", "s", "t");
    // Two, because reading `requests()` earlier left the first share in the list.
    EXPECT_EQ(sheet.TakeRequests().size(), 2u) << "a failed share is still a request";
    EXPECT_EQ(platformtest::TakeErrors().size(), 1u);
    EXPECT_TRUE(notices.record().empty()) << "nothing to tell about a file that is not there";
    EXPECT_FALSE(notices.Watching());
}

TEST(AppServices, TheCacheFolderFollowsTheDesktopsRules) {
    const testsupport::TempFolder temp("cache");
    const std::filesystem::path& folder = temp.path();
    const char* oldXdg = std::getenv("XDG_CACHE_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied because setenv may invalidate what getenv returned. From here on the old pointers
    // serve only as null tests, telling an unset variable from an empty one.
    const std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";

    setenv("HOME", (folder / "home").c_str(), 1);
    setenv("XDG_CACHE_HOME", (folder / "xdg").c_str(), 1);
    EXPECT_EQ(platform::CacheDirectory(), folder / "xdg" / "halvorn");
    EXPECT_TRUE(std::filesystem::is_directory(folder / "xdg" / "halvorn")) << "made when missing";
    setenv("XDG_CACHE_HOME", "relative/cache", 1);
    EXPECT_EQ(platform::CacheDirectory(), folder / "home" / ".cache" / "halvorn")
        << "relative: ignored";
    // The explicit choice wins even though both environment variables are still set.
    platform::SetCacheDirectory(folder / "option");
    EXPECT_EQ(platform::CacheDirectory(), folder / "option");
    platform::SetCacheDirectory({});

    oldXdg ? setenv("XDG_CACHE_HOME", savedXdg.c_str(), 1) : unsetenv("XDG_CACHE_HOME");
    oldHome ? setenv("HOME", savedHome.c_str(), 1) : unsetenv("HOME");
}

TEST(AppServices, AnAtomicWriteReplacesTheWholeFileOrLeavesTheOldOne) {
    const testsupport::TempFolder temp("write");
    const std::filesystem::path& folder = temp.path();
    const auto file = folder / "shared img.png";
    std::string big(3 * 1024 * 1024, 'x');
    // Code treating the data as a C string would stop after 12345 bytes, and the comparison would
    // fail.
    big[12345] = '\0';  // bytes, not text
    ASSERT_TRUE(platform::WriteFileAtomically(file, big));
    EXPECT_EQ(ReadFile(file), big);
    // Far shorter than the 3 MiB before it, so any leftover tail of the old content would show.
    ASSERT_TRUE(platform::WriteFileAtomically(file, "new"));
    EXPECT_EQ(ReadFile(file), "new");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1)
        << "no temporary file is left behind";

    std::string error;
    EXPECT_FALSE(platform::WriteFileAtomically(folder / "missing" / "x.png", "y", &error));
    EXPECT_NE(error.find("temporary file"), std::string::npos) << error;
    // A folder that cannot be written to keeps its file as it was.
    std::filesystem::permissions(
        folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    if (::access(folder.c_str(), W_OK) != 0) {  // root may write anyway
        EXPECT_FALSE(platform::WriteFileAtomically(file, "lost"));
        EXPECT_EQ(ReadFile(file), "new");
    }
    // Removing entries from a folder needs write permission on it, so it is given back before the
    // temporary folder goes out of scope.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
}
