/*
 * Fills a table of callbacks through which an automation console plays a running game. Each
 * callback that needs the driver holds it by reference, so the driver must outlive the returned
 * hooks. The input hooks only inject touches and keys, and frames are asked for only in step and
 * live, so whoever uses the table must run frames between inputs. Lookups that can miss answer
 * with an empty optional, while screenshot returns false and a message.
 */
#include "cli/console_hooks.h"

#include "platform/audio/play_record.h"
#include "platform/core/object.h"
#include "platform/input/input_system.h"
#include "platform/loop/driver.h"
#include "platform/render/picture.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/renderer.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace {

// Names match exactly and in lower case: "w" is found, "W" and "esc" are not. For those keyDown
// injects nothing and tells its caller nothing.
std::optional<platform::Key> KeyNamed(std::string_view name) {
    if (name == "w")
        return platform::Key::W;
    if (name == "a")
        return platform::Key::A;
    if (name == "s")
        return platform::Key::S;
    if (name == "d")
        return platform::Key::D;
    if (name == "escape")
        return platform::Key::Escape;
    if (name == "enter")
        return platform::Key::Enter;
    return std::nullopt;
}

}  // namespace

platform::ConsoleHooks MakeConsoleHooks(platform::Driver& driver) {
    platform::ConsoleHooks hooks;
    hooks.step = [&driver](double seconds) { driver.RunFrame(seconds); };
    hooks.live = [&driver](double seconds) { driver.RunWindow(seconds); };
    hooks.centreOf = [&driver](platform::Object& object) -> std::optional<platform::Vec2> {
        auto* rect = object.GetComponent<platform::RectTransform>();
        if (rect == nullptr) {
            return std::nullopt;
        }
        // Refreshed before reading, so that a change made since the last layout counts in the
        // pixel returned.
        driver.ui().RefreshLayout();
        return driver.ui().CentrePixel(*rect);
    };
    // The three touch hooks share finger id 0, so they describe one finger and two touches cannot
    // overlap.
    hooks.touchBegan = [&driver](platform::Vec2 p) { driver.input().InjectTouchBegan(0, p); };
    hooks.touchMoved = [&driver](platform::Vec2 p) { driver.input().InjectTouchMoved(0, p); };
    hooks.touchEnded = [&driver](platform::Vec2 p) { driver.input().InjectTouchEnded(0, p); };
    hooks.keyDown = [&driver](std::string_view name) {
        if (auto key = KeyNamed(name)) {
            driver.input().InjectKey(*key);
        }
    };
    hooks.textOf = [](platform::Object& object) -> std::optional<std::string> {
        if (auto* text = object.GetComponent<platform::Text>()) {
            return text->Content;
        }
        return std::nullopt;
    };
    hooks.screenshot = [&driver](const std::string& file, std::string& error) {
        // A driver can have no renderer, and then no file is written.
        platform::Renderer* renderer = driver.renderer();
        if (renderer == nullptr) {
            error = "this run draws nothing";
            return false;
        }
        // The scene as it stands now, without running a frame.
        const platform::SurfacePtr shot = renderer->DrawAndCapture();
        return platform::SavePng(shot.get(), file, &error);
    };
    hooks.played = [] {
        std::vector<std::string> started;
        for (const platform::PlayedSound& sound : platform::TakePlayedSounds()) {
            using Action = platform::PlayedSound::Action;
            // Other actions are dropped, so the list tells only what started: source "Music" with
            // clip "theme" gives "Music:theme".
            if (sound.action == Action::Play || sound.action == Action::OneShot) {
                started.push_back(sound.source + ":" + sound.clip);
            }
        }
        return started;
    };
    return hooks;
}
