// UTF-8 decoding: every malformed sequence turns into exactly one U+FFFD and the text after it
// still decodes; encoding round-trips.
#include "engine/core/Utf8.h"

#include <gtest/gtest.h>

namespace {

using engine::Utf8;

// Feeds valid and broken byte strings to the decoder and compares code points, then byte offsets,
// and last the way back through the encoder. Invalid input is never dropped silently on either
// side: a replacement character stands in its place.
TEST(Utf8, DecodesTextAndReplacesEachBrokenSequenceOnce) {
    struct Case {
        const char* name;
        std::string bytes;
        std::u32string expected;
    };
    const char32_t R = engine::kReplacementCharacter;
    // The literal "a\x80" "b" is split because b is a hex digit and would be read as part of the
    // escape; z and x are not, so those cases need no split.
    const Case cases[] = {
        {"ascii", "Go!", U"Go!"},
        {"cyrillic", "\xD0\x9F\xD1\x80\xD0\xB8", U"При"},
        {"punctuation and emoji", "\xE2\x80\x94\xF0\x9F\x8C\xAA", U"\u2014\U0001F32A"},
        {"stray continuation byte",
         "a\x80"
         "b",
         {U'a', R, U'b'}},
        {"lead byte cut by the end", "a\xD0", {U'a', R}},
        {"lead byte cut by ascii", "\xE2\x80z", {R, U'z'}},
        {"overlong slash", "\xC0\xAF", {R}},
        {"surrogate", "\xED\xA0\x80", {R}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {R}},
        {"invalid lead byte", "\xFF\xFEx", {R, R, U'x'}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8::ToCodepoints(c.bytes), c.expected) << c.name;
}

TEST(Utf8, OffsetsPointIntoTheSource) {
    // Five bytes give four entries: a at 0, a two-byte letter at 1 and 2, the stray byte at 3, z
    // at 4.
    const auto decoded = Utf8::Decode("a\xD0\x96\x80z");
    ASSERT_EQ(decoded.size(), 4u);
    EXPECT_EQ(decoded[1].byteOffset, 1u);
    EXPECT_EQ(decoded[1].byteLength, 2u);
    EXPECT_EQ(decoded[2].byteOffset, 3u);  // the stray byte
    EXPECT_EQ(decoded[3].byteOffset, 4u);
}

TEST(Utf8, EncodingRoundTripsAndRefusesInvalidValues) {
    const std::u32string text = U"Tornado Смерч \u2026 \U0001F32A";
    EXPECT_EQ(Utf8::ToCodepoints(Utf8::FromCodepoints(text)), text);
    std::string out;
    // A surrogate and the first value past U+10FFFF each append one replacement character, hence
    // two in the result.
    Utf8::Append(out, 0xD800);
    Utf8::Append(out, 0x110000);
    EXPECT_EQ(Utf8::ToCodepoints(out), std::u32string(2, engine::kReplacementCharacter));
}

}  // namespace
