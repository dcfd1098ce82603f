/*
 * Holds the phaser's on/off state and its stock, and passes both on to the game controller and to
 * the marks on the board. Every change of state ends in UpdateGrid, which starts or ends phasing
 * in the game before it touches the marks. isPhaserOn must be set before ShowToggleImage and
 * UpdateGrid run, because both read it. The game and the play screen reach the live controller
 * through the static instance.
 */
#include "merge/phaser_controller_tovik.h"

#include <string>

#include "merge/cell_tovik.h"
#include "merge/game_controller_tovik.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "shared/play_sound.h"

PhaserControllerTovik* PhaserControllerTovik::instance = nullptr;

void PhaserControllerTovik::Describe(platform::ClassBuilder<PhaserControllerTovik>& c) {
    c.Field("isPhaserOn", &PhaserControllerTovik::isPhaserOn);
    c.Field("BackgroundGrid", &PhaserControllerTovik::BackgroundGrid);
    c.Field("PlayGrid", &PhaserControllerTovik::PlayGrid);
    c.Field("PhaserOnSFX", &PhaserControllerTovik::PhaserOnSFX);
    c.Field("PhaserOffSFX", &PhaserControllerTovik::PhaserOffSFX);
    c.Field("PhaserToggle", &PhaserControllerTovik::PhaserToggle);
    c.Field("PhaserOnSprite", &PhaserControllerTovik::PhaserOnSprite);
    c.Field("PhaserOffSprite", &PhaserControllerTovik::PhaserOffSprite);
    c.Field("InitialPhasers", &PhaserControllerTovik::InitialPhasers);
    c.Field("PhasersLeft", &PhaserControllerTovik::PhasersLeft);
    c.Field("PhaserDisplay", &PhaserControllerTovik::PhaserDisplay);
    c.Operation("TogglerPhaser", &PhaserControllerTovik::TogglerPhaser);
    c.Operation("TurnOffPhaser", &PhaserControllerTovik::TurnOffPhaser);
    c.Operation("SetPhasersLeft", &PhaserControllerTovik::SetPhasersLeft);
    c.Operation("TurnOffTile", &PhaserControllerTovik::TurnOffTile);
    c.Operation("UpdateGrid", &PhaserControllerTovik::UpdateGrid);
}

void PhaserControllerTovik::OnEnable() {
    // One marked for destruction this frame is no longer a live one.
    if (instance == nullptr || instance->object().destroyed()) {
        instance = this;
    }
    // Each enabling refills the stock, so phasers left over from an earlier showing do not carry
    // over.
    SetPhasersLeft(InitialPhasers);
    ShowCount();
    // A play screen closed while phasing would reopen on a fresh game that refuses every move.
    if (isPhaserOn) {
        isPhaserOn = false;
        if (PhaserToggle != nullptr) {
            PhaserToggle->SetIsOnWithoutNotify(false);
        }
        ShowToggleImage();
        UpdateGrid();
    }
}

void PhaserControllerTovik::Start() {
    ShowCount();
}

void PhaserControllerTovik::OnDestroy() {
    // Checked so that a second controller going away does not clear the pointer to the live one.
    if (instance == this) {
        instance = nullptr;
    }
}

PhaserControllerTovik::~PhaserControllerTovik() {
    if (instance == this) {
        instance = nullptr;
    }
}

void PhaserControllerTovik::TogglerPhaser() {
    // With an empty stock the press is refused even while the phaser is on; TurnOffPhaser has no
    // such check and can still end it.
    if (PhasersLeft == 0) {
        return;
    }
    // The clip named after the state before the press: switching on plays the "off" sound.
    PlaySoundUpwards(object(), isPhaserOn ? PhaserOnSFX : PhaserOffSFX);
    isPhaserOn = !isPhaserOn;
    ShowToggleImage();
    UpdateGrid();
}

void PhaserControllerTovik::TurnOffPhaser() {
    PlaySoundUpwards(object(), PhaserOffSFX);
    // Without notifying: a toggle whose change is bound to TogglerPhaser would switch it back on.
    if (PhaserToggle != nullptr) {
        PhaserToggle->SetIsOnWithoutNotify(false);
    }
    isPhaserOn = false;
    ShowToggleImage();
    UpdateGrid();
}

// Stores the value unclamped and makes the toggle usable for anything but 0. It neither switches
// the phaser off nor tells the game, which gets the count at the next UpdateGrid that finds the
// phaser on.
void PhaserControllerTovik::SetPhasersLeft(int value) {
    PhasersLeft = value;
    ShowCount();
    if (PhaserToggle != nullptr) {
        PhaserToggle->SetInteractable(PhasersLeft != 0);
    }
}

void PhaserControllerTovik::TurnOffTile(int index) {
    // Must precede the cast: as an unsigned index, -1 would become a huge number.
    if (index < 0) {
        return;
    }
    if (platform::Object* mark = MarkOf(static_cast<size_t>(index)); mark != nullptr) {
        mark->SetActive(false);
    }
}

void PhaserControllerTovik::UpdateGrid() {
    if (GameControllerTovik* game = GameControllerTovik::instance; game != nullptr) {
        if (isPhaserOn) {
            game->StartPhasing(PhasersLeft);
        } else {
            game->EndPhasing();
        }
    }
    if (PlayGrid == nullptr) {
        return;
    }
    // The same index serves both grids, so the children of BackgroundGrid must stand in the same
    // order as the cells of PlayGrid.
    for (size_t i = 0; i < PlayGrid->childCount(); ++i) {
        auto* cell = PlayGrid->child(i)->GetComponent<CellTovik>();
        // Empty cells are skipped when switching off as well as on. A mark whose tile has gone
        // meanwhile is therefore not hidden here; TurnOffTile does that by index.
        if (cell == nullptr || cell->fill == nullptr) {
            continue;
        }
        if (platform::Object* mark = MarkOf(i); mark != nullptr) {
            mark->SetActive(isPhaserOn);
        }
    }
}

void PhaserControllerTovik::ShowToggleImage() {
    if (PhaserToggle == nullptr) {
        return;
    }
    // The target graphic need not be an image; any other kind keeps its look.
    if (auto* image = dynamic_cast<platform::Image*>(PhaserToggle->TargetGraphic);
        image != nullptr) {
        image->SetPicture(isPhaserOn ? PhaserOnSprite : PhaserOffSprite);
    }
}

void PhaserControllerTovik::ShowCount() {
    if (PhaserDisplay != nullptr) {
        PhaserDisplay->SetText(std::to_string(PhasersLeft));
    }
}

// Gives null for an unset grid, an index past its end or a holder without children, so callers
// test just the result.
platform::Object* PhaserControllerTovik::MarkOf(size_t index) const {
    if (BackgroundGrid == nullptr || index >= BackgroundGrid->childCount()) {
        return nullptr;
    }
    platform::Object* holder = BackgroundGrid->child(index);
    return holder->childCount() > 0 ? holder->child(0) : nullptr;
}
