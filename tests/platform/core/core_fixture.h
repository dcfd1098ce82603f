#pragma once

// Small components and a runtime for the core's tests. Each test gets its own runtime whose asset
// folder is a temporary directory the test fills with the files it needs.

#include <string>
#include <vector>

#include "platform/core/binding.h"
#include "platform/core/object.h"
#include "platform/core/reflection.h"
#include "platform/core/runtime.h"
#include "support/scene_world.h"

namespace coretest {

// Everything the recorder components saw, in order ("Name:Awake").
std::vector<std::string>& Events();

class Recorder : public platform::Component {
    PLATFORM_COMPONENT(Recorder);
    std::string Label;
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
};

class Receiver : public platform::Component {
    PLATFORM_COMPONENT(Receiver);
    int Total = 0;
    float LastFloat = 0;
    std::string LastText;
    void Ping() { Events().push_back(object().name() + ":Ping"); }
    void Take(int amount) { Total += amount; }
    void TakeFloat(float value) { LastFloat = value; }
    void Say(std::string text) { LastText = std::move(text); }
    int Sum(int a, int b) { return a + b; }
    platform::Sequence Countdown(int from);
};

struct Nested {
    int Moves = 0;
    std::vector<std::string> Words;
    static void Describe(platform::RecordBuilder<Nested>& r);
};

class Linker : public platform::Component {
    PLATFORM_COMPONENT(Linker);
    platform::Object* Target = nullptr;
    Receiver* Peer = nullptr;
    std::vector<platform::Object*> Items;
    std::vector<Nested> Levels;
    platform::Color Tint;
    platform::Vec3 Offset;
    platform::Value Argument;
    std::vector<platform::Binding> OnEvent;
    const platform::Template* Piece = nullptr;
    void Fire() { platform::InvokeAll(OnEvent); }
};

// A derived component: inherits the fields and operations of its base.
class LoudReceiver : public Receiver {
    PLATFORM_COMPONENT(LoudReceiver);
    int Volume = 11;
};

// Writes down when each step of its sequences happened, as "what@frame".
class Stepper : public platform::Component {
    PLATFORM_COMPONENT(Stepper);
    std::vector<std::string> steps;

    void Note(const std::string& what);
    platform::Sequence Seconds(float seconds);
    platform::Sequence Realtime(float seconds);
    platform::Sequence Frames();
    platform::Sequence UntilEndOfFrame();
    platform::Sequence HideSelf();
    platform::Sequence Chain();
};

// A runtime with the classes above over a temporary asset folder; Load does not run a frame.
class World : public testsupport::SceneWorld {
  public:
    World();
    // Loads a scene and returns its error text ("" when it loaded).
    std::string LoadError(const std::string& json) { return LoadSceneError("test", json); }
    // The object at a path; nullptr (and a failed expectation) when there is none.
    platform::Object* Find(std::string_view path);
};

}  // namespace coretest
