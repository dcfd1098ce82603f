/*
 * Plays small keyframe motions, written as JSON into a temporary folder, and steps the frame
 * driver by fixed times to check what they do to an object's alpha, position and scale. A
 * MotionPlayer starts a motion, the runtime's AnimationSystem keeps count of those still running,
 * and the object's rest, the state it has without the motion, is what the results are measured
 * against. Four tests share the Screen below and show its panel by hand; the others load a scene
 * or, for faulty files, just the motion. The files are written before the Toolkit that reads them
 * is built.
 */
#include <gtest/gtest.h>

#include "platform/anim/animation_system.h"
#include "platform/anim/motion.h"
#include "platform/anim/motion_player.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/toolkit_fixture.h"

namespace platform {
namespace {

using testing::Toolkit;
using testsupport::TempFolder;

constexpr float kFrame = 1.0f / 60.0f;

// A screen that fades and slides in when shown, on a panel that already rests at (100, 40),
// scaled 2 and at alpha 0.8: the motion moves around that rest and comes back to it exactly.
struct Screen {
    Screen() {
        // Position keys are added to the rest, alpha and scale keys multiply it. On this panel the
        // first keys give y = 40 - 60 = -20, scale 2 * 0.5 = 1 and alpha 0.8 * 0 = 0.
        assets.Write("motions/in.json", R"({ "Tracks": [
            { "Property": "alpha", "Keys": [[0, 0], [0.2, 1]] },
            { "Property": "position.y", "Keys": [[0, -60], [0.2, 0]], "Ease": "out" },
            { "Property": "scale", "Keys": [[0, 0.5], [0.1, 1.2], [0.2, 1]], "Ease": "smooth" } ] })");
        assets.Write("motions/press.json", R"({ "Tracks": [
            { "Property": "scale", "Keys": [[0, 1], [0.1, 0.9]] } ] })");
        assets.Write("motions/release.json", R"({ "Tracks": [
            { "Property": "scale", "Keys": [[0, 0.9], [0.1, 1]] } ] })");
        // The full tracks take 0.3 s and the reduced ones 0.1 s, which is why eight frames are
        // enough when reduced motion is on.
        assets.Write("motions/faded.json", R"({
            "Tracks": [ { "Property": "position.x", "Keys": [[0, 300], [0.3, 0]] } ],
            "Reduced": [ { "Property": "alpha", "Keys": [[0, 0.5], [0.1, 1]] } ] })");
        ui = std::make_unique<Toolkit>(false, assets.path());
        panel = ui->runtime.CreateObject("Panel");
        panel->SetLocalPosition({100, 40, 0});
        panel->SetLocalScale({2, 2, 1});
        group = panel->AddComponent<CanvasGroup>();
        group->Alpha = 0.8f;
        // Hidden before the player is added, so that Motion and PlayOnEnable are both set by the
        // time a test shows the panel and thereby starts the motion.
        panel->SetActive(false);
        player = panel->AddComponent<MotionPlayer>();
        player->Motion = Find("in");
        player->PlayOnEnable = true;
    }
    const Motion* Find(const char* name) {
        std::string error;
        const Motion* m = ui->runtime.assets().Find<Motion>(name, &error);
        EXPECT_NE(m, nullptr) << error;
        return m;
    }
    AnimationSystem& system() { return *AnimationSystem::Of(ui->runtime); }
    void ExpectAtRest() const {
        EXPECT_FLOAT_EQ(panel->localPosition().x, 100);
        EXPECT_FLOAT_EQ(panel->localPosition().y, 40);
        EXPECT_FLOAT_EQ(panel->localScale().x, 2);
        EXPECT_FLOAT_EQ(panel->localScale().y, 2);
        EXPECT_FLOAT_EQ(group->Alpha, 0.8f);
    }
    // Declared before ui so that it is destroyed after it: the folder outlives the runtime that
    // was given its path.
    TempFolder assets;
    std::unique_ptr<Toolkit> ui;
    Object* panel;
    CanvasGroup* group;
    MotionPlayer* player;
};

TEST(MotionTest, ShowingPlaysTheMotionAroundTheRestAndEndsExactlyThere) {
    Screen s;
    s.panel->SetActive(true);
    // The first keys are shown at once, before anything is drawn.
    EXPECT_FLOAT_EQ(s.group->Alpha, 0);
    EXPECT_FLOAT_EQ(s.panel->localPosition().y, 40 - 60);
    EXPECT_FLOAT_EQ(s.panel->localScale().x, 1);
    // One long frame goes to the middle of the 0.2 s, right on the scale key of 1.2. With an
    // eighth of the slide left, y is 40 - 7.5 = 32.5.
    s.ui->driver.RunFrame(0.1f);
    EXPECT_NEAR(s.group->Alpha, 0.4f, 1e-4);                          // half of 0.8
    EXPECT_NEAR(s.panel->localPosition().y, 40 - 60 * 0.125f, 1e-3);  // eased out: 7/8 there
    EXPECT_NEAR(s.panel->localScale().x, 2.4f, 1e-4);                 // overshoots the rest of 2
    EXPECT_TRUE(s.player->IsPlaying());
    s.ui->Frames(12, kFrame);
    s.ExpectAtRest();
    EXPECT_FALSE(s.player->IsPlaying());
    EXPECT_EQ(s.system().runningMotions(), 0u);
}

TEST(MotionTest, AMotionCutShortEndsWhereItWouldHaveEnded) {
    // how is more than a label: the branches below compare it, so a changed text there also
    // changes which checks run.
    struct Case {
        const char* how;
        void (*cut)(Screen&);
    };
    const Case cases[] = {
        {"hidden", [](Screen& s) { s.panel->SetActive(false); }},
        {"played again", [](Screen& s) { s.player->Play(); }},
        {"destroyed", [](Screen& s) { s.ui->runtime.Destroy(s.panel); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Screen s;
        s.panel->SetActive(true);
        s.ui->Frames(3, kFrame);
        // Someone else moves the panel meanwhile: the motion keeps that move.
        s.panel->SetLocalPosition(s.panel->localPosition() + Vec3{0, 5, 0});
        c.cut(s);
        if (std::string(c.how) == "played again") {
            // The replay starts over, so it needs its whole 0.2 s again; 20 frames give a third of
            // a second.
            s.ui->Frames(20, kFrame);
        } else {
            s.ui->Frames(2, kFrame);  // under the address sanitizer: nothing runs on
            if (std::string(c.how) == "destroyed") {
                // The panel and its components are gone, so the system's count is all that can be
                // checked; continue keeps the reads below from touching them.
                EXPECT_EQ(s.system().runningMotions(), 0u);
                continue;
            }
        }
        EXPECT_EQ(s.system().runningMotions(), 0u);
        // 40 from the rest plus the 5 moved from outside. What was left of the slide's -60 must
        // not remain in it.
        EXPECT_FLOAT_EQ(s.panel->localPosition().y, 45);
        EXPECT_FLOAT_EQ(s.panel->localScale().x, 2);
        EXPECT_FLOAT_EQ(s.group->Alpha, 0.8f);
    }
}

TEST(MotionTest, ReducedMotionPlaysOnlyFadesOrTheMotionsOwnReducedTracks) {
    Screen s;
    s.system().SetReducedMotion(true);
    s.panel->SetActive(true);  // "in": its alpha track alone
    EXPECT_FLOAT_EQ(s.group->Alpha, 0);
    // 14 frames run past the 0.2 s. The check comes before the step, so the state right after
    // showing is covered too.
    for (int i = 0; i < 14; ++i) {
        EXPECT_FLOAT_EQ(s.panel->localPosition().y, 40);
        EXPECT_FLOAT_EQ(s.panel->localScale().x, 2);
        s.ui->driver.RunFrame(kFrame);
    }
    s.ExpectAtRest();

    s.player->PlayMotion(s.Find("faded"));  // gives a fade in place of its slide
    EXPECT_FLOAT_EQ(s.group->Alpha, 0.4f);
    EXPECT_FLOAT_EQ(s.panel->localPosition().x, 100);
    s.ui->Frames(8, kFrame);
    s.ExpectAtRest();

    s.system().SetReducedMotion(false);
    s.player->PlayMotion(s.Find("faded"));
    // The full slide starts at 100 + 300; the alpha stays at rest because this motion's fade
    // belongs to its reduced tracks.
    EXPECT_FLOAT_EQ(s.panel->localPosition().x, 400);
    EXPECT_FLOAT_EQ(s.group->Alpha, 0.8f);
}

// A press holds the control squashed; the release springs back to the rest the press started
// from, not to the squashed size.
TEST(MotionTest, AMotionThatEndsAwayFromRestHandsTheRestToTheNext) {
    Screen s;
    s.panel->SetActive(true);
    // Ends "in" at once, so that the press begins from the rest of 2 and not from the half size
    // shown at the start.
    s.player->Finish();
    s.player->PlayMotion(s.Find("press"));
    s.ui->Frames(10, kFrame);
    EXPECT_FLOAT_EQ(s.panel->localScale().x, 1.8f);
    s.player->PlayMotion(s.Find("release"));
    // 2 * 0.9, the same size as before, so nothing jumps. Had the squashed 1.8 been taken for the
    // rest, this would read 1.62 and the release would end at 1.8.
    EXPECT_FLOAT_EQ(s.panel->localScale().x, 1.8f);
    s.ui->Frames(10, kFrame);
    EXPECT_FLOAT_EQ(s.panel->localScale().x, 2);
    // Back at rest, a later press starts from whatever the rest is then.
    s.panel->SetLocalScale({3, 3, 1});
    s.player->PlayMotion(s.Find("press"));
    s.ui->Frames(10, kFrame);
    EXPECT_FLOAT_EQ(s.panel->localScale().x, 2.7f);
}

TEST(MotionTest, APressedButtonSquashesWithTheFeelOfItsCanvas) {
    TempFolder assets;
    assets.Write("motions/press.json",
                 R"({ "Tracks": [ { "Property": "scale", "Keys": [[0, 1], [0.05, 0.9]] } ] })");
    assets.Write("motions/release.json",
                 R"({ "Tracks": [ { "Property": "scale", "Keys": [[0, 0.9], [0.1, 1]] } ] })");
    // The PressMotion on the canvas object serves Go, which has none of its own; Quiet carries an
    // empty one. The two buttons lie at different heights, so a touch on one can't hit the other.
    assets.Write("scenes/press.json", R"({ "objects": [ { "name": "UI",
        "components": [ { "type": "Canvas" }, { "type": "PressMotion", "Press": "press", "Release": "release" } ],
        "children": [
          { "name": "Go", "components": [
            { "type": "RectTransform", "OffsetMin": [-100, -50], "OffsetMax": [100, 50],
              "AnchorMin": [0.5, 0.5], "AnchorMax": [0.5, 0.5] },
            { "type": "Image" }, { "type": "Button" } ] },
          { "name": "Quiet", "components": [
            { "type": "RectTransform", "OffsetMin": [-100, 300], "OffsetMax": [100, 400],
              "AnchorMin": [0.5, 0.5], "AnchorMax": [0.5, 0.5] },
            { "type": "Image" }, { "type": "Button" }, { "type": "PressMotion" } ] } ] } ] })");
    Toolkit ui(false, assets.path());
    std::string error;
    ASSERT_TRUE(ui.runtime.LoadSceneNow("press", &error)) << error;
    ui.Frames(2);
    Object* go = ui.runtime.FindObject("UI/Go");
    Object* quiet = ui.runtime.FindObject("UI/Quiet");
    const Vec2 at = ui.PixelOf(*go);
    ui.driver.input().InjectTouchBegan(0, at);
    // The finger stays down for 0.1 s, longer than the 0.05 s press, so the size read is the held
    // one.
    ui.Frames(6, kFrame);
    EXPECT_FLOAT_EQ(go->localScale().x, 0.9f);
    ui.driver.input().InjectTouchEnded(0, at);
    ui.Frames(10, kFrame);
    EXPECT_FLOAT_EQ(go->localScale().x, 1);
    // A nearer PressMotion without motions keeps its controls still.
    ui.driver.input().InjectTouchBegan(0, ui.PixelOf(*quiet));
    // As long as Go was held, so an unchanged size means that no motion played, not that it had
    // too little time.
    ui.Frames(6, kFrame);
    EXPECT_FLOAT_EQ(quiet->localScale().x, 1);
}

TEST(MotionTest, AFaultyMotionFileIsNamedWithThePlace) {
    // expected gives the file, the JSON path and the start of the reason; places count from 0, so
    // /Keys/1 is the second key. It is searched for within the message, whose ending may differ.
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {R"({ "Tracks": [ { "Property": "size", "Keys": [[0, 1]] } ] })",
         "motions/bad.json: /Tracks/0/Property: expected one of"},
        {R"({ "Tracks": [ { "Property": "alpha", "Keys": [[0, 1], [0.1]] } ] })",
         "motions/bad.json: /Tracks/0/Keys/1: expected [seconds, value]"},
        {R"({ "Tracks": [ { "Property": "alpha", "Keys": [[0, 1]], "Ease": "bouncy" } ] })",
         "motions/bad.json: /Tracks/0/Ease: expected linear"},
        {R"({ "Tracks": [], "Reduced": [ { "Property": "alpha" } ] })",
         "motions/bad.json: /Reduced/0/Keys: expected a list"},
        {R"({ "Keys": [] })", "motions/bad.json: /Tracks: a motion needs its tracks"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TempFolder assets;
        assets.Write("motions/bad.json", c.text);
        Toolkit ui(false, assets.path());
        std::string error;
        EXPECT_EQ(ui.runtime.assets().Find<Motion>("bad", &error), nullptr);
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// A screen shown in the frame its scene loads moves before the layout first places it: it must
// still come to rest exactly where the layout puts a twin that never moved.
TEST(MotionTest, ALaidOutScreenShownBeforeItsFirstLayoutRestsWhereTheLayoutPutsIt) {
    TempFolder assets;
    assets.Write("motions/in.json",
                 R"({ "Tracks": [ { "Property": "position.y", "Keys": [[0, -70], [0.2, 0]] },
                                  { "Property": "position.x", "Keys": [[0, 30], [0.2, 0]] } ] })");
    // The two screens have the same anchors and offsets and differ in the MotionPlayer alone, so a
    // difference in place comes from the motion.
    assets.Write("scenes/screens.json", R"({ "objects": [ { "name": "UI",
        "components": [ { "type": "Canvas" } ],
        "children": [
          { "name": "Moving", "components": [
            { "type": "RectTransform", "AnchorMin": [0, 0], "AnchorMax": [1, 1],
              "OffsetMin": [0, 0], "OffsetMax": [0, -120] },
            { "type": "MotionPlayer", "Motion": "in", "PlayOnEnable": true } ] },
          { "name": "Still", "components": [
            { "type": "RectTransform", "AnchorMin": [0, 0], "AnchorMax": [1, 1],
              "OffsetMin": [0, 0], "OffsetMax": [0, -120] } ] } ] } ] })");
    Toolkit ui(false, assets.path());
    std::string error;
    ASSERT_TRUE(ui.runtime.LoadSceneNow("screens", &error)) << error;
    ui.Frames(2, kFrame);
    Object* moving = ui.runtime.FindObject("UI/Moving");
    Object* still = ui.runtime.FindObject("UI/Still");
    EXPECT_LT(moving->localPosition().y, still->localPosition().y) << "on its way in";
    ui.Frames(20, kFrame);
    // Compared with the twin and not with numbers, which would depend on the size of the canvas.
    EXPECT_FLOAT_EQ(moving->localPosition().x, still->localPosition().x);
    EXPECT_FLOAT_EQ(moving->localPosition().y, still->localPosition().y);
    auto* rect = moving->GetComponent<RectTransform>();
    // The offsets are what the layout works from: a leftover of the motion's 30 or -70 in them
    // would shift the screen at the next layout.
    EXPECT_FLOAT_EQ(rect->OffsetMax.y, -120);
    EXPECT_FLOAT_EQ(rect->OffsetMin.x, 0);
}

}  // namespace
}  // namespace platform
