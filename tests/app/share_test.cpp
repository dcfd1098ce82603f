// Both games' end screens share a screenshot of the whole screen: "shared img.png" in the cache
// folder, a 24-bit picture of the frame just drawn, handed to the share sheet.

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/core/preferences.h"
#include "platform/core/reflection.h"
#include "platform/core/runtime.h"
#include "platform/loop/driver.h"
#include "platform/services/app_services.h"
#include "platform/services/share_sheet.h"
#include "registry/register_all.h"
#include "support/temp_folder.h"

namespace {

// Brings up each game's end screen without playing, calls its share operation and checks the
// picture file and the request that come of it. The controller is found by type name, depth first,
// an object before its children, with null when the tree has none. It is then shown, the operation
// is called, and one frame is run before the results are read. The cache folder and the desktop
// handler are set outside any runtime, so both games use the same ones.
platform::Component* FindComponent(platform::Object& root, std::string_view type) {
    if (platform::Component* c = root.FindComponent(type)) {
        return c;
    }
    for (size_t i = 0; i < root.childCount(); ++i) {
        if (platform::Component* c = FindComponent(*root.child(i), type)) {
            return c;
        }
    }
    return nullptr;
}

// Switches on the whole chain up to the root, since an end screen may sit below objects that are
// off. Nothing is switched back, as each case has a runtime of its own.
void ShowWithAncestors(platform::Object& object) {
    for (platform::Object* o = &object; o != nullptr; o = o->parent()) {
        o->SetActive(true);
    }
}

}  // namespace

// In the player's language, subject and text alike.
TEST(Sharing, EachEndScreenSharesAPictureOfTheWholeScreen) {
    struct Case {
        const char* scene;
        const char* endScreen;
        const char* subjectKey;
        const char* textKey;
    };
    const Case cases[] = {
        {"memory", "EndGameController", "memory_share_subject", "memory_share_text"},
        {"merge", "EndGameControllerTovik", "merge_share_subject", "merge_share_text"}};
    // The expected words come from the shipped German table, so a reworded translation needs no
    // change here. A key the table lacks makes at() throw.
    std::ifstream table(std::string(HALVORN_SOURCE_ASSETS) + "/text/de_DE.json");
    const nlohmann::json german = nlohmann::json::parse(table);
    const testsupport::TempFolder temp("share");
    const std::filesystem::path& cache = temp.path();
    platform::SetCacheDirectory(cache);
    platform::SetDesktopHandler("true");
    for (const Case& c : cases) {
        // Removes the folder itself with its contents, so the memory game's picture cannot pass
        // for the merge game's.
        std::filesystem::remove_all(cache);
        platform::RuntimeOptions options;
        options.assetRoot = HALVORN_SOURCE_ASSETS;
        platform::Runtime runtime(AllComponents(), options);
        // Set before the scene loads, so the language is already chosen when its components start.
        runtime.prefs().SetString("LangCode", "de_DE");
        platform::Driver driver(runtime, {});
        ASSERT_TRUE(driver.ok()) << driver.error();
        std::string error;
        ASSERT_TRUE(runtime.LoadSceneNow(c.scene, &error)) << error;
        driver.RunFrame(1.0 / 60);
        platform::Component* end = FindComponent(runtime.sceneRoot(), c.endScreen);
        ASSERT_NE(end, nullptr) << c.scene;
        ShowWithAncestors(end->object());
        // Called by name through reflection, which lets one loop serve two unrelated controller
        // types.
        ASSERT_TRUE(platform::CallOperation(*end, "share", {}).ok());
        driver.RunFrame(1.0 / 60);

        const auto file = cache / "shared img.png";
        ASSERT_TRUE(std::filesystem::exists(file)) << c.scene;
        SDL_Surface* picture = IMG_Load(file.string().c_str());
        ASSERT_NE(picture, nullptr) << IMG_GetError();
        EXPECT_EQ(picture->w, 1080);
        EXPECT_EQ(picture->h, 1920);
        EXPECT_EQ(picture->format->BytesPerPixel, 3) << "24-bit colour, no alpha";
        // The checks above are EXPECTs, which do not return on failure, so the surface is freed
        // either way.
        SDL_FreeSurface(picture);
        const auto& requests = platform::ShareSheetOf(runtime).requests();
        // The count is one for the second game too, because the runtime is new for each case.
        ASSERT_EQ(requests.size(), 1u) << c.scene;
        EXPECT_EQ(requests[0].file, file);
        EXPECT_EQ(requests[0].subject, german.at(c.subjectKey).get<std::string>());
        EXPECT_EQ(requests[0].text, german.at(c.textKey).get<std::string>());
    }
    platform::SetCacheDirectory({});
    platform::SetDesktopHandler({});
}
