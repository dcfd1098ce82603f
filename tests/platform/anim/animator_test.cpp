/*
 * Checks that an animator plays clip files onto an object and its child, changes state by trigger
 * or by exit time, and that faulty files are refused with a useful message. Card writes a clip and
 * a controller to a temporary folder, starts a toolkit on that folder and gives the loaded
 * controller to an animator. The tests then set triggers or jump to a state, run frames of chosen
 * length and compare the results with values worked out from the clip's keys. The last test needs
 * no card: it loads one bad file per case and reads the error.
 */
#include <gtest/gtest.h>

#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/toolkit_fixture.h"

namespace platform {
namespace {

using testing::Toolkit;
using testsupport::TempFolder;

// A card that turns to show its face: scale x goes 1 -> 0 -> 1 over 0.4 s, the picture swaps
// halfway, then the card rests in Shown until told to hide.
struct Card {
    Card() {
        // Numbers are blended between keys, while a picture holds until its next key. A curve
        // without a Path acts on the animator's own object; "Glow" names the child.
        assets.Write("animations/reveal.clip.json", R"({
            "Length": 0.4,
            "Curves": [
              { "Property": "scale.x", "Keys": [[0, 1], [0.2, 0], [0.4, 1]] },
              { "Property": "picture", "Keys": [[0, "card-back"], [0.2, "card-star"]] },
              { "Path": "Glow", "Property": "alpha", "Keys": [[0, 0], [0.4, 1]] } ] })");
        // ExitTime counts in clip lengths, so 1 means the end of the 0.4 s clip. Idle and Shown
        // have no clip and wait for a trigger.
        assets.Write("animations/card.controller.json", R"({
            "Triggers": ["Reveal", "Conceal"],
            "Layers": [ { "Name": "Base Layer", "Default": "Idle",
              "States": [ { "Name": "Idle" }, { "Name": "Reveal", "Clip": "reveal" }, { "Name": "Shown" } ],
              "Transitions": [ { "From": "Idle", "To": "Reveal", "Trigger": "Reveal" },
                               { "From": "Reveal", "To": "Shown", "ExitTime": 1 },
                               { "From": "Shown", "To": "Idle", "Trigger": "Conceal" } ] } ] })");
        ui = std::make_unique<Toolkit>(false, assets.path());
        object = ui->runtime.CreateObject("Card");
        image = object->AddComponent<Image>();
        glow = ui->runtime.CreateObject("Glow", object)->AddComponent<CanvasGroup>();
        animator = object->AddComponent<Animator>();
        std::string error;
        animator->Controller = ui->runtime.assets().Find<AnimatorController>("card", &error);
        // An ASSERT cannot be used in a constructor, so a failed load is only noted here and the
        // tests check the controller again before they use it.
        EXPECT_NE(animator->Controller, nullptr) << error;
    }
    // Declared before ui and so destroyed after it: the folder outlasts the toolkit that reads
    // from it.
    TempFolder assets;
    std::unique_ptr<Toolkit> ui;
    // These pointers are not owned here; the objects live in the runtime inside ui.
    Object* object;
    Image* image;
    CanvasGroup* glow;
    Animator* animator;
};

TEST(AnimatorTest, TriggerRunsTheClipAndExitTimeMovesOn) {
    Card card;
    ASSERT_NE(card.animator->Controller, nullptr);
    card.ui->driver.RunFrame(0.1f);
    EXPECT_EQ(card.animator->CurrentStateName(), "Idle");
    card.animator->SetTrigger("Reveal");
    card.ui->driver.RunFrame(0.1f);  // switches; shows the clip's first frame
    EXPECT_EQ(card.animator->CurrentStateName(), "Reveal");
    // The frame that switches state does not also advance the clip; 0.1 s into it the scale would
    // already be 0.5.
    EXPECT_FLOAT_EQ(card.object->localScale().x, 1);
    EXPECT_EQ(card.image->PictureName(), "card-back");
    card.ui->driver.RunFrame(0.1f);
    // 0.1 s into the clip, halfway from 1 at 0 s to 0 at 0.2 s.
    EXPECT_NEAR(card.object->localScale().x, 0.5f, 1e-5);
    card.ui->driver.RunFrame(0.15f);
    // Now at 0.25 s: 0.05 of the 0.2 s back up to 1 gives 0.25, and the picture changed at 0.2 s.
    EXPECT_NEAR(card.object->localScale().x, 0.25f, 1e-5);
    EXPECT_EQ(card.image->PictureName(), "card-star");
    // Reaches 0.45 s, past the clip's end, so the state changes in this frame, yet the last keys
    // must still be applied.
    card.ui->driver.RunFrame(0.2f);
    EXPECT_EQ(card.animator->CurrentStateName(), "Shown");
    EXPECT_FLOAT_EQ(card.object->localScale().x, 1);  // the end of the clip was shown
    EXPECT_FLOAT_EQ(card.glow->Alpha, 1);
    // The trigger was used up: Shown stays until Conceal.
    card.ui->driver.RunFrame(0.5f);
    EXPECT_EQ(card.animator->CurrentStateName(), "Shown");
}

TEST(AnimatorTest, ResetTriggerCancelsAndUnknownTriggerIsRefused) {
    Card card;
    ASSERT_NE(card.animator->Controller, nullptr);
    card.animator->SetTrigger("Reveal");
    // No frame runs between setting and resetting, so the trigger is withdrawn before the animator
    // can act on it.
    card.animator->ResetTrigger("Reveal");
    log::TakeRecent();
    card.animator->SetTrigger("Revael");
    const auto lines = log::TakeRecent();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("no trigger \"Revael\""), std::string::npos);
    // Shows both at once: neither the cancelled trigger nor the misspelt one leaves Idle.
    card.ui->driver.RunFrame(0.1f);
    EXPECT_EQ(card.animator->CurrentStateName(), "Idle");
}

TEST(AnimatorTest, PlayJumpsToAStateAtANormalisedTime) {
    Card card;
    ASSERT_NE(card.animator->Controller, nullptr);
    // The state may be given with its layer's name in front, or by its bare name as in the next
    // test. No frame is needed for the change to show.
    card.animator->Play("Base Layer.Reveal", 0, 0.25f);
    EXPECT_EQ(card.animator->CurrentStateName(), "Reveal");
    EXPECT_FLOAT_EQ(card.animator->NormalizedTime(), 0.25f);
    EXPECT_NEAR(card.object->localScale().x, 0.5f, 1e-5);  // 0.1 s into the clip, shown at once
    card.ui->driver.RunFrame(0.2f);
    // 0.1 s from the jump plus 0.2 s from the frame is 0.3 s of 0.4 s, or 0.75, which is past the
    // picture change at 0.2 s.
    EXPECT_NEAR(card.animator->NormalizedTime(), 0.75f, 1e-5);
    EXPECT_EQ(card.image->PictureName(), "card-star");
}

TEST(AnimatorTest, UnscaledAnimatorsKeepMovingWhileTheGameIsPaused) {
    for (bool unscaled : {false, true}) {
        SCOPED_TRACE(unscaled ? "unscaled" : "game time");
        Card card;
        ASSERT_NE(card.animator->Controller, nullptr);
        card.animator->UnscaledTime = unscaled;
        card.ui->runtime.SetTimeScale(0);
        card.animator->Play("Reveal");
        card.ui->driver.RunFrame(0.1f);
        // With the time scale at 0, only the unscaled animator gets the 0.1 s and reaches 0.5; the
        // other stays on the first key, 1.
        EXPECT_NEAR(card.object->localScale().x, unscaled ? 0.5f : 1.0f, 1e-5);
    }
}

TEST(AnimationFilesTest, FaultsNameTheFileAndThePlace) {
    struct Case {
        const char* file;
        const char* text;
        const char* kind;
        // A part of the message that must appear: the place inside the file, in some cases with
        // the file name or the reason.
        const char* expected;
    } const cases[] = {
        {"animations/bad.clip.json",
         R"({ "Length": 1, "Curves": [ { "Property": "wobble", "Keys": [[0, 1]] } ] })",
         "animation-clip", "bad.clip.json: /Curves/0/Property"},
        {"animations/bad.clip.json",
         R"({ "Length": 1, "Curves": [ { "Property": "picture", "Keys": [[0, "nope"]] } ] })",
         "animation-clip", "/Curves/0/Keys/0/1: no picture is named \"nope\""},
        {"animations/bad.controller.json",
         R"({ "Layers": [ { "States": [ { "Name": "A" } ], "Transitions": [ { "To": "B" } ] } ] })",
         "animator-controller", "/Layers/0/Transitions/0: From and To"},
        {"animations/bad.controller.json",
         R"({ "Layers": [ { "States": [ { "Name": "A" } ], "Transitions": [ { "To": "A", "Trigger": "Go" } ] } ] })",
         "animator-controller", "\"Go\" is not among the Triggers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new folder for each case, since the cases reuse the same two file names. The file is
        // written before the toolkit is started on the folder.
        TempFolder assets;
        assets.Write(c.file, c.text);
        Toolkit ui(false, assets.path());
        std::string error;
        // The kind has to fit the file's ending, and the name is given without it: "bad" for
        // bad.clip.json.
        EXPECT_EQ(ui.runtime.assets().Find(c.kind, "bad", &error), nullptr);
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace platform
