// The definitions behind stage.h (kept in a *_test.cpp so the test target picks it up).
#include "platform/audio/stage.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <random>

#include "platform/core/log.h"
#include "registry/register_all.h"

namespace platformtest {

// The generator is seeded once per process and then goes on, so each call gets a new number; the
// process id helps keep test programs that run side by side apart.
std::filesystem::path TempFolder(const std::string& label) {
    static std::mt19937_64 unique{std::random_device{}()};
    auto folder =
        std::filesystem::temp_directory_path() /
        ("halvorn-" + label + "-" + std::to_string(::getpid()) + "-" + std::to_string(unique()));
    std::filesystem::create_directories(folder);
    return folder;
}

// Takes all recent lines and keeps the errors, so a warning in between is lost to a later reader.
std::vector<std::string> TakeErrors() {
    std::vector<std::string> errors;
    for (std::string& line : platform::log::TakeRecent()) {
        if (line.starts_with("error: ")) {
            errors.push_back(std::move(line));
        }
    }
    return errors;
}

Stage::Stage() : root_(TempFolder("stage")) {
    std::filesystem::create_directories(root_ / "scenes");
    platform::RuntimeOptions options;
    options.assetRoot = root_;
    runtime_ = std::make_unique<platform::Runtime>(AllComponents(), options);
    // Drops what building the runtime logged, so tests see only their own lines.
    platform::log::TakeRecent();
}

Stage::~Stage() {
    // The runtime goes first, while its asset folder still exists. The removal reports through an
    // error code, because an exception must not leave a destructor.
    runtime_.reset();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
}

void Stage::Write(const std::string& relative, const std::string& text) {
    std::filesystem::create_directories((root_ / relative).parent_path());
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // when Write returns.
    std::ofstream(root_ / relative, std::ios::binary) << text;
}

void Stage::LoadScene(const std::string& name, const std::string& json) {
    Write("scenes/" + name + ".json", json);
    std::string error;
    // A failure leaves only this function; the calling test goes on.
    ASSERT_TRUE(runtime_->LoadSceneNow(name, &error)) << error;
}

void Stage::Frames(int count, float seconds) {
    for (int i = 0; i < count; ++i) {
        runtime_->Step(seconds);
    }
}

platform::Object* Stage::Find(std::string_view path) {
    platform::Object* found = runtime_->FindObject(path);
    EXPECT_NE(found, nullptr) << "no object at " << path;
    return found;
}

}  // namespace platformtest
