#pragma once

// The kinds of outside input the game reads, each with one entry that feeds it a single input the
// way the game would. The fuzz targets call these entries with generated inputs; the test run
// replays every input that ever failed through the same entries.
//
// The property each entry checks: the input loads cleanly, or it is refused with an error that
// names its file; nothing throws, aborts or trips a sanitizer. A broken property ends the process
// with a message, which the fuzzer reports as a finding.

#include <span>
#include <string>
#include <string_view>

namespace fuzz {

struct InputKind {
    std::string_view name;           // "clip": the fuzz target halvorn-fuzz-clip
    std::string_view seedFolder;     // the shipped files that seed it, under assets/
    std::string_view seedExtension;  // ".clip.json"
    void (*feed)(std::string_view input);
};

std::span<const InputKind> Kinds();
const InputKind* FindKind(std::string_view name);

}  // namespace fuzz
