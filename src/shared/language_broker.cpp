/*
 * Loads the string table of the stored language and writes its words into the labels of
 * ScreenText. TraslateScreenText does the loading, at start and after ChangeLanguage; GetWords and
 * CountWords then answer from textPool, the table loaded last. textPool and poolCode_ belong
 * together: the one holds the words, the other the language that picks their plural form.
 */
#include "shared/language_broker.h"

#include "platform/core/log.h"
#include "platform/core/preferences.h"
#include "platform/core/runtime.h"
#include "platform/ui/text.h"
#include "shared/languages.h"
#include "shared/preference_keys.h"

void Halvorn::LanguagePair::Describe(platform::RecordBuilder<LanguagePair>& r) {
    r.Field("textCapableObject", &LanguagePair::textCapableObject);
    r.Field("sheetKey", &LanguagePair::sheetKey);
}

void LanguageBroker::Describe(platform::ClassBuilder<LanguageBroker>& c) {
    c.Field("ScreenText", &LanguageBroker::ScreenText);
    c.Field("AppText_de_DE", &LanguageBroker::AppText_de_DE);
    c.Field("AppText_en_US", &LanguageBroker::AppText_en_US);
    c.Field("AppText_fr_FR", &LanguageBroker::AppText_fr_FR);
    c.Field("AppText_ro_RO", &LanguageBroker::AppText_ro_RO);
    c.Operation("TraslateScreenText", &LanguageBroker::TraslateScreenText);
    c.Operation("GetWords", &LanguageBroker::GetWords);
    c.Operation("ChangeLanguage", &LanguageBroker::ChangeLanguage);
}

// Start, not Awake: by then every label of the scene exists and has its own text.
void LanguageBroker::Start() {
    TraslateScreenText();
}

const platform::TextResource* LanguageBroker::ResourceFor(std::string_view code) const {
    if (code == Languages::kGerman) {
        return AppText_de_DE;
    }
    if (code == Languages::kFrench) {
        return AppText_fr_FR;
    }
    if (code == Languages::kRomanian) {
        return AppText_ro_RO;
    }
    // English also serves a code that is none of the three above.
    return AppText_en_US;
}

void LanguageBroker::TraslateScreenText() {
    platform::log::Info("test");
    const std::string code =
        runtime().prefs().GetString(PreferenceKeys::kLangCode, PreferenceKeys::kDefaultLangCode);
    const platform::TextResource* resource = ResourceFor(code);
    // With no table set for the language, the loaded words, the plural rule and the labels stay as
    // they were.
    if (resource == nullptr) {
        return;
    }
    // A damaged table has already said why in the log; the labels keep the language they have.
    std::optional<platform::StringTable> table = platform::ParseStringTable(*resource);
    if (!table) {
        return;
    }
    // Replaced only after the parse has succeeded, and together with the code, so that CountWords
    // picks plural forms by the language of the loaded words.
    textPool = std::move(*table);
    poolCode_ = Languages::KnownCode(code);
    for (const Halvorn::LanguagePair& pair : ScreenText) {
        if (pair.textCapableObject == nullptr) {
            continue;
        }
        const auto found = textPool.find(pair.sheetKey);
        if (found == textPool.end()) {
            // A key the table lacks leaves the label's text as it is.
            continue;
        }
        // A rich label is a text too, so this reaches the plain and the rich one alike.
        for (platform::Text* text : pair.textCapableObject->GetComponents<platform::Text>()) {
            text->SetText(found->second);
        }
    }
}

std::string LanguageBroker::GetWords(std::string sheetKey) {
    const auto found = textPool.find(sheetKey);
    if (found == textPool.end()) {
        platform::log::Warning("no text for the key \"" + sheetKey + "\" in the language table");
        // The caller gets the key back rather than an empty text.
        return sheetKey;
    }
    return found->second;
}

std::string LanguageBroker::CountWords(int count, const std::string& sheetKey) {
    const std::string_view form = Languages::PluralSuffix(Languages::PluralFor(poolCode_, count));
    const auto found = textPool.find(sheetKey + std::string(form));
    // The entry for the plural form comes first, then the plain key. Number and words are joined
    // without a space, so the entry has to bring its own: 3 with " pairs" gives "3 pairs".
    return std::to_string(count) + (found != textPool.end() ? found->second : GetWords(sheetKey));
}

void LanguageBroker::ChangeLanguage(std::string langLabel) {
    // Stored first, since TraslateScreenText reads the language from the store. Words handed out
    // earlier by GetWords or CountWords are not renewed; their users have to ask again.
    runtime().prefs().SetString(PreferenceKeys::kLangCode, Languages::CodeForLabel(langLabel));
    TraslateScreenText();
}
