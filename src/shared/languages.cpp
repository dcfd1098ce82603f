#include "shared/languages.h"

namespace Languages {

std::string_view KnownCode(std::string_view code) {
    if (code == kGerman || code == kFrench || code == kRomanian) {
        return code;
    }
    return kEnglish;
}

std::string_view LabelForCode(std::string_view code) {
    if (code == kRomanian) {
        return kRomanianLabel;
    }
    if (code == kFrench) {
        return kFrenchLabel;
    }
    if (code == kGerman) {
        return kGermanLabel;
    }
    return kEnglishLabel;
}

std::string_view CodeForLabel(std::string_view label) {
    if (label == kRomanianLabel) {
        return kRomanian;
    }
    if (label == kGermanLabel) {
        return kGerman;
    }
    if (label == kFrenchLabel) {
        return kFrench;
    }
    return kEnglish;
}

}  // namespace Languages
