/*
 * On each frame Missing boils the gate's age label and its two consents down to one text key, and
 * Update touches the hint and the grey look only when that key changes.
 */
#include "frame/continue_hint.h"

#include "frame/age_mechanism_controller.h"
#include "platform/core/object.h"
#include "platform/ui/text.h"
#include "shared/language_broker.h"

void ContinueHint::Describe(platform::ClassBuilder<ContinueHint>& c) {
    c.Field("Gate", &ContinueHint::Gate);
    c.Field("Hint", &ContinueHint::Hint);
    c.Field("Words", &ContinueHint::Words);
    c.Field("Locked", &ContinueHint::Locked);
    c.Operation("MissingKey", &ContinueHint::MissingKey);
}

std::string ContinueHint::MissingKey() {
    return Missing();
}

// Names one gap at a time, the age first: with no age and no consents the player is asked for the
// age alone.
const char* ContinueHint::Missing() const {
    if (Gate == nullptr) {
        return "";
    }
    const bool age = Gate->AgeText == nullptr || Gate->AgeText->GetText() == "-";
    const bool terms = Gate->agreedTOS != 1;
    const bool privacy = Gate->agreedPP != 1;
    if (age) {
        return "gate_missing_age";
    }
    if (terms && privacy) {
        return "gate_missing_both";
    }
    if (terms) {
        return "gate_missing_terms";
    }
    return privacy ? "gate_missing_privacy" : "";
}

void ContinueHint::Update() {
    const char* key = Missing();
    // This compares addresses; the keys are string literals, so a kept pointer stays valid. The
    // initial null makes the first frame paint.
    if (key == shownKey_) {
        return;
    }
    shownKey_ = key;
    const bool missing = *key != '\0';
    if (Locked != nullptr && Locked->activeSelf() != missing) {
        Locked->SetActive(missing);
    }
    if (Hint != nullptr) {
        Hint->SetText(!missing || Words == nullptr ? std::string(key) : Words->GetWords(key));
    }
}
