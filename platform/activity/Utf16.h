// UTF-8 and UTF-16 conversions for text crossing into Java, whose own "UTF" is not standard UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace activity {

// UTF-8 to UTF-16; a malformed byte becomes U+FFFD.
std::u16string utf8ToUtf16(std::string_view text);
// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf16ToUtf8(std::u16string_view text);

}  // namespace activity
