#pragma once

// Text resources: files of assets/text/ whose whole text a component reads (the language tables),
// and the reader that takes such a text as a JSON object of strings.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/assets.h"

namespace platform {

class ClassRegistry;

class TextResource : public Asset {
  public:
    static constexpr std::string_view kKind = "text";
    // file: where the text came from, as errors name it ("text/en_US.json"); the name if empty.
    TextResource(std::string name, std::string text, std::string file = {})
        : Asset(std::move(name)), text_(std::move(text)), file_(std::move(file)) {}
    std::string_view kind() const override { return kKind; }
    const std::string& text() const { return text_; }
    const std::string& file() const { return file_.empty() ? name() : file_; }

  private:
    std::string text_;
    std::string file_;
};

// Makes "text" a kind of asset. The asset NAME is assets/text/NAME, or NAME.json, or NAME.txt,
// the first that exists; its bytes are kept exactly as they are (UTF-8).
void RegisterTextKind(Assets& assets);
// Adds the kind to every runtime made with the registry.
void RegisterTextAssets(ClassRegistry& registry);

using StringTable = std::map<std::string, std::string, std::less<>>;

// The text as one JSON object whose every member is a string. Anything else (text that is not
// JSON, an array, a member that is a number or an object) gives nothing, and an error line in
// the platform log that names the resource's file and the place: a line and column, or the
// member as a JSON pointer.
// Never throws. A key given twice keeps its last value, as the JSON reader does.
std::optional<StringTable> ParseStringTable(const TextResource& resource);
std::optional<StringTable> ParseStringTable(std::string_view text, std::string_view label);

}  // namespace platform
