#pragma once

// A folder of a test's own under the system's temporary directory, removed with everything in it
// when the test is done. Its name tells which test made it.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace testsupport {

class TempFolder {
  public:
    explicit TempFolder(const std::string& label = "test") {
        static std::atomic<int> made{0};
        std::string name =
            "halvorn-" + label + "-" + std::to_string(::getpid()) + "-" + std::to_string(made++);
        if (const auto* test = ::testing::UnitTest::GetInstance()->current_test_info()) {
            name += "-" + std::string(test->name());  // a parameterised test's name holds a '/'
        }
        std::replace(name.begin(), name.end(), '/', '_');
        path_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& relative) const {
        return path_ / relative;
    }
    // Writes RELATIVE (and the folders above it) with exactly these bytes.
    void Write(const std::filesystem::path& relative, const std::string& bytes) const {
        std::filesystem::create_directories((path_ / relative).parent_path());
        std::ofstream(path_ / relative, std::ios::binary) << bytes;
    }
    // The bytes of RELATIVE; empty when it cannot be read.
    std::string Read(const std::filesystem::path& relative) const {
        std::ifstream in(path_ / relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

  private:
    std::filesystem::path path_;
};

}  // namespace testsupport
