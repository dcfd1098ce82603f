// The runtime's folders are layers in the order docs/runtime.md gives: a file may include its own
// layer's headers and those of the layers below, never one above (nor the files at the top of
// src/platform, which register every layer). The order is read from the document, so the two
// cannot drift apart.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The first line of the document that orders layers, "`core` < `window` < ...", lowest first.
std::vector<std::string> LayerOrder(const fs::path& document) {
    std::ifstream in(document);
    std::string line;
    while (std::getline(in, line)) {
        if (line.find("` < `") == std::string::npos) {
            continue;
        }
        std::vector<std::string> order;
        static const std::regex kName("`([a-z_]+)`");
        for (std::sregex_iterator m(line.begin(), line.end(), kName), end; m != end; ++m) {
            order.push_back((*m)[1]);
        }
        return order;
    }
    return {};
}

// Every include of a layer above the including file's, every folder of src/platform the order
// does not place and every layer of the order with no folder, as "where: what" lines.
std::vector<std::string> LayerFaults(const fs::path& root, const std::vector<std::string>& order) {
    const auto rank = [&](const std::string& layer) {
        return static_cast<int>(std::find(order.begin(), order.end(), layer) - order.begin());
    };
    const int top = static_cast<int>(order.size());
    const fs::path platform = root / "src/platform";
    std::vector<std::string> faults;
    std::set<std::string> folders;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(platform)) {
        const fs::path& path = entry.path();
        if (entry.is_regular_file() && (path.extension() == ".h" || path.extension() == ".cpp")) {
            files.push_back(path);
        }
    }
    std::sort(files.begin(), files.end());
    static const std::regex kInclude(R"(^\s*#\s*include\s+"platform/([^"]+)\")");
    for (const fs::path& path : files) {
        const fs::path within = path.lexically_relative(platform);
        const std::string name = path.lexically_relative(root).generic_string();
        if (within.begin() == within.end() || std::next(within.begin()) == within.end()) {
            continue;  // a file at the top uses every layer
        }
        const std::string layer = within.begin()->string();
        if (rank(layer) == top) {
            if (folders.insert(layer).second) {
                faults.push_back(name + ": src/platform/" + layer +
                                 " is not placed in the layer order");
            }
            continue;
        }
        std::ifstream in(path);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch m;
            if (!std::regex_search(line, m, kInclude)) {
                continue;
            }
            const std::string target = m[1];
            const size_t slash = target.find('/');
            const std::string used = slash == std::string::npos ? "" : target.substr(0, slash);
            if (used.empty() || rank(used) > rank(layer)) {
                faults.push_back(name + ":" + std::to_string(number) + ": includes platform/" +
                                 target + ", but " + layer + " may not use " +
                                 (used.empty() ? "the top of src/platform" : used) +
                                 ", which is above it");
            }
        }
    }
    for (const std::string& layer : order) {
        if (!fs::is_directory(platform / layer)) {
            faults.push_back("the layer order names " + layer + ", which is no folder");
        }
    }
    return faults;
}

std::string Listed(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) {
        out += line + "\n";
    }
    return out;
}

TEST(Layers, NoLayerOfTheRuntimeIncludesOneAboveIt) {
    const fs::path root = HALVORN_SOURCE_DIR;
    const std::vector<std::string> order = LayerOrder(root / "docs/runtime.md");
    ASSERT_FALSE(order.empty()) << "docs/runtime.md gives no layer order";
    const std::vector<std::string> faults = LayerFaults(root, order);
    EXPECT_TRUE(faults.empty()) << Listed(faults);
}

TEST(Layers, AnIncludeThatReachesUpAndAFolderOutOfTheOrderAreNamed) {
    const fs::path root = fs::path(HALVORN_TEST_FIXTURES) / "layers";
    const std::vector<std::string> order = LayerOrder(root / "runtime.md");
    ASSERT_EQ(order, (std::vector<std::string>{"low", "high", "gone"}));
    const std::vector<std::string> expected = {
        "src/platform/low/a.h:3: includes platform/high/b.h, but low may not use high, which is "
        "above it",
        "src/platform/low/c.h:3: includes platform/register.h, but low may not use the top of "
        "src/platform, which is above it",
        "src/platform/stray/d.h: src/platform/stray is not placed in the layer order",
        "the layer order names gone, which is no folder",
    };
    EXPECT_EQ(Listed(LayerFaults(root, order)), Listed(expected));
}

}  // namespace
