// The cues of a scene answer the moments the games report: only their own moment and only from
// their threshold on, with the shown object hidden again on time, the measure written into the
// text, and the burst thrown for a player who asked for reduced motion too.

#include <gtest/gtest.h>

#include "platform/anim/animation_system.h"
#include "platform/ui/particle_effect.h"
#include "platform/ui/text.h"
#include "registry/register_all.h"
#include "shared/play_cues.h"
#include "shared/play_events.h"
#include "shared/reduce_motion_switch.h"
#include "support/scene_world.h"

namespace {

class PlayCuesTest : public testing::Test {
  protected:
    PlayCuesTest()
        : world([](platform::ClassRegistry& r) { RegisterAllComponents(r); },
                {.label = "play-cues", .driven = true, .firstFrameOnLoad = true}) {
        world.Load(R"({"objects": [{"name": "Root", "components": [
            {"type": "PlayCues", "Cues": [
              {"Moment": "merge.tile", "AtLeast": 2048, "Show": "Root/Stamp", "HideAfter": 1,
               "Bursts": ["Root/Burst"], "BurstCount": 12},
              {"Moment": "merge.move_gain", "Text": "Root/Gain", "Format": "+{n} points"}]}],
          "children": [
            {"name": "Stamp", "active": false},
            {"name": "Gain", "components": [{"type": "Text", "Content": "-"}]},
            {"name": "Burst", "components": [
              {"type": "ParticleEffect", "Playing": false, "Lifetime": 5, "MaxParticles": 50}]}]}]})");
    }

    void Report(std::string_view moment, int measure) {
        ReportPlay(world.runtime(), moment, measure);
    }
    bool StampShown() { return world.At("Root/Stamp").activeSelf(); }
    int Sparks() { return world.Get<platform::ParticleEffect>("Root/Burst").ParticleCount(); }

    testsupport::SceneWorld world;
};

TEST_F(PlayCuesTest, AnswersOnlyItsMomentFromItsThresholdOnAndHidesWhatItShowedOnTime) {
    Report(PlayEvent::kTileMade, 1024);
    Report(PlayEvent::kPairFound, 4096);
    EXPECT_FALSE(StampShown());
    EXPECT_EQ(Sparks(), 0);
    EXPECT_EQ(world.Get<platform::Text>("Root/Gain").Content, "-");

    Report(PlayEvent::kTileMade, 2048);
    EXPECT_TRUE(StampShown());
    EXPECT_EQ(Sparks(), 12);
    Report(PlayEvent::kMoveGain, 36);
    EXPECT_EQ(world.Get<platform::Text>("Root/Gain").Content, "+36 points");

    world.Seconds(0.8);
    EXPECT_TRUE(StampShown());
    world.Seconds(0.4);
    EXPECT_FALSE(StampShown());
}

// The player's switch, as the settings screen flips it: the stamp still shows and the burst
// still answers, its sparks fading where they appear (how they look is the particles' own test).
TEST_F(PlayCuesTest, ReducedMotionKeepsTheShownObjectAndTheBurst) {
    world.At("Root").AddComponent<ReduceMotionSwitch>()->SetReduceMotion(true);
    EXPECT_TRUE(platform::AnimationSystem::Of(world.runtime())->reducedMotion());
    EXPECT_EQ(world.prefs().GetInt("ReduceMotion"), 1);
    Report(PlayEvent::kTileMade, 4096);
    EXPECT_TRUE(StampShown());
    EXPECT_EQ(Sparks(), 12);
}

}  // namespace
