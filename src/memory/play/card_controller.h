#pragma once

#include "platform/anim/motion.h"
#include "platform/audio/sound_clip.h"
#include "platform/core/component.h"
#include "platform/core/reflection.h"
#include "platform/render/material.h"
#include "platform/render/picture.h"

// One card of a level layout. It only shows and asks: the card board decides whether a tap is
// taken, whether two cards match and when a card turns back.
namespace platform {
class MotionPlayer;
class ParticleEffect;
}  // namespace platform

class CardController : public platform::Component {
    PLATFORM_COMPONENT(CardController);

    platform::Object* CardFrame = nullptr;
    platform::Object* CardBody = nullptr;
    platform::Object* CardParticles = nullptr;
    platform::Object* Character = nullptr;
    const platform::Material* ParticleMatOn = nullptr;
    const platform::Material* ParticleMatOff = nullptr;
    const platform::Material* FrameMatOn = nullptr;
    const platform::Material* FrameMatOff = nullptr;
    float originalWidth = 1;
    float originalHeight = 1;
    // True from the moment the card asks to be turned until the board refuses it or turns it back.
    bool flipped = false;
    const platform::SoundClip* audioFlip = nullptr;
    const platform::SoundClip* audioMatch = nullptr;
    // Motion laid over the card's own animations, played by Mover: the lift of a turn (up off
    // the table, its shadow left below) and the pop of a found pair, with a burst of FoundSparkle
    // (sparks that only fade, for a player who asked for reduced motion).
    platform::MotionPlayer* Mover = nullptr;
    const platform::Motion* TurnMotion = nullptr;
    const platform::Motion* FoundMotion = nullptr;
    platform::ParticleEffect* FoundSparkle = nullptr;
    int FoundSparkleCount = 16;

    void CardClicked();
    void FlipShow();
    void FlipHide();
    void PlayMatchSound();
    // A found pair's little celebration.
    void Celebrate();
    void SetInteractable(bool value);
    void ToggleMaterials(bool interactable);
    void SetCharacter(const platform::Picture* inputSprite);
    const platform::Picture* GetCharacter();

    void Start() override;

  private:
    platform::Sequence FitFrameAndShow();
    void Move(const platform::Motion* motion);
};
