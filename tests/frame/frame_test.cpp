// The app frame's components in real scenes: the loading screen and scene transitions, the
// advertising set-up and banner padding, and the first-start gate.

#include <gtest/gtest.h>

#include "frame/ads_broker.h"
#include "frame/age_mechanism_controller.h"
#include "frame/banner_padder.h"
#include "frame/continue_hint.h"
#include "frame/loading_screen.h"
#include "platform/ads/banner_ad.h"
#include "platform/ads/mobile_ads.h"
#include "platform/core/log.h"
#include "platform/core/preferences.h"
#include "platform/core/runtime.h"
#include "platform/input/input_system.h"
#include "platform/loop/driver.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_system.h"
#include "registry/register_all.h"
#include "support/scene_world.h"

namespace {

// A runtime over the shipped assets, with a scenes folder of the test's own.
class FrameWorld : public testsupport::SceneWorld {
  public:
    // Every entry of the shipped assets is linked into the test's own asset folder, so components
    // find their real data while scenes come from what the test writes.
    FrameWorld()
        : SceneWorld([](platform::ClassRegistry& registry) { RegisterAllComponents(registry); },
                     {.label = "frame", .frameSeconds = 1.0f / 60.0f, .driven = true}) {
        for (const auto& entry : std::filesystem::directory_iterator(HALVORN_SOURCE_ASSETS)) {
            // The scenes folder must stay out: if it were linked, Scene() would write through the
            // link into the source tree.
            if (entry.path().filename() != "scenes") {
                std::filesystem::create_directory_symlink(entry.path(),
                                                          assets() / entry.path().filename());
            }
        }
        // The echo is a setting of the whole process, so the destructor has to turn it back on for
        // the tests that follow.
        platform::log::SetEchoToStderr(false);
    }
    ~FrameWorld() override { platform::log::SetEchoToStderr(true); }
    void Scene(const std::string& name, const std::string& json) {
        Write("scenes/" + name + ".json", json);
    }
    // ASSERT_TRUE returns from this function alone, so after a failed load the calling test
    // records the failure and still runs on. Loading runs no frame; tests step the world
    // themselves to let components start.
    void Start(const std::string& name) {
        std::string error;
        ASSERT_TRUE(runtime().LoadSceneNow(name, &error)) << error;
    }
    platform::Object* Find(std::string_view path) { return runtime().FindObject(path); }
};

// One object rather than a whole scene, so that it can be spliced into any "objects" array. Its
// references are full paths such as "Loading/Bar", so it has to stay a top-level object with this
// name.
const char* kLoadingScreen = R"(
  { "name": "Loading", "components": [ { "type": "RectTransform" }, { "type": "Canvas" },
      { "type": "LoadingScreen", "barFillRectTransform": "Loading/Bar", "percentLoadedText": "Loading/Percent" } ],
    "children": [
      { "name": "Bar", "components": [ { "type": "RectTransform" }, { "type": "Slider" } ] },
      { "name": "Percent", "components": [ { "type": "RectTransform" }, { "type": "Text", "Content": "" } ] } ] })";

// Joins two root objects, Lead with the transition and the loading screen, into one scene. The
// target goes into the JSON as it is, so it must hold no quotes or backslashes.
std::string LeadScene(const std::string& target) {
    return std::string(
               R"({ "objects": [ { "name": "Lead", "components": [ { "type": "SceneTransitioner", "sceneToTransitionTo": ")") +
           target + "\" } ] }," + kLoadingScreen + "] }";
}

}  // namespace

// Counts frames from the start of the lead scene until the target is current. At 1/60 s a frame, a
// one-second hold must take at least 60 frames, and the upper bound of 66 leaves six for starting
// and switching. The target is a single empty object, so the time measured is the hold and not
// real loading work.
TEST(LoadingScreen, HoldsAFastLoadBackForASecondAndHidesWhenItIsDone) {
    FrameWorld world;
    world.Scene("lead", LeadScene("target"));
    world.Scene("target", R"({ "objects": [ { "name": "Arrived" } ] })");
    world.Start("lead");
    world.Frames(2);  // start, then the transition one frame later
    LoadingScreen* screen = LoadingScreen::Instance;
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->isLoading);
    EXPECT_TRUE(screen->object().activeInHierarchy());
    auto* slider = world.Find("Loading/Bar")->GetComponent<platform::Slider>();
    EXPECT_GE(slider->Value, 0.1f) << "the bar shows 0.1 already at progress 0";

    // Starts at 2 because two frames have already run. The limit of 600, ten seconds of game time,
    // turns a load that never ends into a failed check instead of a hang.
    int frames = 2;
    while (world.runtime().sceneName() != "target" && frames < 600) {
        world.Frames(1);
        ++frames;
    }
    EXPECT_EQ(world.runtime().sceneName(), "target");
    EXPECT_GE(frames, 60) << "up for at least one second";
    EXPECT_LE(frames, 66);
    // Read after the scene has changed, which works because the loading screen is kept across the
    // change and still stands at the last share it showed.
    EXPECT_EQ(world.Find("Loading/Percent")->GetComponent<platform::Text>()->GetText(), "90%")
        << "the worker's share ends at 0.9";
    world.Frames(1);
    EXPECT_FALSE(screen->isLoading);
    EXPECT_FALSE(world.Find("Loading")->activeInHierarchy())
        << "hidden on the first frame the load is done";
    EXPECT_NE(world.Find("Arrived"), nullptr);
    EXPECT_EQ(LoadingScreen::Instance, screen) << "the screen survived the change";
}

// Both scenes carry a loading screen. The first one is kept when the second scene loads, so the
// one that arrives with that scene has to give way.
TEST(LoadingScreen, ANewcomerInALaterSceneRemovesItself) {
    FrameWorld world;
    world.Scene("lead", LeadScene("second"));
    world.Scene("second",
                std::string(R"({ "objects": [ { "name": "Second" },)") + kLoadingScreen + "] }");
    world.Start("lead");
    LoadingScreen* first = LoadingScreen::Instance;
    // 90 frames are a second and a half, past the one-second hold, so the change of scene is over
    // and the newcomer has had frames in which to go.
    world.Frames(90);
    EXPECT_EQ(world.runtime().sceneName(), "second");
    EXPECT_EQ(LoadingScreen::Instance, first);
    // A kept object hangs under the kept root and a newcomer under the scene root, so both are
    // searched. Each match adds 1: a newcomer that stayed would make 2, and losing both would make
    // 0.
    int screens = 0;
    for (size_t i = 0; i < world.runtime().keptRoot().childCount(); ++i) {
        screens += world.runtime().keptRoot().child(i)->name() == "Loading";
    }
    for (size_t i = 0; i < world.runtime().sceneRoot().childCount(); ++i) {
        screens += world.runtime().sceneRoot().child(i)->name() == "Loading";
    }
    EXPECT_EQ(screens, 1);
}

TEST(LoadingScreen, ATransitionWithoutALoadingScreenIsAnErrorAndStillLoads) {
    FrameWorld world;
    world.Scene(
        "lead",
        R"({ "objects": [ { "name": "Lead", "components": [ { "type": "SceneTransitioner", "sceneToTransitionTo": "target" } ] } ] })");
    world.Scene("target", R"({ "objects": [ { "name": "Arrived" } ] })");
    world.Start("lead");
    // Empties the log after loading, so that the first line read below comes from the frames of
    // the transition.
    platform::log::TakeRecent();
    // 40 frames are about 0.67 s: past that half second, yet short of the full second a loading
    // screen would hold the load. Arriving by then shows that the hold belongs to the screen and
    // not to the transition.
    world.Frames(40);  // a busy worker is waited for after half a second of game time
    const auto lines = platform::log::TakeRecent();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0],
              "error: SceneTransitioner: no loading screen to show the load of \"target\"");
    EXPECT_EQ(world.runtime().sceneName(), "target");
}

namespace {

// Screen is stretched over its parent with all offsets at zero, so after padding its offsets read
// directly as the distance from the parent's edges.
const char* kGame = R"({ "objects": [
  { "name": "Shell", "components": [ { "type": "AdsBroker" } ] },
  { "name": "Banner Ad", "components": [ { "type": "BannerAd" } ] },
  { "name": "Canvas", "components": [ { "type": "RectTransform" }, { "type": "Canvas" } ],
    "children": [ { "name": "Screen", "components": [
        { "type": "RectTransform", "AnchorMin": [0, 0], "AnchorMax": [1, 1], "OffsetMin": [0, 0], "OffsetMax": [0, 0] },
        { "type": "BannerPadder" } ] } ] }
] })";

}  // namespace

// Each case stores its answers, starts the game scene and compares what the advertising set-up
// logged with the configuration it left behind.
TEST(Advertising, TheRequestConfigurationFollowsTheStoredAgeAndChoice) {
    // An empty age or choice means the key is not stored at all. An empty rating or tag is an
    // expectation too: the setting must be left unspecified, which is not the same as false.
    struct Case {
        const char* what;
        std::optional<int> age;
        std::optional<int> choice;
        std::optional<std::string> rating;
        std::optional<bool> childDirected;
        std::optional<bool> underAge;
        const char* logged;
    };
    // Age decides first: 12, or no age, gives all three restrictions even where the choice is 1.
    // For an adult a stored 0 sets the under-age tag and nothing else, while 1 or no choice leaves
    // everything unspecified.
    const Case cases[] = {
        {"a child, whatever the choice", 12, 1, "G", true, true,
         "ads: initialising with rating G, child-directed yes, under age of consent yes"},
        {"an adult who declines", 30, 0, std::nullopt, std::nullopt, true,
         "ads: initialising with rating unspecified, child-directed unspecified, under age of "
         "consent yes"},
        {"an adult who allows", 30, 1, std::nullopt, std::nullopt, std::nullopt,
         "ads: initialising with rating unspecified, child-directed unspecified, under age of "
         "consent unspecified"},
        {"no stored age counts as a minor", std::nullopt, std::nullopt, "G", true, true,
         "ads: initialising with rating G, child-directed yes, under age of consent yes"},
        {"an adult with no stored choice allows", 30, std::nullopt, std::nullopt, std::nullopt,
         std::nullopt,
         "ads: initialising with rating unspecified, child-directed unspecified, under age of "
         "consent unspecified"},
    };
    for (const Case& c : cases) {
        FrameWorld world;
        // Cleared before the optional writes, so a case without an age or a choice really runs
        // with that key missing.
        world.runtime().prefs().DeleteAll();
        if (c.age)
            world.runtime().prefs().SetInt("PlayerAge", *c.age);
        if (c.choice)
            world.runtime().prefs().SetInt("UsePersonalizedAds", *c.choice);
        world.Scene("game", kGame);
        world.Start("game");
        // The scene is loaded but no frame has run. Dropping the lines so far leaves those of the
        // first frame, in which the set-up reads the stored answers; they must therefore be stored
        // before this point.
        platform::log::TakeRecent();
        world.Frames(1);
        const auto lines = platform::log::TakeRecent();
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.logged), lines.end()) << c.what;
        const auto& config = platform::ads::MobileAdsOf(world.runtime()).requestConfiguration();
        EXPECT_EQ(config.maxAdContentRating, c.rating) << c.what;
        EXPECT_EQ(config.tagForChildDirectedTreatment, c.childDirected) << c.what;
        EXPECT_EQ(config.tagForUnderAgeOfConsent, c.underAge) << c.what;
        auto* banner = world.Find("Banner Ad")->GetComponent<platform::ads::BannerAd>();
        EXPECT_EQ(banner->loadCount(), 0) << "the banner waits for the service to be ready";
        // One frame has passed without a load. After the service's start-up frames and one more,
        // exactly one load is expected, so a banner that asked twice would fail as well.
        world.Frames(platform::ads::MobileAds::kInitFrames + 1);
        EXPECT_EQ(banner->loadCount(), 1) << c.what;
    }
}

// The banner on show speaks the player's language, turns with it the moment the player picks
// another, and speaks English in a language it does not know.
TEST(Advertising, TheBannerSpeaksThePlayersLanguage) {
    FrameWorld world;
    world.runtime().prefs().DeleteAll();
    world.runtime().prefs().SetInt("PlayerAge", 12);  // the banner picked for no one
    world.runtime().prefs().SetString("LangCode", "de_DE");
    world.Scene("game", R"({ "objects": [
      { "name": "Shell", "components": [ { "type": "AdsBroker" } ] },
      { "name": "Banner Ad", "components": [ { "type": "BannerAd", "Headline": "Banner Ad/Headline",
          "Body": "Banner Ad/Body", "ActionLabel": "Banner Ad/Action" } ],
        "children": [ { "name": "Headline", "components": [ { "type": "Text" } ] },
                      { "name": "Body", "components": [ { "type": "Text" } ] },
                      { "name": "Action", "components": [ { "type": "Text" } ] } ] } ] })");
    world.Start("game");
    world.Frames(platform::ads::MobileAds::kInitFrames + 1);
    auto* banner = world.Find("Banner Ad")->GetComponent<platform::ads::BannerAd>();
    ASSERT_NE(banner->shown(), nullptr);
    // Compares the three texts on screen with the shown banner's own words. The language check
    // comes first because WordsIn may answer with another language's words, and matching those
    // would prove nothing about a translation.
    const auto shows = [&](const char* language) {
        const platform::ads::BannerWords& words = banner->shown()->WordsIn(language);
        EXPECT_EQ(words.language, language);
        for (const auto& [part, expected] : {std::pair{"Headline", words.headline},
                                             {"Body", words.body},
                                             {"Action", words.action}}) {
            EXPECT_EQ(world.Find(std::string("Banner Ad/") + part)
                          ->GetComponent<platform::Text>()
                          ->Content,
                      expected)
                << part << " in " << language;
        }
    };
    shows("de_DE");
    // No frame runs between this write and the check: the texts must have changed by the time
    // SetString returns.
    world.runtime().prefs().SetString("LangCode", "ro_RO");
    shows("ro_RO");
    world.runtime().prefs().SetString("LangCode", "fr_FR");
    shows("fr_FR");
    // Guards the checks above: if the French and English headlines were the same, a banner stuck
    // in one language could pass for a translated one.
    const std::string french = banner->shown()->WordsIn("fr_FR").headline;
    EXPECT_NE(french, banner->shown()->WordsIn("en_US").headline);
    // The store now says es_ES, yet the check asks for the en_US words: that is the fallback for a
    // language the banner lacks.
    world.runtime().prefs().SetString("LangCode", "es_ES");
    shows("en_US");
}

// The padding adds up and does not replace: 25 and 25 move the top edge to -50, where setting it
// would leave -25. The bottom edge stays at 0. No frame runs, so these two calls are the only ones
// that count.
TEST(Advertising, EachPaddingLowersTheScreensTopEdgeAgain) {
    FrameWorld world;
    world.Scene("game", kGame);
    world.Start("game");
    auto* padder = world.Find("Canvas/Screen")->GetComponent<BannerPadder>();
    auto* rect = world.Find("Canvas/Screen")->GetComponent<platform::RectTransform>();
    padder->AdjustPadding(25);
    padder->AdjustPadding(25);
    EXPECT_EQ(rect->OffsetMax, (platform::Vec2{0, -50}));
    EXPECT_EQ(rect->OffsetMin, (platform::Vec2{0, 0}));
}

namespace {

// The form, the note for minors and the advertising box all start inactive and the splash active,
// so whatever a test finds shown is the controller's doing. The two consent buttons differ in the
// argument they pass, "tos" or "pp", and each has an Empty and a Ticked child for its two looks.
const char* kGate = R"({ "objects": [
  { "name": "Gate", "components": [ { "type": "RectTransform" }, { "type": "Canvas" }, { "type": "SettingsBroker" },
      { "type": "AgeMechanismController", "ConfirmBtn": "Gate/Form/Confirm", "LegalForm": "Gate/Form",
        "Splash": "Gate/Splash", "AgeText": "Gate/Form/Age", "nextScene": "next",
        "underageMessage": "Gate/Form/Minor", "checkboxPA": "Gate/Form/Ads" } ],
    "children": [
      { "name": "Splash", "components": [ { "type": "RectTransform" } ] },
      { "name": "Form", "active": false, "components": [ { "type": "RectTransform", "AnchorMin": [0, 0], "AnchorMax": [1, 1], "OffsetMin": [0, 0], "OffsetMax": [0, 0] } ],
        "children": [
          { "name": "Age", "components": [ { "type": "RectTransform" }, { "type": "Text", "Content": "-" } ] },
          { "name": "Minor", "active": false },
          { "name": "Ads", "active": false, "components": [ { "type": "RectTransform" }, { "type": "Toggle" } ] },
          { "name": "Tos", "position": [-200, -400], "components": [ { "type": "RectTransform" }, { "type": "Shape" }, { "type": "Button",
              "OnClick": [ { "target": "Gate", "operation": "ToggleTCheckbox", "argument": "tos" } ] } ],
            "children": [ { "name": "Empty" }, { "name": "Ticked", "active": false } ] },
          { "name": "Pp", "position": [200, -400], "components": [ { "type": "RectTransform" }, { "type": "Shape" }, { "type": "Button",
              "OnClick": [ { "target": "Gate", "operation": "ToggleTCheckbox", "argument": "pp" } ] } ],
            "children": [ { "name": "Empty" }, { "name": "Ticked", "active": false } ] },
          { "name": "Confirm", "components": [ { "type": "RectTransform" }, { "type": "Button" } ] } ] } ] }
] })";

// The constructor writes the scenes and clears the preferences but loads nothing, so a test can
// store earlier answers before it calls Open().
class Gate : public ::testing::Test {
  protected:
    Gate() {
        world.Scene("gate", kGate);
        world.Scene("next", R"({ "objects": [ { "name": "Game" } ] })");
        world.runtime().prefs().DeleteAll();
    }
    // For tests in which the gate stays up. With every answer stored it passes on to the next
    // scene and there is no Gate left to find, so such a start goes through world.Start() instead.
    // The pointer belongs to the scene loaded here and must not be used after a change of scene.
    void Open() {
        world.Start("gate");
        world.Frames(2);
        gate = world.Find("Gate")->GetComponent<AgeMechanismController>();
    }
    bool ConfirmPressable() {
        return world.Find("Gate/Form/Confirm")->GetComponent<platform::Button>()->Interactable;
    }
    // A click on a consent box, as the toolkit delivers it: the box becomes the selected control.
    void Click(const char* box, const char* type) {
        auto* button =
            world.Find(std::string("Gate/Form/") + box)->GetComponent<platform::Button>();
        platform::UiSystem::Of(world.runtime())->SetSelected(button);
        gate->ToggleTCheckbox(type);
    }
    platform::Preferences& prefs() { return world.runtime().prefs(); }

    FrameWorld world;
    AgeMechanismController* gate = nullptr;
};

}  // namespace

TEST_F(Gate, AFreshStartAsksAndCannotConfirmUntilAnAgeAndBothConsentsAreGiven) {
    Open();
    EXPECT_TRUE(world.Find("Gate/Form")->activeInHierarchy());
    EXPECT_FALSE(world.Find("Gate/Splash")->activeInHierarchy());
    EXPECT_FALSE(ConfirmPressable());
    // The consents come first and the age last, so the check in between shows that both consents
    // without an age are not enough. A frame runs before each look at the button, which lets the
    // controller update it.
    Click("Tos", "tos");
    Click("Pp", "pp");
    world.Frames(1);
    EXPECT_FALSE(ConfirmPressable()) << "no age chosen yet";
    // 21.7 must show as "21": the age is cut down, not rounded, so nobody is counted a year older
    // than the slider has reached.
    gate->onSliderValueChanged(21.7f);
    world.Frames(1);
    EXPECT_TRUE(ConfirmPressable());
    EXPECT_EQ(world.Find("Gate/Form/Age")->GetComponent<platform::Text>()->GetText(), "21");
    Click("Pp", "pp");  // a second tick withdraws the acceptance
    world.Frames(1);
    EXPECT_FALSE(ConfirmPressable());
    EXPECT_TRUE(world.Find("Gate/Form/Pp/Empty")->activeSelf());
    EXPECT_FALSE(world.Find("Gate/Form/Pp/Ticked")->activeSelf());
}

TEST_F(Gate, TheAdvertisingChoiceResetsOnlyWhenTheAgeCrossesEighteen) {
    Open();
    auto* ads = world.Find("Gate/Form/Ads")->GetComponent<platform::Toggle>();
    gate->onSliderValueChanged(16);
    EXPECT_TRUE(world.Find("Gate/Form/Minor")->activeSelf());
    EXPECT_FALSE(world.Find("Gate/Form/Ads")->activeSelf());
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(prefs().GetInt("UsePersonalizedAds", -1), 0);
    gate->onSliderValueChanged(25);
    EXPECT_FALSE(world.Find("Gate/Form/Minor")->activeSelf());
    EXPECT_TRUE(world.Find("Gate/Form/Ads")->activeSelf());
    EXPECT_TRUE(ads->IsOn);
    EXPECT_EQ(prefs().GetInt("UsePersonalizedAds", -1), 1);
    // This scene's box has no binding to the store, so the test changes the box and the stored
    // value together, as a player's tap would.
    ads->SetIsOn(false);
    prefs().SetInt("UsePersonalizedAds", 0);  // what the box's own binding stores
    gate->onSliderValueChanged(40);
    EXPECT_FALSE(ads->IsOn) << "moving within the adult range keeps the choice";
    EXPECT_EQ(prefs().GetInt("UsePersonalizedAds", -1), 0);
    // Going from 40 to 17 and back to 18 crosses the limit twice. The second crossing ticks the
    // box and stores 1 again, although the player had declined as an adult; 25 to 40 above crossed
    // nothing and kept the 0.
    gate->onSliderValueChanged(17);
    gate->onSliderValueChanged(18);
    EXPECT_TRUE(ads->IsOn);
    EXPECT_EQ(prefs().GetInt("UsePersonalizedAds", -1), 1);
}

TEST_F(Gate, ConfirmingStoresTheAnswersAndLaterStartsPassStraightThrough) {
    Open();
    Click("Tos", "tos");
    Click("Pp", "pp");
    // Besides the age this settles the advertising choice: crossing into the adult range stores 1.
    // Without that value the second start below would ask again.
    gate->onSliderValueChanged(30);
    // The answers are read back before any frame runs, so they must be stored within this call;
    // the change of scene follows in the next frame.
    gate->EvaluateAnswer();
    EXPECT_EQ(prefs().GetInt("PlayerAge"), 30);
    EXPECT_EQ(prefs().GetInt("AgreedTOS"), 1);
    EXPECT_EQ(prefs().GetInt("AgreedPP"), 1);
    world.Frames(1);
    EXPECT_EQ(world.runtime().sceneName(), "next");

    // The same preferences are still in place, so this is a later start by the same player, and a
    // single frame has to be enough to leave the gate.
    world.Start("gate");
    world.Frames(1);
    EXPECT_EQ(world.runtime().sceneName(), "next") << "everything stored: straight through";
}

// Three of the four answers are stored and "UsePersonalizedAds" is not. That one gap must keep the
// gate up after two frames, where a complete set would have left it.
TEST_F(Gate, AMissingAdvertisingChoiceAsksAgainAndTheBackKeyQuits) {
    prefs().SetInt("PlayerAge", 30);
    prefs().SetInt("AgreedTOS", 1);
    prefs().SetInt("AgreedPP", 1);
    Open();
    EXPECT_EQ(world.runtime().sceneName(), "gate");
    EXPECT_TRUE(world.Find("Gate/Form")->activeInHierarchy());
    EXPECT_FALSE(world.runtime().quitRequested());
    // Escape is how the back key arrives. The quit request is checked before the key as well, so
    // it is known to come from the key.
    platform::InputSystem::Of(world.runtime())->InjectKey(platform::Key::Escape);
    world.Frames(1);
    EXPECT_TRUE(world.runtime().quitRequested());
}

namespace {

// The shipped gate, played through its own controls: the age slider and a tap on the box.
class ShippedGate : public ::testing::Test {
  protected:
    ShippedGate() {
        // The shipped scenes folder is not linked into this world, so the gate's file is copied in
        // under the name the tests start.
        std::ifstream shipped(std::string(HALVORN_SOURCE_ASSETS) + "/scenes/gate.json");
        world.Scene("gate", std::string(std::istreambuf_iterator<char>(shipped), {}));
        world.Scene("lead-memory", R"({ "objects": [ { "name": "Game" } ] })");
        platform::log::TakeRecent();
    }
    // Sets the slider itself and not the controller, so the wiring between them in the shipped
    // scene is tested too.
    void Slide(int age) {
        world.Find("Gate/Form/Panel/AgeSlider")
            ->GetComponent<platform::Slider>()
            ->SetValue(static_cast<float>(age));
        world.Frames(1);
    }
    void TapTheBox() { Tap("Gate/Form/Panel/Ads/Toggle"); }
    // A frame runs between touch and release, so the control sees a press and then a release, as
    // with a real finger. The control must be on screen, since its centre is used without a check;
    // the paths below tap the advertising box at adult ages, when it is shown.
    void Tap(std::string_view path) {
        auto* box = world.Find(path)->GetComponent<platform::RectTransform>();
        const platform::Vec2 pixel = *platform::UiSystem::Of(world.runtime())->CentrePixel(*box);
        auto* input = platform::InputSystem::Of(world.runtime());
        input->InjectTouchBegan(0, pixel);
        world.Frames(1);
        input->InjectTouchEnded(0, pixel);
        world.Frames(1);
    }
    FrameWorld world;
};

}  // namespace

// Whatever way the slider goes, the box shows what is stored: a player never confirms a choice
// that the screen does not show.
TEST_F(ShippedGate, TheAdvertisingBoxAlwaysShowsTheStoredChoice) {
    constexpr int kTap = 0;  // a tap on the box instead of an age
    struct Step {
        int age;
        int stored;  // "UsePersonalizedAds"
        bool boxShown;
        bool ticked;
    };
    // The third path declines at 30, drops to 17, where the box is hidden, and comes back at 18
    // with the box ticked and 1 stored. The fourth declines and moves to 40, and the 0 stays.
    // Between them the paths reach 18 and over from a fresh start, from below and by moving within
    // the adult range.
    const std::vector<std::vector<Step>> paths = {
        {{16, 0, false, false}},
        {{16, 0, false, false}, {25, 1, true, true}},
        {{30, 1, true, true}, {kTap, 0, true, false}, {17, 0, false, false}, {18, 1, true, true}},
        {{30, 1, true, true}, {kTap, 0, true, false}, {40, 0, true, false}},
        {{25, 1, true, true}, {kTap, 0, true, false}, {12, 0, false, false}, {30, 1, true, true}},
        {{17, 0, false, false}, {18, 1, true, true}, {kTap, 0, true, false}, {kTap, 1, true, true}},
    };
    // The paths share one world, so each clears the store and loads the gate again; otherwise the
    // answers of one path would be the starting point of the next.
    for (size_t p = 0; p < paths.size(); ++p) {
        world.runtime().prefs().DeleteAll();
        world.Start("gate");
        world.Frames(2);
        std::string path = "path " + std::to_string(p + 1) + ":";
        for (const Step& step : paths[p]) {
            if (step.age == kTap) {
                TapTheBox();
                path += " tap";
            } else {
                Slide(step.age);
                path += " " + std::to_string(step.age);
            }
            // 12 frames are 0.2 s. The mark's alpha is compared exactly with 1 or 0 below, so a
            // look in mid-fade would fail.
            world.Frames(12);  // the check mark's fade is over
            platform::Object* box = world.Find("Gate/Form/Panel/Ads");
            EXPECT_EQ(world.runtime().prefs().GetInt("UsePersonalizedAds", -1), step.stored)
                << path;
            EXPECT_EQ(box->activeInHierarchy(), step.boxShown) << path;
            EXPECT_EQ(world.Find("Gate/Form/Panel/Minor")->activeInHierarchy(), !step.boxShown)
                << path;
            // Reads the alpha the mark is drawn with and not the toggle's own state, since the two
            // could differ and the player sees the mark.
            const float mark = world.Find("Gate/Form/Panel/Ads/Toggle/Check")
                                   ->GetComponent<platform::Image>()
                                   ->tint()
                                   .a;
            EXPECT_EQ(mark, step.ticked ? 1.0f : 0.0f) << path << ": the check mark shown";
        }
    }
    // The values can be right at the end of each step while a mismatch was reported on the way, so
    // any log line that mentions the advertising box fails the test.
    for (const std::string& line : platform::log::TakeRecent()) {
        EXPECT_EQ(line.find("advertising box"), std::string::npos) << line;
    }
}

// Until every answer is given, Continue wears its grey locked look (not only a paler tint) and
// the line above it names what is still missing; the look and the line follow every change.
TEST_F(ShippedGate, ContinueLooksLockedAndSaysWhatIsMissingUntilItCanBePressed) {
    // Negative, so they cannot be mistaken for an age. The 0 in the first step does nothing and
    // checks the gate as it opens.
    const int kTerms = -1, kPrivacy = -2;  // a tap on a consent box instead of an age
    struct Step {
        int age;
        const char* missing;  // the hint's key; "" when Continue can be pressed
    };
    // Age 30 leaves both consents missing, the terms box leaves privacy, and the privacy box
    // leaves nothing. Tapping terms again withdraws it, so the gate must lock once more and name
    // terms, until a last tap opens it.
    const Step steps[] = {{0, "gate_missing_age"},          {30, "gate_missing_both"},
                          {kTerms, "gate_missing_privacy"}, {kPrivacy, ""},
                          {kTerms, "gate_missing_terms"},   {kTerms, ""}};
    world.Start("gate");
    world.Frames(2);
    auto* hint = world.Find("Gate")->GetComponent<ContinueHint>();
    auto* confirm = world.Find("Gate/Form/Panel/Confirm")->GetComponent<platform::Button>();
    platform::Object* locked = world.Find("Gate/Form/Panel/Confirm/Locked");
    for (const Step& step : steps) {
        SCOPED_TRACE(step.age);
        if (step.age == kTerms || step.age == kPrivacy) {
            Tap(step.age == kTerms ? "Gate/Form/Panel/Terms/Box" : "Gate/Form/Panel/Privacy/Box");
        } else if (step.age > 0) {
            Slide(step.age);
        }
        world.Frames(2);
        // An empty key means nothing is missing. The hint's text, the locked look and the button
        // are all held against this one value, so no step may show a button that looks locked but
        // can be pressed, or the reverse.
        const bool ready = *step.missing == '\0';
        EXPECT_EQ(hint->MissingKey(), step.missing);
        EXPECT_EQ(
            world.Find("Gate/Form/Panel/Hint")->GetComponent<platform::Text>()->GetText().empty(),
            ready);
        EXPECT_EQ(locked->activeInHierarchy(), !ready);
        EXPECT_EQ(confirm->IsInteractable(), ready);
    }
}
