// UTF-8 to code points and back, for text layout and text editing. Decoding never fails: every
// malformed byte sequence becomes one U+FFFD, so bad text still shows where it is broken.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

struct DecodedChar {
    char32_t codepoint;
    std::size_t byteOffset;  // where its bytes start in the source text
    std::size_t byteLength;  // >= 1
};

class Utf8 {
public:
    // One code point starting at `offset` (< text.size()); malformed input yields U+FFFD with the
    // length of the bytes it replaces (a lone lead byte, a stray continuation byte, an overlong
    // form, a surrogate or a value above U+10FFFF).
    static DecodedChar DecodeOne(std::string_view text, std::size_t offset);
    static std::vector<DecodedChar> Decode(std::string_view text);
    static std::u32string ToCodepoints(std::string_view text);
    static void Append(std::string& out, char32_t codepoint);  // invalid values append U+FFFD
    static std::string FromCodepoints(std::u32string_view codepoints);
    static std::size_t CountCodepoints(std::string_view text);
};

}  // namespace engine
