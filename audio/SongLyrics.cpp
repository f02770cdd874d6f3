// A song's lyrics: one character of its text for each melody note, in order.
#include "SongLyrics.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>

#include "AppContext.h"

namespace {

// Turns a lyrics file into a list of byte offsets, one for each note, and hands out the characters
// found there. A load replaces the text first and then rebuilds the offsets, which are valid for
// that text only. getLyricsWord copies one character at a time into a buffer that its calls share.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";
constexpr size_t kMinFileBytes = 4;  // shorter files hold no lyrics

// Spaces and line ends separate words and belong to no note.
bool isSkipped(std::string_view sequence) {
    return sequence == " " || sequence == "\n" || sequence == kIdeographicSpace;
}

}  // namespace

bool SongLyrics::loadLyrics(const std::string& path) {
    std::vector<uint8_t> bytes;
    AppContext::readDataFromAsset(path, bytes);
    return loadLyricsData(bytes);
}

bool SongLyrics::loadLyricsData(const std::vector<uint8_t>& bytes) {
    std::string_view content(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // The size is tested with the byte-order mark still on, so a mark and one letter (3 + 1 bytes)
    // count as loaded.
    loaded = content.size() >= kMinFileBytes;
    if (!loaded) content = {};
    if (content.starts_with(kByteOrderMark)) content.remove_prefix(kByteOrderMark.size());
    text.assign(content);
    buildIndexs();
    return loaded;
}

int SongLyrics::WORD_BYTES(unsigned char lead) {
    // 0xE4 starts with three one bits and gives 3. The result is 1 to 8, so the index loop moves
    // on even at a stray continuation byte.
    return lead < 0x80 ? 1 : std::countl_one(lead);
}

int SongLyrics::sequenceBytes(size_t offset) const {
    // A sequence cut off by the end of the file ends there.
    return int(std::min(size_t(WORD_BYTES(static_cast<unsigned char>(text[offset]))), text.size() - offset));
}

void SongLyrics::buildIndexs() {
    wordStart.clear();
    bool doubled = false;
    for (size_t offset = 0; offset < text.size() && int(wordStart.size()) < kMaxWords;) {
        size_t length = size_t(sequenceBytes(offset));
        std::string_view sequence(text.data() + offset, length);
        // Characters between + and - serve two notes each: "a+bc-d" yields a, b, b, c, c, d.
        if (sequence == "+") {
            doubled = true;
        } else if (sequence == "-") {
            doubled = false;
        } else if (!isSkipped(sequence)) {
            wordStart.push_back(int(offset));
            if (doubled && int(wordStart.size()) < kMaxWords) wordStart.push_back(int(offset));
        }
        offset += length;
    }
}

const char* SongLyrics::getLyricsWord(int i) {
    word[0] = '\0';
    if (i < 0 || i >= getWordCount()) return word;
    size_t offset = size_t(wordStart[size_t(i)]);
    size_t length = size_t(sequenceBytes(offset));
    std::memcpy(word, text.data() + offset, length);
    word[length] = '\0';
    return word;
}
