#pragma once

// The four interface languages: the code stored under "LangCode" and the label the language list
// shows. Anything outside the table, an empty text included, is English in every direction.

#include <string>
#include <string_view>

namespace Languages {

inline constexpr std::string_view kGerman = "de_DE";
inline constexpr std::string_view kEnglish = "en_US";
inline constexpr std::string_view kFrench = "fr_FR";
inline constexpr std::string_view kRomanian = "ro_RO";

inline constexpr std::string_view kGermanLabel = "Deutsch";
inline constexpr std::string_view kEnglishLabel = "English";
inline constexpr std::string_view kFrenchLabel = "Français";
inline constexpr std::string_view kRomanianLabel = "Română";

// One of the four codes; an unknown code reads as English.
std::string_view KnownCode(std::string_view code);
// The label the language list shows for a code.
std::string_view LabelForCode(std::string_view code);
// The code a picked label stands for; labels are compared exactly, accents and case included.
std::string_view CodeForLabel(std::string_view label);

// The form a counted word takes after a number. English and German: "one" for 1 ("1 flip",
// "1 Zug"), "other" for the rest ("0 flips", "2 Züge"). French: "one" for 0 and 1 ("0 coup").
// Romanian: "one" for 1, "few" for 0 and for 2 to 19 past the hundreds ("2 mutări", "119
// mutări"), "other" for the rest, which takes "de" ("20 de mutări", "100 de mutări").
enum class PluralForm { One, Few, Other };
PluralForm PluralFor(std::string_view code, long long count);
// What the form adds to a general key to name its own text: "#one", "#few", "#other".
std::string_view PluralSuffix(PluralForm form);

// A calendar day the way the language writes it: 23.12.2026 in German and Romanian, 12/23/2026 in
// English, 23/12/2026 in French.
std::string DateText(std::string_view code, int year, int month, int day);

// A calendar day as it is stored, in no language's form: 2026-12-23.
std::string DateStamp(int year, int month, int day);
// A stored day the way the language writes it. Besides stamps, days stored in one language's form
// (as they once were) are read when the form tells the day from the month: 23.12.2026, 12/23/2026,
// 23/12/2026, 05/05/2026. Any other text (01/02/2026 could be either) is shown as it is stored.
std::string ShownDate(std::string_view code, std::string_view stored);

}  // namespace Languages
