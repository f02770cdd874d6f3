// UTF-8 decoding and encoding, and counting and cutting text by characters.
#pragma once

#include <cstddef>
#include <string>

namespace stage {

namespace Utf8 {

// The character U+FFFD that stands for each byte of a malformed sequence.
inline constexpr char32_t kReplacement = 0xFFFD;

// Decodes UTF-8; a malformed byte (stray continuation, overlong form, surrogate, cut sequence)
// becomes one kReplacement.
std::u32string decode(const std::string& text);
// Encodes one character; surrogates and values past U+10FFFF give kReplacement.
void append(std::string& out, char32_t c);
// Number of characters as decode counts them.
size_t length(const std::string& text);
// The first `count` characters (the whole text when it is shorter).
std::string prefix(const std::string& text, size_t count);
// The text without its last character.
std::string dropLast(const std::string& text);

}  // namespace Utf8

}  // namespace stage
