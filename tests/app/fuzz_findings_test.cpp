// Every input a fuzz target ever failed on is kept under fixtures/fuzz/KIND/ and fed again through
// the same entry: each must load cleanly or be refused with an error naming its file. An entry
// that finds its property broken ends the process with the reason on standard error.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "inputs.h"

TEST(FuzzFindings, EveryKeptInputLoadsOrIsRefusedWithItsFile) {
    namespace fs = std::filesystem;
    const fs::path kept = fs::path(HALVORN_TEST_FIXTURES) / "fuzz";
    for (const auto& folder : fs::directory_iterator(kept)) {
        if (!folder.is_directory()) {
            continue;
        }
        const std::string kind = folder.path().filename().string();
        const fuzz::InputKind* entry = fuzz::FindKind(kind);
        ASSERT_NE(entry, nullptr) << "fixtures/fuzz/" << kind << " names no kind of input";
        std::vector<fs::path> inputs;
        for (const auto& file : fs::directory_iterator(folder.path())) {
            inputs.push_back(file.path());
        }
        std::sort(inputs.begin(), inputs.end());
        for (const fs::path& input : inputs) {
            SCOPED_TRACE(input.string());
            std::ifstream in(input, std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(in),
                                    std::istreambuf_iterator<char>()};
            entry->feed(bytes);
        }
    }
}
