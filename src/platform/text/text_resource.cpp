/*
 * Finds a text under the asset root, keeps its bytes with a label for error messages, and can
 * parse it into a table of strings. Two routes end in the same TextResource: the loader reads and
 * builds it in one go, while the preparer reads into a PreparedText and leaves the building to
 * Make. Both go through FindTextFile, ReadWhole and Label, so a name resolves alike in each.
 * Parsing is a separate call, so a text that is not JSON still loads.
 */
#include "platform/text/text_resource.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/core/reflection.h"
#include "platform/core/scene_file.h"
#include "platform/loading/preparation.h"

namespace platform {

namespace {

// The file as error messages name it: relative to the asset folder.
std::string Label(const std::filesystem::path& root, const std::filesystem::path& file) {
    return file.lexically_relative(root).string();
}

std::optional<std::filesystem::path> FindTextFile(const std::filesystem::path& root,
                                                  std::string_view name) {
    // The two dots are refused anywhere in the name, so "a..b" finds nothing, just like "../a".
    if (name.empty() || name.find("..") != std::string_view::npos) {
        return std::nullopt;
    }
    for (const char* extension : {"", ".json", ".txt"}) {
        const auto path = root / "text" / (std::string(name) + extension);
        std::error_code ec;
        // A folder called "en_US" is passed over, and the search goes on to "en_US.json".
        if (std::filesystem::is_regular_file(path, ec)) {
            return path;
        }
    }
    return std::nullopt;
}

std::optional<std::string> ReadWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    // An empty file gives an empty string, not nullopt; only a file that cannot be opened counts
    // as unreadable.
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Holds a text already read from disk until the asset is wanted. Make moves the strings out, so it
// can serve only one call.
class PreparedText final : public PreparedAsset {
  public:
    PreparedText(std::string name, std::string text, std::string file)
        : name_(std::move(name)), text_(std::move(text)), file_(std::move(file)) {}
    std::unique_ptr<Asset> Make(Assets&) override {
        return std::make_unique<TextResource>(std::move(name_), std::move(text_), std::move(file_));
    }

  private:
    std::string name_;
    std::string text_;
    std::string file_;
};

const char* JsonKindName(const nlohmann::json& v) {
    switch (v.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return "a yes/no value";
        case nlohmann::json::value_t::object:
            return "an object";
        case nlohmann::json::value_t::array:
            return "an array";
        case nlohmann::json::value_t::string:
            return "a text";
        // In a parsed document this leaves the signed, unsigned and floating-point types, which
        // read the same to whoever fixes the file.
        default:
            return "a number";
    }
}

// A JSON pointer segment: "~" and "/" in a key are escaped as JSON pointers do.
std::string PointerSegment(const std::string& key) {
    // Escaped in one pass, so the "~" of an inserted "~1" is not escaped again: "a/b~c" becomes
    // "a~1b~0c".
    std::string out;
    for (char c : key) {
        out += c == '~' ? std::string("~0") : c == '/' ? std::string("~1") : std::string(1, c);
    }
    return out;
}

}  // namespace

void RegisterTextKind(Assets& assets) {
    assets.RegisterKind(
        std::string(TextResource::kKind),
        [](Assets& all, std::string_view name, std::string& error) -> std::unique_ptr<Asset> {
            const auto path = FindTextFile(all.root(), name);
            if (!path) {
                error = "no text is named \"" + std::string(name) + "\"";
                return nullptr;
            }
            auto text = ReadWhole(*path);
            if (!text) {
                error = "the text " + path->string() + " cannot be read";
                return nullptr;
            }
            return std::make_unique<TextResource>(std::string(name), std::move(*text),
                                                  Label(all.root(), *path));
        });
    RegisterPreparer(
        std::string(TextResource::kKind),
        [](const PrepareContext& context, std::string_view name) -> std::unique_ptr<PreparedAsset> {
            const auto path = FindTextFile(context.assetRoot, name);
            // The text is set only when the path is, so the check below covers both before *path
            // is used. Either failure returns null without a reason.
            auto text = path ? ReadWhole(*path) : std::nullopt;
            if (!text) {
                return nullptr;
            }
            return std::make_unique<PreparedText>(std::string(name), std::move(*text),
                                                  Label(context.assetRoot, *path));
        });
}

void RegisterTextAssets(ClassRegistry& registry) {
    registry.AddAssetKind(&RegisterTextKind);
}

std::optional<StringTable> ParseStringTable(const TextResource& resource) {
    return ParseStringTable(resource.text(), resource.file());
}

std::optional<StringTable> ParseStringTable(std::string_view text, std::string_view label) {
    const std::string where(label);
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        log::Error(where + ": " + ParseErrorPlace(text, e) +
                   ": not valid JSON: " + ParseErrorMessage(e));
        // Must come after the parse_error handler, which is the more specific type and carries the
        // position in the text.
        return std::nullopt;
    } catch (const std::exception& e) {
        log::Error(where + ": cannot be read: " + e.what());
        return std::nullopt;
    }
    if (!json.is_object()) {
        log::Error(where + ": the whole text is " + JsonKindName(json) +
                   ", not an object of texts");
        return std::nullopt;
    }
    StringTable table;
    for (const auto& [key, value] : json.items()) {
        if (!value.is_string()) {
            log::Error(where + ": /" + PointerSegment(key) + " is " + JsonKindName(value) +
                       ", not a text");
            // One wrong member discards the whole table. Members are visited in key order, so
            // {"b": 1, "a": 2} reports "/a" and stops there.
            return std::nullopt;
        }
        table.emplace(key, value.get<std::string>());
    }
    return table;
}

}  // namespace platform
