// Text in the default font, drawn from the glyphs cached at start-up.
#include "kit/text.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "kit/backbuffer.h"
#include "kit/blit.h"
#include "kit/display.h"
#include "kit/font.h"
#include "kit/kit.h"
#include "kit/log.h"

namespace kit {
namespace {

// The metrics and glyphs in font count only while fontReady is true; DrawString tests the flag
// before it reads them.
struct TextState {
    bool fontReady = false;
    FontCache font;
};
TextState text;

}  // namespace

bool textStart() {
    std::string file;
    std::string reason;
    text.fontReady = loadDefaultFont(text.font, file, reason);
    if (text.fontReady) {
        logLine("Font: %s", file.c_str());
    } else {
        // The comma is written only when a file name came back, so the line reads (reason, file)
        // or just (reason).
        logLine("Font: none (%s%s%s): text is not drawn", reason.c_str(), file.empty() ? "" : ", ",
                file.c_str());
    }
    return text.fontReady;
}

void textStop() {
    // A fresh state clears fontReady along with the cache, so a later DrawString returns early.
    text = {};
}

}  // namespace kit

int DrawString(int x, int y, const char* message, int colour, int /*outlineColour*/) {
    kit::waitWhileInactive();
    kit::TextState& text = kit::text;
    if (!text.fontReady || message == nullptr || !kit::backBufferExists()) return 0;
    kit::BackBuffer& buffer = kit::backBuffer();
    const auto ink = static_cast<std::uint16_t>(colour);
    // y is the top of the line and the baseline lies ascender below it. The 64-bit sums keep
    // coordinates near the int limits from overflowing.
    const std::int64_t baseline = static_cast<std::int64_t>(y) + text.font.ascender;
    std::int64_t pen = x;
    for (const char* c = message; *c != '\0'; ++c, pen += text.font.advance) {
        if (pen >= buffer.clip.right) break;
        // continue still runs the loop's pen step, which is what leaves the blank.
        if (*c < kit::kFirstGlyph || *c > kit::kLastGlyph) continue;  // blank, a space's width
        const kit::Glyph& glyph = text.font.glyphs[static_cast<std::size_t>(*c - kit::kFirstGlyph)];
        const kit::VisibleRect visible = kit::clipPicture(
            buffer.clip, pen + glyph.left, baseline - glyph.top, glyph.width, glyph.height);
        // Glyphs wholly outside the clip are skipped, as with a negative x, while the pen still
        // moves on.
        if (visible.width <= 0 || visible.height <= 0) continue;
        kit::forEachVisibleRun(buffer, glyph.ink, visible,
                               [ink](std::uint16_t* destination, int, int, int count) {
                                   std::fill_n(destination, count, ink);
                               });
    }
    return 0;
}
