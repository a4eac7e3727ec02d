// A font baked once into a 1024² alpha atlas (Latin, Cyrillic, General Punctuation and Geometric Shapes at 32 px)
// and the text layout on top of it. Everything here is CPU-only, so layout and hit-testing work
// in headless runs and tests; the GL renderer only uploads AtlasPixels().
#pragma once

#include "engine/core/Math.h"
#include "engine/render/TextAlignment.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// One baked glyph, in pixels of the bake size (kBakeSize); scale by fontSize / kBakeSize.
struct GlyphMetrics {
    float advance = 0;         // pen movement to the next glyph
    Vec2 offset{0};            // bottom-left of the bitmap relative to the pen on the baseline, y up
    Vec2 size{0};              // bitmap size; zero for blanks
    Vec2 uvMin{0}, uvMax{0};   // in the atlas, v grows downwards through the bitmap rows
    bool placeholder = false;  // drawn as the box because the font has no such character
};

struct LaidOutGlyph {
    char32_t codepoint;
    std::size_t byteOffset;  // start of its bytes in the laid-out UTF-8 text
    int line;
    float penX;  // where the glyph starts on its line
    float advance;
    Vec2 min, max;      // quad in layout space (see TextLayout); min == max for blanks
    Vec2 uvMin, uvMax;  // uv of the quad's (min.x, max.y) and (max.x, min.y) corners
    bool placeholder;
};

struct TextLine {
    float width = 0;     // advance sum without trailing spaces
    float offsetX = 0;   // where the line starts after alignment
    float baseline = 0;  // y of the baseline (negative: below the top of the block)
    std::size_t firstGlyph = 0;
    std::size_t glyphCount = 0;
    std::size_t byteBegin = 0, byteEnd = 0;  // its part of the source text (without the newline)
};

// Layout space: origin at the top-left corner of the text block, x right, y up, pixels at the
// requested font size. Lines are aligned inside maxWidth when it is set, else inside the widest
// line. An empty text has one empty line.
struct TextLayout {
    std::vector<LaidOutGlyph> glyphs;  // spaces included (as blanks), newlines left out
    std::vector<TextLine> lines;
    Vec2 size{0};  // widest line × (lines × lineHeight)
    float lineHeight = 0;
    float ascent = 0;
};

class Font {
public:
    static constexpr int kAtlasSize = 1024;
    static constexpr float kBakeSize = 32;  // pixels per em of the baked glyphs

    // DejaVu Sans, loaded on first use and kept for the run.
    static const Font& Default();

    // A missing or unreadable file logs one error; the font then draws every character as the
    // placeholder box, so text stays visible and layout keeps working.
    explicit Font(const std::string& ttfPath);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool IsLoaded() const { return loaded; }
    bool HasGlyph(char32_t codepoint) const;
    const GlyphMetrics& Glyph(char32_t codepoint) const;  // the placeholder when unknown

    float Ascent(float fontSize) const { return ascent * fontSize / kBakeSize; }
    float Descent(float fontSize) const { return descent * fontSize / kBakeSize; }  // <= 0
    float LineHeight(float fontSize) const { return lineHeight * fontSize / kBakeSize; }

    // maxWidth 0 = no wrapping; otherwise lines break after spaces, and a word wider than the
    // line breaks between characters. '\n' always breaks.
    TextLayout LayoutText(std::string_view text, float fontSize, float maxWidth = 0,
                          TextAlignment alignment = TextAlignment::UpperLeft) const;

    const std::vector<std::uint8_t>& AtlasPixels() const { return atlas; }  // kAtlasSize², alpha
    Vec2 WhiteUv() const { return whiteUv; }                                // a fully opaque texel, for solid quads

private:
    bool Bake(const std::vector<unsigned char>& ttf);
    void AddPlaceholderAndWhite(int top);

    std::vector<std::uint8_t> atlas;
    std::unordered_map<char32_t, GlyphMetrics> glyphs;
    GlyphMetrics placeholderGlyph;
    Vec2 whiteUv{0};
    float ascent = 0, descent = 0, lineHeight = 0;  // at kBakeSize
    bool loaded = false;
};

}  // namespace engine
