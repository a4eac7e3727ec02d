// UTF-8 decoding with U+FFFD for malformed input, and encoding.
#include "engine/core/Utf8.h"

namespace engine {
namespace {

// Converts between UTF-8 bytes and code points, replacing malformed input instead of failing.
// DecodeOne reads one character and reports how many bytes it used; Decode repeats it by advancing
// that far, and ToCodepoints and CountCodepoints build on Decode. Since at least one byte is
// always used, the loop ends. Append is the reverse step, and FromCodepoints applies it to each
// code point.
bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

}  // namespace

// The offset must be less than the text's size, as the lead byte is read unchecked.
DecodedChar Utf8::DecodeOne(std::string_view text, std::size_t offset) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    const unsigned char lead = bytes[offset];
    if (lead < 0x80)
        return {lead, offset, 1};

    int length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    // The lead byte's high bits give the length, and minimum is the smallest value that needs that
    // length. C3 A9 starts with value 3, and the next byte makes it 0xE9.
    if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        return {kReplacementCharacter, offset, 1};  // stray continuation or 0xF8..0xFF
    }

    // A truncated sequence replaces only the bytes that belong to it, so the next character
    // after it still decodes.
    std::size_t used = 1;
    for (; used < static_cast<std::size_t>(length); ++used) {
        // E2 82 41 yields one replacement of length 2, and 41 then decodes as 'A'.
        if (offset + used >= size || !IsContinuation(bytes[offset + used]))
            return {kReplacementCharacter, offset, used};
        value = (value << 6) | (bytes[offset + used] & 0x3F);
    }
    const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    // The minimum rejects overlong forms: C0 80 decodes to 0, below 0x80, so both bytes become one
    // replacement.
    if (value < minimum || value > 0x10FFFF || surrogate)
        return {kReplacementCharacter, offset, used};
    return {value, offset, used};
}

std::vector<DecodedChar> Utf8::Decode(std::string_view text) {
    std::vector<DecodedChar> out;
    // Each character uses at least one byte, so the byte count is enough room.
    out.reserve(text.size());
    for (std::size_t offset = 0; offset < text.size();) {
        const DecodedChar decoded = DecodeOne(text, offset);
        out.push_back(decoded);
        offset += decoded.byteLength;
    }
    return out;
}

std::u32string Utf8::ToCodepoints(std::string_view text) {
    std::u32string out;
    for (const DecodedChar& decoded : Decode(text))
        out.push_back(decoded.codepoint);
    return out;
}

void Utf8::Append(std::string& out, char32_t codepoint) {
    if (codepoint > 0x10FFFF || (codepoint >= 0xD800 && codepoint <= 0xDFFF))
        codepoint = kReplacementCharacter;
    if (codepoint < 0x80) {
        out += static_cast<char>(codepoint);
    } else if (codepoint < 0x800) {
        out += static_cast<char>(0xC0 | (codepoint >> 6));
        out += static_cast<char>(0x80 | (codepoint & 0x3F));
    } else if (codepoint < 0x10000) {
        // 0x20AC becomes E2 82 AC: the top 4 bits, then two groups of 6.
        out += static_cast<char>(0xE0 | (codepoint >> 12));
        out += static_cast<char>(0x80 | ((codepoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codepoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codepoint >> 18));
        out += static_cast<char>(0x80 | ((codepoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codepoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codepoint & 0x3F));
    }
}

std::string Utf8::FromCodepoints(std::u32string_view codepoints) {
    std::string out;
    for (char32_t codepoint : codepoints)
        Append(out, codepoint);
    return out;
}

std::size_t Utf8::CountCodepoints(std::string_view text) {
    return Decode(text).size();
}

}  // namespace engine
