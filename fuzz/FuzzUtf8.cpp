// Text from outside (names from the service, the settings file, the outbox) is laid out through
// the UTF-8 decoder. Decoding must cover every byte once, and valid text must survive the round
// trip through code points unchanged.
#include "engine/core/Utf8.h"
#include "fuzz/Harnesses.h"

namespace fuzz {

int FuzzUtf8(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = AsText(data, size);
    const std::vector<engine::DecodedChar> decoded = engine::Utf8::Decode(text);
    std::size_t offset = 0;
    bool valid = true;
    for (const engine::DecodedChar& c : decoded) {
        Require(c.byteOffset == offset && c.byteLength >= 1, "the decoded characters do not tile the text");
        offset += c.byteLength;
        valid = valid && c.codepoint != engine::kReplacementCharacter;
    }
    Require(offset == text.size(), "the decoded characters do not reach the end of the text");
    Require(engine::Utf8::CountCodepoints(text) == decoded.size(), "the count differs from the decoding");
    const std::string again = engine::Utf8::FromCodepoints(engine::Utf8::ToCodepoints(text));
    if (valid)
        Require(again == text, "valid text does not survive the round trip");
    Require(engine::Utf8::Decode(again).size() == decoded.size(), "re-encoded text decodes to another length");
    return 0;
}

}  // namespace fuzz

WHIRLWIND_FUZZ_ENTRY(fuzz::FuzzUtf8)
