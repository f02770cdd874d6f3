// Fuzz entry of the lyrics reader: indexes the bytes as lyrics and reads every word.
#include <cstdint>
#include <cstring>
#include <vector>

#include "SongLyrics.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SongLyrics lyrics;
    lyrics.loadLyricsData(std::vector<uint8_t>(data, data + size));
    // A word is one sequence of at most 8 bytes (a NUL byte reads as an empty one); none past the end.
    for (int i = 0; i < lyrics.getWordCount(); ++i)
        if (std::strlen(lyrics.getLyricsWord(i)) > 8) __builtin_trap();
    if (*lyrics.getLyricsWord(lyrics.getWordCount()) != '\0') __builtin_trap();
    return 0;
}
