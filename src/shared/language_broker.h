#pragma once

#include <string>
#include <vector>

#include "platform/core/reflection.h"
#include "platform/text/text_resource.h"
#include "shared/language_pair.h"

// Speaks the stored interface language in one scene: loads that language's table when the scene
// starts, writes it into the scene's static labels, and hands single texts to other components.
class LanguageBroker : public platform::Component {
    PLATFORM_COMPONENT(LanguageBroker);

    std::vector<Halvorn::LanguagePair> ScreenText;
    platform::StringTable textPool;
    const platform::TextResource* AppText_de_DE = nullptr;
    const platform::TextResource* AppText_en_US = nullptr;
    const platform::TextResource* AppText_fr_FR = nullptr;
    const platform::TextResource* AppText_ro_RO = nullptr;

    void TraslateScreenText();
    // The text under a key of the current table; the key itself when the table lacks it, so a
    // missing translation shows up on screen instead of leaving a blank.
    std::string GetWords(std::string sheetKey);
    // A count and its word in the current language: the number, then the text of the key's
    // plural form for that number ("flips_made#one" after 1), or of the general key when the
    // table has no such form. Every text that puts a word after a number goes through here.
    std::string CountWords(int count, const std::string& sheetKey);
    // Stores the language of a display label, then translates the scene again.
    void ChangeLanguage(std::string langLabel);

    void Start() override;

  private:
    const platform::TextResource* ResourceFor(std::string_view code) const;

    std::string poolCode_;  // the language textPool holds
};
