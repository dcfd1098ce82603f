// The card: asking once, the lit and dark looks, the frame fitted to the card, the body's tint.

#include "memory/play/card_controller.h"

#include <gtest/gtest.h>

#include "memory/memory_world.h"
#include "memory/play/card_board_controller.h"
#include "memory/play/card_button.h"
#include "platform/ui/image.h"
#include "platform/ui/mesh_renderer.h"
#include "platform/ui/particle_effect.h"

namespace memorytest {
namespace {

// A board root that answers "RequestFlip" by counting, and one card below it sized 100 x 150
// whose frame was made for 200 x 300.
class Card : public ::testing::Test {
  protected:
    // The template is set against what a started card must look like: flipped is true and the body
    // is inactive, so both have to be changed by the card itself for the first test to pass.
    void SetUp() override {
        // The scene names these materials by file name without extension, "on" and "off", so both
        // are written into the asset folder before the load.
        world.Write("materials/on.json", R"({ "Color": "#ffffff" })");
        world.Write("materials/off.json", R"({ "Color": "#333333" })");
        world.Load(R"({ "objects": [ { "name": "Shell", "components": [ { "type": "RectTransform" },
            { "type": "Canvas" }, { "type": "ShellProbe" } ],
          "children": [ { "name": "Board", "components": [ { "type": "RectTransform" },
              { "type": "CardBoardController" } ],
            "children": [ { "name": "Card", "tag": "GameCard", "components": [
                { "type": "RectTransform", "OffsetMin": [-50, -75], "OffsetMax": [50, 75] },
                { "type": "CardController", "CardFrame": "Shell/Board/Card/Frame",
                  "CardBody": "Shell/Board/Card/Body", "CardParticles": "Shell/Board/Card/Sparks",
                  "Character": "Shell/Board/Card/Body/Face", "originalWidth": 200,
                  "originalHeight": 300, "ParticleMatOn": "on", "ParticleMatOff": "off",
                  "FrameMatOn": "on", "FrameMatOff": "off", "flipped": true } ],
              "children": [
                { "name": "Frame", "scale": [1, 1, 1], "components": [ { "type": "RectTransform" },
                    { "type": "MeshRenderer" } ] },
                { "name": "Sparks", "components": [ { "type": "RectTransform" },
                    { "type": "ParticleEffect", "Playing": false } ] },
                { "name": "Body", "active": false, "components": [ { "type": "RectTransform" },
                    { "type": "CardButton", "Colors": { "DisabledColor": "#10203040",
                      "FadeDuration": 0.2 } } ],
                  "children": [ { "name": "Face", "components": [ { "type": "RectTransform" },
                      { "type": "Image" } ] },
                    { "name": "Glyph", "components": [ { "type": "RectTransform" },
                      { "type": "Image" } ] },
                    { "name": "Hidden", "active": false, "components": [
                      { "type": "RectTransform" }, { "type": "Image" } ] } ] } ] } ] } ] } ] })");
        world.Frames(3);
    }
    CardController& card() { return world.Get<CardController>("Shell/Board/Card"); }
    platform::Image& image(const char* name) {
        // Inactive parts can be fetched this way too, which the check on Hidden relies on.
        return world.Get<platform::Image>(std::string("Shell/Board/Card/Body/") + name);
    }
    MemoryWorld world;
};

TEST_F(Card, StartingFitsTheFrameToTheCardAndShowsThePressableBody) {
    // 100 wide for a frame made for 200 gives 0.5, and 150 high for 300 gives 0.5 as well. Depth
    // keeps the 1 of the template.
    const platform::Vec3 scale = world.Find("Shell/Board/Card/Frame").localScale();
    EXPECT_FLOAT_EQ(scale.x, 0.5f);
    EXPECT_FLOAT_EQ(scale.y, 0.5f);
    EXPECT_FLOAT_EQ(scale.z, 1.0f);
    EXPECT_FALSE(card().flipped) << "a card starts face down whatever the template said";
    EXPECT_TRUE(card().CardBody->activeSelf());
}

TEST_F(Card, APressAsksTheBoardOnceUntilTheCardIsTurnedBack) {
    card().SetInteractable(true);
    auto& board = world.Get<CardBoardController>("Shell/Board");
    board.paused = true;  // the board refuses: the card must become pressable again
    // If the refused press left the card marked as flipped, the next press would be swallowed and
    // the card could not be turned again.
    card().CardClicked();
    EXPECT_FALSE(card().flipped);
    board.paused = false;
    // No frame runs between these two presses, so the second one meets a card that is already
    // flipped and must not reach the board as another flip. The sound count below covers all three
    // presses of the test, the refused one included.
    card().CardClicked();
    card().CardClicked();
    EXPECT_TRUE(card().flipped);
    EXPECT_EQ(world.probe().Count("PlaySFX"), 1) << "turned once for two quick presses";
    EXPECT_EQ(board.activeCardA, &world.Find("Shell/Board/Card"));
}

TEST_F(Card, TakenOutOfPlayItSwitchesToTheDarkLookAndFadesItsWholeBody) {
    card().SetInteractable(true);
    // Twenty frames are about 0.33 s, longer than the fade of 0.2 s, so the body has settled in
    // its enabled tint before the card is taken out of play.
    world.Frames(20);
    card().SetInteractable(false);
    auto& frame = world.Get<platform::MeshRenderer>("Shell/Board/Card/Frame");
    auto& sparks = world.Get<platform::ParticleEffect>("Shell/Board/Card/Sparks");
    // Materials and the button change within the call, with no frame in between. Only the tint
    // needs time, so it is read after another twenty frames.
    EXPECT_EQ(frame.MaterialName(), "off");
    EXPECT_EQ(sparks.Material->name(), "off");
    EXPECT_FALSE(world.Get<CardButton>("Shell/Board/Card/Body").Interactable);
    world.Frames(20);
    // The template's "#10203040" is red, green, blue and alpha, a byte each, so the alpha to reach
    // is 64 / 255, about 0.25.
    const platform::Color disabled{0x10 / 255.0f, 0x20 / 255.0f, 0x30 / 255.0f, 0x40 / 255.0f};
    // Character names only the Face, yet the Glyph beside it has to fade as well.
    for (const char* part : {"Face", "Glyph"}) {
        const platform::Color tint = image(part).tint();
        EXPECT_NEAR(tint.r, disabled.r, 0.01f) << part;
        EXPECT_NEAR(tint.a, disabled.a, 0.01f) << part << ": alpha fades too";
    }
    EXPECT_EQ(image("Hidden").tint(), (platform::Color{1, 1, 1, 1})) << "hidden parts are left";
    card().SetInteractable(true);
    EXPECT_EQ(frame.MaterialName(), "on");
}

TEST_F(Card, AStateOutsideTheKnownOnesTintsWhiteAtOnce) {
    auto& button = world.Get<CardButton>("Shell/Board/Card/Body");
    // Going to the disabled tint first makes the white below a real change and not the colour the
    // image started with.
    button.DoStateTransition(platform::SelectionState::Disabled, true);
    button.DoStateTransition(static_cast<platform::SelectionState>(42), true);
    world.Frames(1);
    EXPECT_EQ(image("Face").tint(), (platform::Color{1, 1, 1, 1}));
}

}  // namespace
}  // namespace memorytest
