#pragma once

// Capitals for texts shown in the interface languages (German, English, French, Romanian).

#include <string>
#include <string_view>

// The text in capitals: ASCII, the Latin-1 letters (à → À, ÿ → Ÿ), Latin Extended-A (ā → Ā,
// ł → Ł, ž → Ž, ı → I) and the Romanian comma letters (ș → Ș, ț → Ț); every other character stays
// as it is. ß has no capital of its own in use, so it becomes "SS" in every language. Bytes that
// are not valid UTF-8 pass through unchanged. langCode is the stored interface language; none of
// the four languages needs a rule of its own yet.
std::string UpperCase(std::string_view utf8, std::string_view langCode);
