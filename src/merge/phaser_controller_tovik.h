#pragma once

#include "platform/audio/sound_clip.h"
#include "platform/core/reflection.h"

namespace platform {
class Picture;
class Text;
class Toggle;
}  // namespace platform

// The phaser power-up: a small stock of phasers, the toggle that switches it on and off, the count
// display and the marks on occupied cells. While it is on, moves are refused and each tap on a
// tile removes that tile (through the game controller) and spends one phaser.
class PhaserControllerTovik : public platform::Component {
    PLATFORM_COMPONENT(PhaserControllerTovik);

    static PhaserControllerTovik* instance;

    bool isPhaserOn = false;
    platform::Object* BackgroundGrid = nullptr;  // one child per cell; its first child is the mark
    platform::Object* PlayGrid = nullptr;        // the 16 cells, in cell-index order
    const platform::SoundClip* PhaserOnSFX = nullptr;
    const platform::SoundClip* PhaserOffSFX = nullptr;
    platform::Toggle* PhaserToggle = nullptr;
    const platform::Picture* PhaserOnSprite = nullptr;
    const platform::Picture* PhaserOffSprite = nullptr;
    int InitialPhasers = 0;
    int PhasersLeft = 0;
    platform::Text* PhaserDisplay = nullptr;

    // Bound to the toggle.
    void TogglerPhaser();
    void TurnOffPhaser();
    void SetPhasersLeft(int value);
    void TurnOffTile(int index);
    // Hands the state to the game and shows or hides the marks of the occupied cells.
    void UpdateGrid();

    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;
    ~PhaserControllerTovik() override;

  private:
    void ShowToggleImage();
    void ShowCount();
    platform::Object* MarkOf(size_t index) const;
};
