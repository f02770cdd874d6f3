// Fuzz entry of the bitmap-font reader (".fnt" text): parses the bytes and asks for glyphs and kerning.
#include <cstdint>
#include <string>

#include "stage/BMFontConfiguration.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto* font = new stage::BMFontConfiguration();
    if (font->initWithText(std::string(reinterpret_cast<const char*>(data), size), "/fonts/")) {
        if (font->getLineHeight() <= 0 || font->getPages().empty()) __builtin_trap();
        for (char32_t c : {U'A', U' ', U'\u6625', U'\0'}) {
            const stage::BMFontChar* glyph = font->charFor(c);
            if (glyph && (glyph->page < 0 || size_t(glyph->page) >= font->getPages().size()))
                __builtin_trap();
            font->kerning(c, U'A');
        }
    }
    font->release();
    return 0;
}
