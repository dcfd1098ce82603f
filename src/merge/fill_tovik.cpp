/*
 * Moves a tile to the centre of its cell and settles what its arrival means. Update does the work
 * each frame: it shrinks the offset left by the cell's MoveTile, takes the tile off the
 * controller's movingObjects on arrival, raises the value if the cell marked it, and a frame later
 * removes the partner underneath. Points and taps travel up the object tree as messages to the
 * controller. The count must be given back exactly once for each glide, also when a tile is
 * removed early, because the next move waits for it.
 */
#include "merge/fill_tovik.h"

#include <algorithm>
#include <cmath>

#include "merge/cell_tovik.h"
#include "merge/game_controller_tovik.h"
#include "platform/core/preferences.h"
#include "platform/core/runtime.h"
#include "platform/ui/image.h"
#include "shared/play_events.h"
#include "shared/play_sound.h"
#include "shared/preference_keys.h"

namespace {

// A step of `value`, not a number of points: Upgrade reports 2 << value, which gives 2048 for step
// 10 and 4096 for step 11.
constexpr int kMotherStep = 10;
constexpr float kPopSeconds = 0.16f;
// Extra scale at the peak, so a tile grows to 1.18 times its size.
constexpr float kPopSwell = 0.18f;
constexpr float kPi = 3.14159265f;
constexpr int kGoldenMotherStep = 11;

}  // namespace

void FillTovik::Describe(platform::ClassBuilder<FillTovik>& c) {
    c.Field("value", &FillTovik::value);
    c.Field("ValueDisplay", &FillTovik::ValueDisplay);
    c.Field("SpritePool", &FillTovik::SpritePool);
    c.Field("UpgradeAudio", &FillTovik::UpgradeAudio);
    c.Field("SelfDestructAudio", &FillTovik::SelfDestructAudio);
    c.Field("speed", &FillTovik::speed);
    c.Field("hasCombined", &FillTovik::hasCombined);
    c.Field("finishedMoving", &FillTovik::finishedMoving);
    c.Field("shouldUpgrade", &FillTovik::shouldUpgrade);
    c.Operation("FillValueUpdate", &FillTovik::FillValueUpdate);
    c.Operation("CellTapped", &FillTovik::CellTapped);
    c.Operation("SelfDestruct", &FillTovik::SelfDestruct);
    c.Operation("SetShouldUpgrade", &FillTovik::SetShouldUpgrade);
    c.Operation("Upgrade", &FillTovik::Upgrade);
}

CellTovik* FillTovik::Cell() const {
    platform::Object* parent = object().parent();
    return parent != nullptr ? parent->GetComponent<CellTovik>() : nullptr;
}

// Sets the step without sound, score or swell; the controller uses it for newly placed tiles and
// adds their points itself.
void FillTovik::FillValueUpdate(int valueIn) {
    value = valueIn;
    ShowValue();
}

void FillTovik::CellTapped() {
    // Sends the cell's object and not the tile, because the controller looks up the CellTovik on
    // what it receives.
    if (platform::Object* cell = object().parent(); cell != nullptr) {
        object().SendMessageUpwards("HandleTappedCell", cell);
    }
}

void FillTovik::Update() {
    Pop();
    platform::Object& self = object();
    const platform::Vec3 offset = self.localPosition();
    // The exact comparison works because the last glide step writes a true zero instead of
    // creeping towards it.
    const bool atRest = offset == platform::Vec3{};
    if (!atRest) {
        // Both flags are armed again during each glide, so the next arrival is handled once more.
        hasCombined = false;
        finishedMoving = false;
        const float distance =
            std::sqrt(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z);
        const float step = speed * runtime().time().deltaTime;
        // Snaps to the centre when the step would overshoot. With a step of 30, an offset of 100
        // becomes 70, while one of 20 becomes zero.
        self.SetLocalPosition(step >= distance ? platform::Vec3{}
                                               : offset - offset * (step / distance));
    } else if (!hasCombined) {
        // The partner of a combination is the cell's first tile; one already marked for
        // destruction (the board was just cleared) is gone at the end of the frame anyway.
        if (platform::Object* cell = self.parent(); cell != nullptr) {
            // Looks only at the first live child. If that is this tile, it came alone and nothing
            // is removed; otherwise that child is destroyed whatever it is, so a cell should have
            // no children besides tiles.
            for (size_t i = 0; i < cell->childCount(); ++i) {
                platform::Object* first = cell->child(i);
                if (first->destroyed()) {
                    continue;
                }
                if (first != &self) {
                    runtime().Destroy(first);
                }
                break;
            }
        }
        hasCombined = true;
    }
    // Reads the position again because the glide above may have just reached zero. Arrival is
    // therefore settled in the same frame, while the partner goes in the next one, when `atRest`
    // is true from the start.
    if (self.localPosition() == platform::Vec3{} && !finishedMoving) {
        finishedMoving = true;
        gliding_ = false;
        GameControllerTovik::movingObjects -= 1;
        if (shouldUpgrade) {
            Upgrade();
        }
    }
}

// Calling it twice, or on a resting tile, changes nothing, because gliding_ records whether this
// tile still owes its count.
void FillTovik::LeaveMove() {
    if (gliding_) {
        gliding_ = false;
        GameControllerTovik::movingObjects -= 1;
    }
}

// Does not clear the `fill` of the cell; the caller has to, as UsePhaser does right after, or the
// cell would go on pointing at a destroyed tile.
void FillTovik::SelfDestruct() {
    if (!SelfDestructAudio.empty()) {
        // The last clip of the set is never drawn: the bound is exclusive and one short.
        const int count = static_cast<int>(SelfDestructAudio.size());
        const int index = runtime().random().Below(count - 1);
        PlaySoundUpwards(object(), SelfDestructAudio[static_cast<size_t>(index)]);
    }
    // The tile is about to go and may never reach its resting place, so its count is given back
    // here.
    LeaveMove();
    runtime().Destroy(&object());
}

void FillTovik::SetShouldUpgrade(bool flag) {
    shouldUpgrade = flag;
}

void FillTovik::Upgrade() {
    PlaySoundUpwards(object(), UpgradeAudio);
    // Cleared so that a later glide without a partner does not raise the value again.
    shouldUpgrade = false;
    value += 1;
    if (value == kMotherStep || value == kGoldenMotherStep) {
        namespace keys = PreferenceKeys;
        // Reached once per step, as the value rises by one at a time: a tile adds to the first
        // counter at 10 and to the other if it goes on to 11.
        const std::string_view counter =
            value == kMotherStep ? keys::kMothersBuilt : keys::kMothersBuiltGolden;
        keys::AddToCounter(runtime().prefs(), keys::Compose(keys::kMergeMode, counter), 1);
    }
    ShowValue();
    // Uses the raised value: two tiles of step 0 make step 1, reported as a tile of 4, and the
    // message below adds 2 points.
    ReportPlay(runtime(), PlayEvent::kTileMade, 2 << value);
    popLeft_ = kPopSeconds;
    object().SendMessageUpwards("ReportScore", 1 << value);
}

// Half a sine wave over 0.16 seconds: scale 1 at the start, 1.18 with 0.08 seconds left, and 1
// again at the end.
void FillTovik::Pop() {
    if (popLeft_ <= 0) {
        return;
    }
    // Stopping at zero makes the last frame land on the normal size; a negative rest would push
    // the sine below zero and leave the tile shrunken.
    popLeft_ = std::max(0.0f, popLeft_ - runtime().time().deltaTime);
    const float swell = 1 + kPopSwell * std::sin(kPi * (1 - popLeft_ / kPopSeconds));
    object().SetLocalScale({swell, swell, 1});
}

void FillTovik::ShowValue() {
    // A value without a picture keeps the last one shown rather than reading past the pool.
    if (ValueDisplay != nullptr && value >= 0 && static_cast<size_t>(value) < SpritePool.size()) {
        ValueDisplay->SetPicture(SpritePool[static_cast<size_t>(value)]);
    }
}
