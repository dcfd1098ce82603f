// One fuzz target: libFuzzer feeds the entry of the kind named at build time.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz::InputKind* const kind = fuzz::FindKind(HALVORN_FUZZ_KIND);
    kind->feed(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
