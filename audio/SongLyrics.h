// A song's lyrics: one character of its text for each melody note, in order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class SongLyrics {
public:
    static constexpr int kMaxWords = 2500;  // notes that get a character; later characters are not indexed
    static constexpr int kWordBytes = 25;   // room for the character handed out last and its NUL

    // No text, no words.
    SongLyrics() = default;

    // Reads the lyrics file at path through the asset search; true when it held text.
    bool loadLyrics(const std::string& path);

    // Takes the bytes of a lyrics file; true when they hold text (4 bytes or more).
    bool loadLyricsData(const std::vector<uint8_t>& bytes);

    // The i-th note's character, NUL-terminated, or "" when there are fewer notes; overwritten by the next
    // call.
    const char* getLyricsWord(int i);

    // Notes that have a character.
    int getWordCount() const { return int(wordStart.size()); }

    // True when the last load found text.
    bool isLoaded() const { return loaded; }

    // Length of a UTF-8 sequence from its lead byte: 1 below 0x80, else its leading one bits.
    static int WORD_BYTES(unsigned char lead);

private:
    // Bytes of the sequence at offset, cut to what the text still holds.
    int sequenceBytes(size_t offset) const;

    // Finds each note's character in the text.
    void buildIndexs();

    bool loaded = false;         // the last load found text
    std::string text;            // the file's content after its byte-order mark
    char word[kWordBytes] = {};  // the character handed out last
    std::vector<int> wordStart;  // byte offset into text of each note's character
};
