// The interface's button with held looks, the two-picture toggle image and the link opener.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/services/app_services.h"

#include "platform/anim/animator.h"
#include "platform/render/font.h"
#include "platform/render/picture.h"
#include "platform/render/text_material.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "shared/custom_button.h"
#include "shared/game_world.h"
#include "shared/toggler_controller.h"
#include "shared/url_opener.h"
#include "support/temp_folder.h"

namespace {

class StandInShell : public platform::Component {
    PLATFORM_COMPONENT(StandInShell);
    std::vector<std::string> played;
    // A null clip is noted as "-", so a call without a sound can be told from no call at all.
    void PlaySFX(const platform::SoundClip* clip) { played.push_back(clip ? clip->name() : "-"); }
};
void StandInShell::Describe(platform::ClassBuilder<StandInShell>& c) {
    c.Operation("PlaySFX", &StandInShell::PlaySFX);
}

class CustomButtonTest : public testing::Test {
  protected:
    // The scene in Load refers to these fonts, materials, the sound and the animation controller
    // by name, so all of them are put in place before a test loads it.
    void SetUp() override {
        auto& assets = world.runtime().assets();
        assets.Add(std::make_unique<platform::FontAsset>("plain", "plain.ttf"));
        assets.Add(std::make_unique<platform::FontAsset>("dim", "dim.ttf"));
        assets.Add(
            std::make_unique<platform::TextMaterial>("bright", platform::TextMaterial::Data{}));
        assets.Add(
            std::make_unique<platform::TextMaterial>("grey", platform::TextMaterial::Data{}));
        world.runtime().assets().Add(
            std::make_unique<platform::SoundClip>("click", platform::synth::Pcm{}));
        // The clip is one second long, so its normalized time equals the seconds played.
        world.Write(
            "animations/held-look.clip.json",
            R"({"Length": 1, "Curves": [{"Property": "scale", "Keys": [[0, 1], [1, 0.9]]}]})");
        // Triggers lead to Pressed and Normal alone. Unavailable has no transition into it, so a
        // button can show it only by playing the state directly. Pressed and Unavailable share one
        // clip.
        world.Write("animations/held.controller.json", R"({
            "Triggers": ["Normal", "Highlighted", "Pressed", "Selected", "Disabled"],
            "Layers": [{"Name": "Base Layer", "Default": "Normal",
              "States": [{"Name": "Normal"}, {"Name": "Highlighted"}, {"Name": "Pressed", "Clip": "held-look"},
                         {"Name": "Selected"}, {"Name": "Disabled"},
                         {"Name": "Unavailable", "Clip": "held-look"}],
              "Transitions": [{"From": "Any", "To": "Pressed", "Trigger": "Pressed"},
                              {"From": "Any", "To": "Normal", "Trigger": "Normal"}]}]})");
    }

    // Without a label the button's reference is null, but the Label child is still in the scene,
    // so a test can check that it was left alone.
    void Load(bool pressed, bool withLabel = true) {
        world.Load(
            std::string(R"({"objects": [{"name": "Shell", "components": [{"type": "StandInShell"}],
          "children": [{"name": "Button", "components": [
            {"type": "Image"},
            {"type": "Animator", "Controller": "held"},
            {"type": "CustomButton", "Transition": "Animation", "pressed": )") +
            (pressed ? "true" : "false") + R"(, "audioClick": "click",
             "buttonText": )" +
            (withLabel ? R"("Shell/Button/Label")" : "null") + R"(,
             "textAssetDefault": "plain", "textAssetUnavailable": "dim",
             "DefaultMaterial": "bright", "UnavailableMaterial": "grey",
             "Colors": {"PressedColor": "#80808080", "FadeDuration": 0.1}}],
            "children": [{"name": "Label", "components": [
              {"type": "TextLabel", "Content": "Play", "Font": "plain", "Material": "bright"}]}]}]}]})");
    }

    CustomButton& button() { return world.Get<CustomButton>("Shell/Button"); }
    platform::Animator& animator() { return world.Get<platform::Animator>("Shell/Button"); }
    platform::TextLabel& label() { return world.Get<platform::TextLabel>("Shell/Button/Label"); }
    // The pointer goes down and is not lifted here; a test that needs the release calls
    // OnPointerUp itself. The twelve frames give the 0.1 second fade time to finish.
    void PressAndRelease() {
        button().OnPointerDown({});
        world.Frames(12);
        // The animator is moved on by hand, which also works while the time scale is 0. The step
        // is small so that the normalized time hardly changes.
        animator().Advance(0.01f);
    }

    gametest::GameWorld world{[](platform::ClassRegistry& r) { r.Add<StandInShell>(); }};
};

// The button's transition is set to Animation, yet the pressed colour is expected on its image and
// on the label below it as well as the Pressed state in the animator.
TEST_F(CustomButtonTest, PressTintsTheWholeHierarchyOnUnscaledTime) {
    Load(false);
    world.runtime().SetTimeScale(0);  // a paused game still shows its buttons' states
    PressAndRelease();
    // The "#80808080" of the scene as fractions: 0x80 is 128 of 255, for the alpha too.
    const platform::Color grey{128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 128 / 255.0f};
    // The casts give the image and the label one common pointer type, which the list needs.
    for (const platform::Graphic* g :
         {static_cast<platform::Graphic*>(&world.Get<platform::Image>("Shell/Button")),
          static_cast<platform::Graphic*>(&label())}) {
        EXPECT_NEAR(g->tint().r, grey.r, 1e-3);
        EXPECT_NEAR(g->tint().a, grey.a, 1e-3) << "alpha fades too";
    }
    EXPECT_EQ(animator().CurrentState(), "Pressed") << "the platform's own transition follows";
}

TEST_F(CustomButtonTest, HeldPressIgnoresTheInteractionStates) {
    Load(true);
    // Holding the button plays Pressed at once, before the pointer touches it. What follows must
    // leave both the tint and the clip's position alone.
    button().SetPressed(true);
    PressAndRelease();
    EXPECT_EQ(label().tint(), (platform::Color{1, 1, 1, 1})) << "no tint while held";
    EXPECT_EQ(animator().CurrentState(), "Pressed");
    // A time near 0 would mean that the pointer had fired the Pressed trigger and entered the
    // state again from its beginning.
    EXPECT_NEAR(animator().NormalizedTime(), 0.25f, 0.05f) << "from a quarter into the clip";
    button().OnPointerUp({});  // would fire the normal trigger on a button that is not held
    world.Frames(12);
    animator().Advance(0.01f);
    EXPECT_EQ(animator().CurrentState(), "Pressed");
}

// Becoming unavailable changes the font, the material and the animator state together, and
// becoming available must undo all three.
TEST_F(CustomButtonTest, UnavailableSwapsTheLabelsLookAndBack) {
    Load(false);
    button().SetUnavailable(true);
    EXPECT_EQ(label().Font->name(), "dim");
    EXPECT_EQ(label().Material->name(), "grey");
    EXPECT_EQ(animator().CurrentState(), "Unavailable");
    // No frame has run since the state was played, so the starting point of a quarter can be
    // checked exactly.
    EXPECT_FLOAT_EQ(animator().NormalizedTime(), 0.25f);
    button().SetUnavailable(false);
    EXPECT_EQ(label().Font->name(), "plain");
    EXPECT_EQ(label().Material->name(), "bright");
    EXPECT_EQ(animator().CurrentState(), "Normal");
}

// The flag and the animation must still change when there is no label to restyle. The unreferenced
// Label child keeps its font, so the button does not go looking for one by itself.
TEST_F(CustomButtonTest, WithoutALabelOnlyTheAnimationChanges) {
    Load(false, false);
    button().SetUnavailable(true);
    EXPECT_TRUE(button().unavailable);
    EXPECT_EQ(animator().CurrentState(), "Unavailable");
    EXPECT_EQ(label().Font->name(), "plain");
}

// When both flags are set, unavailable wins over pressed.
TEST_F(CustomButtonTest, EvaluateStateShowsTheHeldLook) {
    Load(false);
    const struct {
        bool pressed, unavailable;
        const char* state;
    } cases[] = {{false, false, "Normal"},
                 {true, false, "Pressed"},
                 {false, true, "Unavailable"},
                 {true, true, "Unavailable"}};
    for (const auto& c : cases) {
        // The fields are written directly and not through SetPressed or SetUnavailable, so the
        // animator can change only through EvaluateState.
        button().pressed = c.pressed;
        button().unavailable = c.unavailable;
        // Each round starts from a state that no case expects, or a case could pass on the state
        // left by the one before it.
        animator().Play("Base Layer.Highlighted", 0, 0);
        button().EvaluateState();
        EXPECT_EQ(animator().CurrentState(), c.state) << c.pressed << c.unavailable;
    }
}

TEST_F(CustomButtonTest, ClickSoundGoesUpToTheShell) {
    Load(false);
    button().PlaySfx();
    EXPECT_EQ(world.Get<StandInShell>("Shell").played, std::vector<std::string>{"click"});
}

TEST(TogglerController, ShowsTheStartingPictureAndFlipsBack) {
    gametest::GameWorld world;
    world.runtime().assets().Add(std::make_unique<platform::Picture>("sound-on", nullptr));
    world.runtime().assets().Add(std::make_unique<platform::Picture>("sound-off", nullptr));
    world.Load(R"({"objects": [{"name": "Icon", "components": [{"type": "Image"},
        {"type": "TogglerController", "OnSprite": "sound-on", "OffSprite": "sound-off",
         "state": true}]}]})");
    auto& image = world.Get<platform::Image>("Icon");
    auto& toggler = world.Get<TogglerController>("Icon");
    // The scene gives the image no picture, so the toggler must have set this one from its
    // starting state without a call to Toggle.
    EXPECT_EQ(image.PictureName(), "sound-on");
    toggler.Toggle();
    EXPECT_FALSE(toggler.state);
    EXPECT_EQ(image.PictureName(), "sound-off");
    toggler.Toggle();
    EXPECT_EQ(image.PictureName(), "sound-on");
}

// The scheme is matched without regard to case, as the "HTTP" link shows.
TEST(UrlOpener, OnlyWebAndMailLinksAreOpened) {
    for (const char* link : {"https://halvorn.example/privacy", "HTTP://halvorn.example",
                             "mailto:hello@halvorn.example"}) {
        EXPECT_TRUE(UrlOpener::IsOpenableLink(link)) << link;
    }
    // Refused are an empty link, a scheme with nothing after it, schemes other than web and mail,
    // text without a scheme, and links holding a space or a line break.
    for (const char* link : {"", "https://", "file:///etc/passwd", "--help", "javascript:alert(1)",
                             "https://a.example/x y", "https://a.example/\n", "steam://run/1"}) {
        EXPECT_FALSE(UrlOpener::IsOpenableLink(link)) << link;
    }
}

}  // namespace

TEST(UrlOpener, AShippedDocumentOpensFromTheGamesOwnFolderAndNowhereElse) {
    platform::ClassRegistry registry;
    registry.Add<UrlOpener>();
    platform::RuntimeOptions options;
    // Links that start with "assets/" are resolved against this folder, which the build passes in.
    options.assetRoot = HALVORN_SOURCE_ASSETS;
    platform::Runtime runtime(registry, options);
    auto* opener = runtime.CreateObject("Links")->AddComponent<UrlOpener>();

    const testsupport::TempFolder temp("opened");
    const auto out = temp / "opened";
    const auto handler = out.string() + ".sh";
    // The script stands in for the desktop's opener and writes down the argument it was given. It
    // writes to a second name and renames it at the end, so once the file exists its content is
    // complete.
    std::ofstream(handler) << "#!/bin/sh\nprintf '%s' \"$1\" > \"" << out.string()
                           << ".tmp\"\nmv \"" << out.string() << ".tmp\" \"" << out.string()
                           << "\"\n";
    std::filesystem::permissions(handler, std::filesystem::perms::owner_all);
    platform::SetDesktopHandler(handler);
    // Drops the messages logged so far, so that the list taken below holds those of the two
    // refused links.
    platform::log::TakeRecent();

    // The first link climbs out of the assets folder; the second stays inside but names a document
    // that is not there. Both must end in a log message.
    opener->OpenLink("assets/../../etc/passwd");
    opener->OpenLink("assets/legal/missing.html");
    const auto refused = platform::log::TakeRecent();
    ASSERT_EQ(refused.size(), 2u);
    EXPECT_NE(refused[0].find("no such document ships with the game"), std::string::npos);

    opener->OpenLink("assets/legal/terms.html");
    // The script runs as a process of its own and may finish after OpenLink has returned. The wait
    // ends as soon as the file appears and gives up after 2000 · 5 ms = 10 seconds, in which case
    // the comparison below fails on empty text.
    for (int i = 0; i < 2000 && !std::filesystem::exists(out); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::ifstream in(out);
    const std::string opened((std::istreambuf_iterator<char>(in)), {});
    // The handler gets the full path of the document and not the link; printf adds no line break,
    // so the text can be compared as it is.
    EXPECT_EQ(opened, (std::filesystem::path(HALVORN_SOURCE_ASSETS) / "legal/terms.html").string());
    // The handler is not tied to this test's runtime, so it is set back to keep later tests from
    // calling the script.
    platform::SetDesktopHandler("");
}
