// Baking DejaVu Sans with stb_truetype's packer, and the line-breaking text layout.
#include "engine/render/Font.h"

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace engine {
namespace {

// Bake packs one range at a time and counts both ends, so a single character has `first` equal to
// `last`.
struct CodeRange {
    char32_t first, last;  // inclusive
};

// Latin (Basic, Latin-1, Extended-A/B), Cyrillic, General Punctuation, the euro and numero
// signs, and U+FFFD so that broken UTF-8 shows as the usual replacement mark.
constexpr CodeRange kRanges[] = {
    {0x20, 0x7E},     {0xA0, 0x24F},    {0x400, 0x4FF},   {0x2000, 0x206F},
    {0x20AC, 0x20AC}, {0x25A0, 0x25FF}, {0x2116, 0x2116}, {0xFFFD, 0xFFFD},
};

// The bottom strip of the atlas holds the placeholder box and a white block.
constexpr int kReservedRows = 40;

// The places where LayoutText may wrap a line, and which it draws as nothing. The no-break space
// U+00A0 is left out, so it holds its neighbours together and counts towards a line's width.
bool IsSpace(char32_t codepoint) {
    return codepoint == ' ' || codepoint == '\t' || codepoint == 0x3000;
}

}  // namespace

// The font is baked on the first call, which is therefore slow, and the same one is handed out
// until the program ends.
const Font& Font::Default() {
    static const Font font(std::string(WHIRLWIND_FONT_DIR) + "/DejaVuSans.ttf");
    return font;
}

Font::Font(const std::string& ttfPath) : atlas(kAtlasSize * kAtlasSize, 0) {
    // Metrics that keep layout sensible even without a font file.
    ascent = kBakeSize * 0.76f;
    // Negative, as it lies below the baseline; Bake replaces all three values once it can read the
    // font.
    descent = -kBakeSize * 0.24f;
    lineHeight = kBakeSize * 1.17f;

    std::ifstream file(ttfPath, std::ios::binary);
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (!file.good() && ttf.empty())
        Log::Error("font: cannot read {}; text shows as boxes", ttfPath);
    else
        loaded = Bake(ttf);
    // Runs whether or not Bake succeeded, since Glyph falls back on the placeholder for each
    // character that was not baked.
    AddPlaceholderAndWhite(kAtlasSize - kReservedRows);
}

Font::~Font() = default;

bool Font::Bake(const std::vector<unsigned char>& ttf) {
    stbtt_fontinfo info;
    if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        Log::Error("font: not a TrueType font; text shows as boxes");
        return false;
    }
    // Font units to pixels by the em square, the same scale the glyphs are packed at below.
    const float scale = stbtt_ScaleForMappingEmToPixels(&info, kBakeSize);
    int fontAscent = 0, fontDescent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &fontAscent, &fontDescent, &lineGap);
    ascent = fontAscent * scale;
    descent = fontDescent * scale;
    // fontDescent is negative, so subtracting it adds its depth: 1900 and -480 with no gap make
    // 2380 units.
    lineHeight = (fontAscent - fontDescent + lineGap) * scale;

    stbtt_pack_context pack;
    // The packer is told of a shorter atlas, which keeps glyphs out of the reserved strip. The
    // padding of 1 leaves a texel between neighbours.
    if (!stbtt_PackBegin(&pack, atlas.data(), kAtlasSize, kAtlasSize - kReservedRows, kAtlasSize, 1, nullptr)) {
        Log::Error("font: cannot start packing the atlas");
        return false;
    }
    bool allFit = true;
    for (const CodeRange& range : kRanges) {
        const int count = static_cast<int>(range.last - range.first + 1);
        std::vector<stbtt_packedchar> packed(count);
        stbtt_pack_range packRange{};
        // The macro marks the size as that of the em square; a plain number would mean the height
        // from ascent to descent and would not match `scale`.
        packRange.font_size = STBTT_POINT_SIZE(kBakeSize);
        packRange.first_unicode_codepoint_in_range = static_cast<int>(range.first);
        packRange.num_chars = count;
        packRange.chardata_for_range = packed.data();
        // The call stands before `&& allFit` so that a range that did not fit does not stop the
        // later ones from being packed.
        allFit = stbtt_PackFontRanges(&pack, ttf.data(), 0, &packRange, 1) && allFit;
        for (int i = 0; i < count; ++i) {
            const char32_t codepoint = range.first + static_cast<char32_t>(i);
            if (stbtt_FindGlyphIndex(&info, static_cast<int>(codepoint)) == 0)
                continue;  // the font lacks it: the placeholder box stands in
            const stbtt_packedchar& c = packed[i];
            GlyphMetrics glyph;
            glyph.advance = c.xadvance;
            // The packer's y grows downwards from the baseline, the layout's upwards. The offset
            // is the lower left corner: yoff -30 and yoff2 5 give an offset of -5 and a height of
            // 35.
            glyph.offset = {c.xoff, -c.yoff2};
            glyph.size = {c.xoff2 - c.xoff, c.yoff2 - c.yoff};
            glyph.uvMin = {c.x0 / float(kAtlasSize), c.y0 / float(kAtlasSize)};
            glyph.uvMax = {c.x1 / float(kAtlasSize), c.y1 / float(kAtlasSize)};
            if (c.x1 <= c.x0 || c.y1 <= c.y0)
                glyph.size = Vec2(0);  // a blank such as the space
            glyphs.emplace(codepoint, glyph);
        }
    }
    stbtt_PackEnd(&pack);
    if (!allFit)
        Log::Error("font: the atlas is too small for every glyph; some show as boxes");
    return true;
}

// `top` is the first row of the reserved strip, which the packer does not touch.
void Font::AddPlaceholderAndWhite(int top) {
    // A hollow box, 16×22 px with a 2 px outline, the usual mark for a missing character.
    const int boxX = 2, boxY = top + 4, boxW = 16, boxH = 22, line = 2;
    for (int y = 0; y < boxH; ++y)
        for (int x = 0; x < boxW; ++x) {
            const bool edge = x < line || y < line || x >= boxW - line || y >= boxH - line;
            atlas[(boxY + y) * kAtlasSize + boxX + x] = edge ? 255 : 0;
        }
    // Two pixels free on the left, 16 of box and two on the right; the box stands on the baseline.
    placeholderGlyph.advance = boxW + 4;
    placeholderGlyph.offset = {2, 0};
    placeholderGlyph.size = {boxW, boxH};
    placeholderGlyph.uvMin = {boxX / float(kAtlasSize), boxY / float(kAtlasSize)};
    placeholderGlyph.uvMax = {(boxX + boxW) / float(kAtlasSize), (boxY + boxH) / float(kAtlasSize)};
    placeholderGlyph.placeholder = true;

    // Clear of the box, which ends before column 18.
    const int whiteX = 24, whiteY = top + 4;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            atlas[(whiteY + y) * kAtlasSize + whiteX + x] = 255;
    // The middle of the 4 × 4 block, so that a filtered sample there meets only white texels.
    whiteUv = {(whiteX + 2) / float(kAtlasSize), (whiteY + 2) / float(kAtlasSize)};
}

bool Font::HasGlyph(char32_t codepoint) const {
    return glyphs.count(codepoint) != 0;
}

// The result refers into this font, so it must not outlive it; LayoutText keeps such pointers
// while it works.
const GlyphMetrics& Font::Glyph(char32_t codepoint) const {
    const auto found = glyphs.find(codepoint);
    return found != glyphs.end() ? found->second : placeholderGlyph;
}

// Works in three passes: measure the characters, break them into lines, then place each line's
// glyphs and shift them for the alignment. The origin is the top left corner and y grows upwards,
// so lines have negative y.
TextLayout Font::LayoutText(std::string_view text, float fontSize, float maxWidth, TextAlignment alignment) const {
    const float scale = fontSize / kBakeSize;
    TextLayout layout;
    layout.lineHeight = LineHeight(fontSize);
    layout.ascent = Ascent(fontSize);

    // Characters with their advances; carriage returns and other control characters take no
    // room, a tab is four spaces wide.
    struct Item {
        DecodedChar decoded;
        const GlyphMetrics* glyph;
        float advance;
    };
    std::vector<Item> items;
    for (const DecodedChar& decoded : Utf8::Decode(text)) {
        const char32_t c = decoded.codepoint;
        if (c != '\n' && c != '\t' && (c < 0x20 || c == 0x7F))
            continue;
        // A newline stays in the list with no width, since the line breaking looks for it there.
        const GlyphMetrics& glyph = Glyph(c == '\t' ? U' ' : c);
        const float advance = c == '\n' ? 0 : glyph.advance * scale * (c == '\t' ? 4 : 1);
        items.push_back({decoded, &glyph, advance});
    }

    // Break into lines: [begin, end) items, `next` is where the following line starts.
    struct Span {
        std::size_t begin, end;
    };
    std::vector<Span> spans;
    std::size_t lineStart = 0;
    while (true) {
        float pen = 0;
        // SIZE_MAX means that this line has had no space yet.
        std::size_t lastSpace = SIZE_MAX;
        std::size_t k = lineStart;
        std::size_t end = items.size(), next = items.size();
        for (; k < items.size(); ++k) {
            const char32_t c = items[k].decoded.codepoint;
            if (c == '\n') {
                end = k, next = k + 1;
                break;
            }
            const bool space = IsSpace(c);
            // A space never starts a wrap; it may hang over the edge. `k > lineStart` gives each
            // wrapped line at least one character, without which a maxWidth narrower than a
            // character would loop forever. At 10 per character and maxWidth 50, "aaa bbb"
            // overflows at the second b and breaks after the space.
            if (maxWidth > 0 && !space && k > lineStart && pen + items[k].advance > maxWidth) {
                // The space stays at the end of the line it closes. A word too long for a whole
                // line is split before the character that overflows.
                if (lastSpace != SIZE_MAX)
                    end = next = lastSpace + 1;
                else
                    end = next = k;
                break;
            }
            pen += items[k].advance;
            if (space)
                lastSpace = k;
        }
        spans.push_back({lineStart, end});
        // Ends only when the items ran out, not at a newline that happens to be last: "a\n" goes
        // round once more and gets an empty second line. Empty text likewise gives one empty line.
        if (k >= items.size() && end == items.size())
            break;
        lineStart = next;
    }

    for (std::size_t lineIndex = 0; lineIndex < spans.size(); ++lineIndex) {
        const Span span = spans[lineIndex];
        TextLine line;
        // With an ascent of 15 and a line height of 20, the baselines lie at -15, -35 and so on.
        line.baseline = -(layout.ascent + lineIndex * layout.lineHeight);
        line.firstGlyph = layout.glyphs.size();
        // Offsets count bytes of the original text, skipped control characters included. A line
        // past the last item begins and ends at the text's end.
        line.byteBegin = span.begin < items.size() ? items[span.begin].decoded.byteOffset : text.size();
        line.byteEnd = span.end < items.size() ? items[span.end].decoded.byteOffset : text.size();
        float pen = 0, inkWidth = 0;
        for (std::size_t k = span.begin; k < span.end; ++k) {
            const Item& item = items[k];
            const GlyphMetrics& glyph = *item.glyph;
            LaidOutGlyph out{};
            out.codepoint = item.decoded.codepoint;
            out.byteOffset = item.decoded.byteOffset;
            out.line = static_cast<int>(lineIndex);
            out.penX = pen;
            out.advance = item.advance;
            out.placeholder = glyph.placeholder;
            const bool blank = IsSpace(item.decoded.codepoint) || glyph.size.x <= 0;
            out.min = {pen + glyph.offset.x * scale, line.baseline + glyph.offset.y * scale};
            // A blank gets an empty box but is still listed, so that its pen position and byte
            // offset can be found.
            out.max = blank ? out.min : out.min + glyph.size * scale;
            out.uvMin = glyph.uvMin;
            out.uvMax = glyph.uvMax;
            layout.glyphs.push_back(out);
            pen += item.advance;
            // Spaces at the end do not count, so they do not push centred or right-aligned text
            // aside: "ab " at 10 per character is 20 wide.
            if (!IsSpace(item.decoded.codepoint))
                inkWidth = pen;
        }
        line.width = inkWidth;
        line.glyphCount = layout.glyphs.size() - line.firstGlyph;
        layout.lines.push_back(line);
        layout.size.x = std::max(layout.size.x, line.width);
    }
    layout.size.y = layout.lines.size() * layout.lineHeight;

    // Without a maxWidth the lines are aligned within the widest of them.
    const float box = maxWidth > 0 ? maxWidth : layout.size.x;
    const float factor = HorizontalFactor(alignment);
    for (TextLine& line : layout.lines) {
        // A 60-wide line in a box of 100 moves by 20 at a factor of 0.5.
        line.offsetX = (box - line.width) * factor;
        if (line.offsetX == 0)
            continue;
        // The glyphs were placed from x = 0, so the pen and both corners must move together.
        for (std::size_t g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g) {
            layout.glyphs[g].penX += line.offsetX;
            layout.glyphs[g].min.x += line.offsetX;
            layout.glyphs[g].max.x += line.offsetX;
        }
    }
    return layout;
}

}  // namespace engine
