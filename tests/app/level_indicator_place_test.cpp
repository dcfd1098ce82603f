// The banner that announces each memory level comes and goes over the play screen: on every
// shape of screen it must leave the HUD (the clock, the flips and the "Level N" chip) to be read
// while it shows.

#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "memory/shell/main_controller.h"
#include "platform/core/log.h"
#include "platform/core/preferences.h"
#include "platform/core/runtime.h"
#include "platform/loop/driver.h"
#include "platform/ui/rect_transform.h"
#include "registry/register_all.h"
#include "support/shipped_scene.h"

namespace {

struct Size {
    int width, height;
    friend void PrintTo(const Size& s, std::ostream* out) { *out << s.width << "x" << s.height; }
};

class LevelIndicatorPlace : public testsupport::ShippedSceneTest<Size> {
  protected:
    LevelIndicatorPlace() : ShippedSceneTest(GetParam().width, GetParam().height) {
        Load("memory");
    }
};

TEST_P(LevelIndicatorPlace, LeavesTheHudAndTheLevelChipFreeWhileItShows) {
    Find("Memory").GetComponent<MainController>()->StartGame("normal");
    const std::string hud = "Memory/Screens/LevelScreen/Hud/";
    // At its largest (it grows a little past its size as it comes in) and at rest.
    for (const int frames : {12, 40}) {
        Frames(frames == 12 ? 12 : 28);
        platform::Object& indicator = Find("Memory/Screens/LevelScreen/LevelIndicator");
        ASSERT_TRUE(indicator.activeInHierarchy());
        for (const char* piece : {"Panel", "Clock", "Flips", "LevelChip"}) {
            platform::Object& shown = Find(hud + piece);
            ASSERT_TRUE(shown.activeInHierarchy()) << piece;
            EXPECT_FALSE(Overlap(indicator, shown))
                << "the level indicator covers " << piece << " after " << frames << " frames";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryShape, LevelIndicatorPlace,
                         testing::Values(Size{720, 1280}, Size{1080, 1920}, Size{1080, 2400},
                                         Size{1536, 2048}),
                         [](const testing::TestParamInfo<Size>& row) {
                             return std::to_string(row.param.width) + "x" +
                                    std::to_string(row.param.height);
                         });

}  // namespace
