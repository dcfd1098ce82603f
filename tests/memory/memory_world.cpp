/*
 * Builds a small play scene out of JSON text, so that tests run the real card and level components
 * while a probe at the scene's root records what they report. Pictures and templates go into the
 * asset folder first and the scene is loaded last, because it refers to them by name. Cards,
 * layouts and the scene are tied together only by those names and by object paths, so renaming an
 * object in one string means renaming it in the others that mention it. Tests then read the
 * probe's list, which keeps messages in order of arrival.
 */
#include "memory/memory_world.h"

#include <sstream>

#include "platform/core/log.h"
#include "platform/render/picture.h"
#include "platform/render/surface.h"
#include "registry/register_all.h"

namespace memorytest {

// Scene messages find these methods by the quoted name, so each name has to match what the
// components send.
void ShellProbe::Describe(platform::ClassBuilder<ShellProbe>& c) {
    c.Operation("FlippedCard", &ShellProbe::FlippedCard);
    c.Operation("LevelSuccess", &ShellProbe::LevelSuccess);
    c.Operation("GameSuccess", &ShellProbe::GameSuccess);
    c.Operation("PlaySFX", &ShellProbe::PlaySFX);
    c.Operation("MusicChanger", &ShellProbe::MusicChanger);
    c.Operation("SetBackground", &ShellProbe::SetBackground);
    c.Operation("ToggleScreen", &ShellProbe::ToggleScreen);
    c.Operation("StartGame", &ShellProbe::StartGame);
}

// The name is recorded before any object changes. A null screen leaves "ToggleScreen:" with
// nothing after the colon and switches nothing.
void ShellProbe::ToggleScreen(platform::Object* screen) {
    Note("ToggleScreen", screen != nullptr ? screen->name() : "");
    // Opening a screen closes the others, as the shell does: the end screen hides the play screen.
    if (screen != nullptr && screen->parent() != nullptr) {
        // Sets all siblings in one pass: toggling EndGame under Screens turns Level off and
        // EndGame on.
        for (size_t i = 0; i < screen->parent()->childCount(); ++i) {
            screen->parent()->child(i)->SetActive(screen->parent()->child(i) == screen);
        }
    }
}

int ShellProbe::Count(std::string_view name) const {
    int count = 0;
    for (const std::string& entry : seen) {
        // The colon is part of the comparison, so a name that merely begins another is not
        // counted: "Flipped:" differs from the first eight characters of "FlippedCard:true".
        if (entry.compare(0, name.size() + 1, std::string(name) + ":") == 0) {
            ++count;
        }
    }
    return count;
}

// The colon is written even without an argument, giving "LevelSuccess:", because Count looks for
// it.
void ShellProbe::Note(std::string_view name, const std::string& argument) {
    seen.push_back(std::string(name) + ":" + argument);
}

namespace {

// The offsets span 100 by 150, the same as originalWidth and originalHeight. Body starts inactive
// and its button not interactable, so a card that a test finds pressable was opened by the code
// under test.
const char* kCard = R"({ "object": {
  "name": "Card", "tag": "GameCard",
  "components": [
    { "type": "RectTransform", "OffsetMin": [-50, -75], "OffsetMax": [50, 75] },
    { "type": "CardController", "CardFrame": "Card/Frame", "CardBody": "Card/Body",
      "Character": "Card/Body/Face", "originalWidth": 100, "originalHeight": 150 }
  ],
  "children": [
    { "name": "Frame" },
    { "name": "Body", "active": false, "components": [
        { "type": "CardButton", "Interactable": false,
          "OnClick": [ { "target": "Card", "operation": "CardClicked" } ] } ],
      "children": [ { "name": "Face", "components": [ { "type": "Image" } ] } ] }
  ]
} })";

}  // namespace

MemoryWorld::MemoryWorld(int pictures)
    : SceneWorld(
          [](platform::ClassRegistry& registry) {
              RegisterAllComponents(registry);
              registry.Add<ShellProbe>();
          },
          {.label = "memory",
           .frameSeconds = 1.0f / 60.0f,
           .driven = true,
           .firstFrameOnLoad = true}) {
    // Names run from face-0 to face-(pictures - 1). The play scene's pool lists face-0 to face-9,
    // so a smaller number leaves some of those names without a picture.
    for (int i = 0; i < pictures; ++i) {
        runtime().assets().Add(std::make_unique<platform::Picture>("face-" + std::to_string(i),
                                                                   platform::NewSurface(2, 2)));
    }
    Write("templates/test-card.json", kCard);
    // Lines logged during setup are taken and dropped here, so a test that reads the log later
    // does not find them.
    platform::log::SetEchoToStderr(false);
    platform::log::TakeRecent();
}

// ownPool goes into the JSON unquoted, so it must itself be a valid array. The layout's name
// becomes the file name, and two layouts sharing a name would overwrite each other.
void MemoryWorld::WriteLayout(const LayoutSpec& layout) {
    std::ostringstream json;
    json << R"({ "object": { "name": "Layout", "components": [ { "type": "CardBoardController", )"
         << R"("SpritePool": )" << layout.ownPool << R"(, "LevelData": { "moves": )" << layout.moves
         << R"(, "hardTime": )" << layout.hardTime << R"(, "pairsPerBoard": [)";
    for (size_t b = 0; b < layout.pairsPerBoard.size(); ++b) {
        json << (b ? ", " : "") << layout.pairsPerBoard[b];
    }
    json << R"(] } } ], "children": [)";
    for (size_t b = 0; b < layout.pairsPerBoard.size(); ++b) {
        // Boards start with raycasts unblocked by the group, so the one that takes input must have
        // been opened by the board controller.
        json << (b ? ", " : "") << R"({ "name": "Board)" << b
             << R"(", "components": [ { "type": "CanvasGroup", "BlocksRaycasts": false } ], )"
             << R"("children": [ { "name": "Row", "children": [)";
        // A decor slot among the cards: walked, but holds no card.
        json << R"({ "name": "Stain" })";
        // Each card can lead with a comma because Stain always comes first. Three pairs give Card0
        // to Card5.
        for (int c = 0; c < layout.pairsPerBoard[b] * 2; ++c) {
            json << R"(, { "name": "Card)" << c << R"(", "template": "test-card" })";
        }
        json << "] } ] }";
    }
    json << "] } }";
    Write("templates/" + layout.name + ".json", json.str());
}

void MemoryWorld::LoadPlayScene(const std::vector<LayoutSpec>& levels) {
    std::ostringstream layouts;
    for (size_t i = 0; i < levels.size(); ++i) {
        WriteLayout(levels[i]);
        layouts << (i ? ", " : "") << '"' << levels[i].name << '"';
    }
    std::ostringstream pool;
    for (int i = 0; i < 10; ++i) {
        pool << (i ? ", " : "") << "\"face-" << i << '"';
    }
    Write("templates/test-indicator.json", R"({ "object": { "name": "Indicator",
      "components": [ { "type": "Canvas", "SortingLayer": "Default" },
                      { "type": "LevelIndicatorController" } ],
      "children": [ { "name": "Back" },
                    { "name": "Label", "components": [ { "type": "Text" } ] },
                    { "name": "Number", "components": [ { "type": "Text" } ] } ] } })");
    // Level and EndGame are siblings under Screens, which is what lets the probe's ToggleScreen
    // swap them. The probe and the settings broker share the root object, so both are reached as
    // "Shell".
    Load(R"({ "objects": [ { "name": "Shell", "components": [ { "type": "ShellProbe" },
        { "type": "SettingsBroker" } ],
      "children": [ { "name": "Screens", "children": [
        { "name": "Level", "components": [ { "type": "LevelController",
            "LevelIndicatorTemplate": "test-indicator",
            "ClockText": "Shell/Screens/Level/Clock", "FlipText": "Shell/Screens/Level/Flips",
            "EndGameScreen": "Shell/Screens/EndGame", "DangerText": "#ff0000",
            "SafeText": "#ffffff", "LevelContainer": "Shell/Screens/Level/Container",
            "SettingsControllerRef": "Shell/Settings", "SettingsBroker": "Shell",
            "LevelLayouts": [)" +
         layouts.str() + R"(], "SpritePool": [)" + pool.str() + R"(] } ],
          "children": [ { "name": "Container" },
            { "name": "Clock", "components": [ { "type": "Text" } ] },
            { "name": "Flips", "components": [ { "type": "Text" } ] } ] },
        { "name": "EndGame", "active": false, "components": [ { "type": "EndGameController",
            "HighestLevel": "Shell/Screens/EndGame/Level",
            "FlipsText": "Shell/Screens/EndGame/Flips", "TimeText": "Shell/Screens/EndGame/Time" } ],
          "children": [ { "name": "Level", "components": [ { "type": "Text" } ] },
                        { "name": "Flips", "components": [ { "type": "Text" } ] },
                        { "name": "Time", "components": [ { "type": "Text" } ] } ] }
      ] },
      { "name": "Settings", "active": false, "components": [ { "type": "SettingsController",
          "LevelController": "Shell/Screens/Level" } ] } ] } ] })");
}

}  // namespace memorytest
