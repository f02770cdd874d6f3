// A strict UTF-8 decoder: every byte of bad input maps to one replacement character, so counts
// and cuts stay consistent with what gets drawn.
#include "Utf8.h"

namespace stage {

namespace {

// Reads one character at `pos`; answers its code and advances `pos` past it.
char32_t next(const std::string& text, size_t& pos) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(pos);
    if (lead < 0x80) return char32_t(text[pos++]);
    // Continuation bytes after the lead: 1 for 110xxxxx, 2 for 1110xxxx, 3 for 11110xxx.
    size_t extra = (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : 0;
    size_t end = pos + 1 + extra;
    char32_t c = lead & (0x3F >> extra);
    bool ok = extra > 0 && end <= text.size();
    for (size_t i = pos + 1; ok && i < end; ++i) {
        ok = (byte(i) & 0xC0) == 0x80;
        c = c << 6 | (byte(i) & 0x3F);
    }
    static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};  // shortest form per length
    if (!ok || c < kSmallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++pos;
        return Utf8::kReplacement;
    }
    pos = end;
    return c;
}

}  // namespace

std::u32string Utf8::decode(const std::string& text) {
    std::u32string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) out.push_back(next(text, pos));
    return out;
}

void Utf8::append(std::string& out, char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        out.push_back(char(0xC0 | c >> 6));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(char(0xE0 | c >> 12));
        out.push_back(char(0x80 | (c >> 6 & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else {
        out.push_back(char(0xF0 | c >> 18));
        out.push_back(char(0x80 | (c >> 12 & 0x3F)));
        out.push_back(char(0x80 | (c >> 6 & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}

size_t Utf8::length(const std::string& text) {
    size_t count = 0;
    for (size_t pos = 0; pos < text.size(); ++count) next(text, pos);
    return count;
}

std::string Utf8::prefix(const std::string& text, size_t count) {
    size_t pos = 0;
    for (size_t i = 0; i < count && pos < text.size(); ++i) next(text, pos);
    return text.substr(0, pos);
}

std::string Utf8::dropLast(const std::string& text) {
    size_t pos = 0, last = 0;
    while (pos < text.size()) {
        last = pos;
        next(text, pos);
    }
    return text.substr(0, last);
}

}  // namespace stage
