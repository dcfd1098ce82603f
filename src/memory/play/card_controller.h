#pragma once

#include "platform/audio/sound_clip.h"
#include "platform/core/component.h"
#include "platform/core/reflection.h"
#include "platform/render/material.h"
#include "platform/render/picture.h"

// One card of a level layout. It only shows and asks: the card board decides whether a tap is
// taken, whether two cards match and when a card turns back.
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

    void CardClicked();
    void FlipShow();
    void FlipHide();
    void PlayMatchSound();
    // A found pair's little celebration: the MotionPlayer on the card, if the card has one.
    void Celebrate();
    void SetInteractable(bool value);
    void ToggleMaterials(bool interactable);
    void SetCharacter(const platform::Picture* inputSprite);
    const platform::Picture* GetCharacter();

    void Start() override;

  private:
    platform::Sequence FitFrameAndShow();
};
