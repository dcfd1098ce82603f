/*
 * Shows one card and passes its presses on: it holds the picture, plays turns, sounds and sparks,
 * and switches between the lit and the dark look. A press sends RequestFlip upwards; the board
 * answers with FlipShow, and later FlipHide for a mismatch, or refuses by clearing flipped. That
 * flag is shared with the board, which is the one to reset it after a press. Parts that are not
 * wired are skipped.
 */
#include "memory/play/card_controller.h"

#include "memory/play/card_button.h"
#include "platform/anim/animator.h"
#include "platform/anim/motion_player.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"
#include "platform/ui/mesh_renderer.h"
#include "platform/ui/particle_effect.h"
#include "platform/ui/rect_transform.h"
#include "shared/play_sound.h"

void CardController::Describe(platform::ClassBuilder<CardController>& c) {
    c.Field("CardFrame", &CardController::CardFrame);
    c.Field("CardBody", &CardController::CardBody);
    c.Field("CardParticles", &CardController::CardParticles);
    c.Field("Character", &CardController::Character);
    c.Field("ParticleMatOn", &CardController::ParticleMatOn);
    c.Field("ParticleMatOff", &CardController::ParticleMatOff);
    c.Field("FrameMatOn", &CardController::FrameMatOn);
    c.Field("FrameMatOff", &CardController::FrameMatOff);
    c.Field("originalWidth", &CardController::originalWidth);
    c.Field("originalHeight", &CardController::originalHeight);
    c.Field("flipped", &CardController::flipped);
    c.Field("audioFlip", &CardController::audioFlip);
    c.Field("audioMatch", &CardController::audioMatch);
    c.Field("Mover", &CardController::Mover);
    c.Field("TurnMotion", &CardController::TurnMotion);
    c.Field("FoundMotion", &CardController::FoundMotion);
    c.Field("FoundSparkle", &CardController::FoundSparkle);
    c.Field("FoundSparkleCount", &CardController::FoundSparkleCount);
    c.Operation("CardClicked", &CardController::CardClicked);
    c.Operation("FlipShow", &CardController::FlipShow);
    c.Operation("FlipHide", &CardController::FlipHide);
    c.Operation("PlayMatchSound", &CardController::PlayMatchSound);
    c.Operation("Celebrate", &CardController::Celebrate);
    c.Operation("SetInteractable", &CardController::SetInteractable);
    c.Operation("ToggleMaterials", &CardController::ToggleMaterials);
    c.Operation("SetCharacter", &CardController::SetCharacter);
    c.Operation("GetCharacter", &CardController::GetCharacter);
}

namespace {
void Fire(platform::Object& card, const char* trigger) {
    if (auto* animator = card.GetComponent<platform::Animator>()) {
        animator->SetTrigger(trigger);
    }
}
}  // namespace

void CardController::Start() {
    StartSequence(FitFrameAndShow());
}

platform::Sequence CardController::FitFrameAndShow() {
    // The row sizes the card during its first frame; the frame follows that size.
    co_await platform::NextFrame{};
    // The scale is multiplied, so this must run once per card: a width of 150 against an
    // originalWidth of 200 gives 0.75, and a second run would give 0.5625. An original size of 0
    // skips the fit, since it is the divisor.
    if (CardFrame != nullptr && originalWidth != 0 && originalHeight != 0) {
        if (auto* rect = object().GetComponent<platform::RectTransform>()) {
            const platform::Vec2 size = rect->size();
            platform::Vec3 scale = CardFrame->localScale();
            scale.x *= size.x / originalWidth;
            scale.y *= size.y / originalHeight;
            CardFrame->SetLocalScale(scale);
        }
    }
    flipped = false;
    if (CardBody != nullptr) {
        CardBody->SetActive(true);
    }
}

void CardController::CardClicked() {
    // A second press before the board has answered must not ask twice.
    if (flipped) {
        return;
    }
    // Set before the message goes out, because the board refuses by clearing it; set afterwards, a
    // refused card would stay locked.
    flipped = true;
    object().SendMessageUpwards("RequestFlip", &object());
}

// Sent by the board once it has taken the tap. The animator gets the trigger for the turn and
// TurnMotion is laid over it; flipped is left to the board.
void CardController::FlipShow() {
    PlaySoundUpwards(object(), audioFlip);
    Fire(object(), "Reveal");
    Move(TurnMotion);
}

void CardController::FlipHide() {
    PlaySoundUpwards(object(), audioFlip);
    Fire(object(), "Conceal");
    Move(TurnMotion);
}

void CardController::PlayMatchSound() {
    PlaySoundUpwards(object(), audioMatch);
}

void CardController::Celebrate() {
    Move(FoundMotion);
    if (FoundSparkle != nullptr) {
        FoundSparkle->Emit(FoundSparkleCount);
    }
}

// Either pointer may be null; the card then plays its animator states without the extra motion.
void CardController::Move(const platform::Motion* motion) {
    if (Mover != nullptr && motion != nullptr) {
        Mover->PlayMotion(motion);
    }
}

// The board passes true when it opens a board and false for a found pair. The materials change
// even if the body has no button, so the look still follows the value.
void CardController::SetInteractable(bool value) {
    if (CardBody != nullptr) {
        if (auto* button = CardBody->GetComponent<CardButton>()) {
            button->SetInteractable(value);
        }
    }
    ToggleMaterials(value);
}

void CardController::ToggleMaterials(bool interactable) {
    if (CardParticles != nullptr) {
        if (auto* particles = CardParticles->GetComponent<platform::ParticleEffect>()) {
            particles->SetMaterial(interactable ? ParticleMatOn : ParticleMatOff);
        }
    }
    if (CardFrame != nullptr) {
        if (auto* frame = CardFrame->GetComponent<platform::MeshRenderer>()) {
            frame->SetMaterial(interactable ? FrameMatOn : FrameMatOff);
        }
    }
}

// Null is a valid input: the board passes it for cards beyond the dealt faces.
void CardController::SetCharacter(const platform::Picture* inputSprite) {
    if (Character == nullptr) {
        return;
    }
    if (auto* image = Character->GetComponent<platform::Image>()) {
        image->SetPicture(inputSprite);
    }
}

// Null can mean no Character object, no Image on it or no picture set; EvaluateCard treats all
// three as not matching.
const platform::Picture* CardController::GetCharacter() {
    if (Character == nullptr) {
        return nullptr;
    }
    auto* image = Character->GetComponent<platform::Image>();
    return image != nullptr ? image->Picture : nullptr;
}
