#pragma once

#include <vector>

#include "platform/audio/sound_clip.h"
#include "platform/core/reflection.h"

namespace platform {
class Image;
class Picture;
}  // namespace platform
class CellTovik;

// A tile on the merge grid, a child of the cell that holds it. Its position is its offset from
// that cell's centre: after a move it glides to zero, then counts itself off the move, removes
// the tile it combined with and shows its new value.
class FillTovik : public platform::Component {
    PLATFORM_COMPONENT(FillTovik);

    int value = 0;  // the value step, also the index of the tile's picture
    platform::Image* ValueDisplay = nullptr;
    std::vector<const platform::Picture*> SpritePool;
    const platform::SoundClip* UpgradeAudio = nullptr;
    std::vector<const platform::SoundClip*> SelfDestructAudio;
    float speed = 0;  // local distance units per second
    bool hasCombined = false;
    bool finishedMoving = false;
    bool shouldUpgrade = false;

    void FillValueUpdate(int valueIn);
    // Bound to the tile's tap control: tells the controller upwards which cell was tapped.
    void CellTapped();
    void SelfDestruct();
    void SetShouldUpgrade(bool flag);
    void Upgrade();

    void Update() override;

    // The cell whose child the tile is, or null.
    CellTovik* Cell() const;
    // A move has just sent the tile gliding; it is counted among the moving tiles until it rests.
    void MarkGliding() { gliding_ = true; }
    // A tile removed while it still glides would never count itself off and the move lock would
    // never open: the caller that removes it calls this first.
    void LeaveMove();

  private:
    void ShowValue();
    // A short swell of the tile when its value rises, so the player sees where a pair combined.
    void Pop();
    bool gliding_ = false;
    float popLeft_ = 0;
};
