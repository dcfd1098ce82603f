#include "shared/text_case.h"

#include <cstdint>

namespace {

// One decoded character: its code point and how many bytes it took; 0 bytes when the bytes at
// the position are not a well-formed UTF-8 sequence (overlong forms, surrogates and code points
// past U+10FFFF included).
struct Decoded {
    char32_t point = 0;
    size_t length = 0;
};

Decoded DecodeAt(std::string_view text, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[at + i]); };
    const uint8_t lead = byte(0);
    if (lead < 0x80) {
        return {lead, 1};
    }
    size_t length = 0;
    char32_t point = 0;
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        point = lead & 0x1F;
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        point = lead & 0x0F;
        smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        point = lead & 0x07;
        smallest = 0x10000;
    } else {
        return {};
    }
    if (at + length > text.size()) {
        return {};
    }
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            return {};
        }
        point = (point << 6) | (byte(i) & 0x3F);
    }
    if (point < smallest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
        return {};
    }
    return {point, length};
}

void Encode(char32_t point, std::string& out) {
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (point >> 18));
        out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

// The capital of a single character, or the character itself when it has none (or is one).
char32_t CapitalOf(char32_t c) {
    if (c >= U'a' && c <= U'z') {
        return c - 0x20;
    }
    // Latin-1: à … þ sit 0x20 above À … Þ; the division sign between them is no letter.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) {
        return c - 0x20;
    }
    if (c == 0xFF) {  // ÿ
        return 0x178;
    }
    // Latin Extended-A pairs each capital with the small letter after it; the pairing shifts by
    // one after ĸ (which has no capital), back after ŉ, and once more after Ÿ.
    if (c == 0x131) {  // dotless ı
        return U'I';
    }
    if (c == 0x17F) {  // long ſ
        return U'S';
    }
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) {
        return (c & 1) ? c - 1 : c;
    }
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) {
        return (c & 1) ? c : c - 1;
    }
    // Romanian ș and ț with the comma below (ş and ţ with the cedilla are pairs above).
    if (c == 0x219 || c == 0x21B) {
        return c - 1;
    }
    return c;
}

}  // namespace

std::string UpperCase(std::string_view utf8, std::string_view /*langCode*/) {
    std::string out;
    out.reserve(utf8.size() + 4);
    size_t at = 0;
    while (at < utf8.size()) {
        const Decoded d = DecodeAt(utf8, at);
        if (d.length == 0) {
            out += utf8[at];
            ++at;
            continue;
        }
        at += d.length;
        if (d.point == 0xDF) {
            // ß: "SS" in German as the capitals are written there, and the same in the other
            // languages, where it only turns up inside German names.
            out += "SS";
        } else if (d.point == 0x149) {
            // ŉ has no capital of its own: an apostrophe and N.
            Encode(0x2BC, out);
            out += 'N';
        } else {
            Encode(CapitalOf(d.point), out);
        }
    }
    return out;
}
