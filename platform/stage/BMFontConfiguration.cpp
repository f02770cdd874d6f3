// The BMFont text format: one tag a line ("common", "page", "char", "kerning"; others ignored)
// followed by key=value fields, string values in double quotes.
#include "BMFontConfiguration.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "FileUtils.h"

namespace stage {

namespace {

// Turns the text of a font file into lookup tables and keeps the parsed fonts in a cache by full
// path. forFile resolves the path, looks in the cache, and otherwise reads the file and hands it
// to initWithText. That splits each line into a tag and fields, lets parseLine store them, and
// checks the whole once the last line is read. Only a font that passes goes into the cache.
// charFor and kerning then just look things up.
constexpr int kMaxPages = 1024;  // more is a damaged file, not a font

// The fields of one line: key -> value (quotes removed); answers the tag (first word).
std::string splitLine(const std::string& line, std::map<std::string, std::string>& fields) {
    // Carriage returns count as blanks, so files with Windows line ends parse the same way.
    size_t pos = line.find_first_not_of(" \t\r");
    if (pos == std::string::npos) return {};
    size_t end = line.find_first_of(" \t\r", pos);
    std::string tag = line.substr(pos, end - pos);
    pos = end;
    while (pos != std::string::npos && (pos = line.find_first_not_of(" \t\r", pos)) != std::string::npos) {
        size_t equals = line.find('=', pos);
        // Words left at the end without an equals sign are dropped.
        if (equals == std::string::npos) break;
        std::string key = line.substr(pos, equals - pos);
        size_t valueStart = equals + 1;
        bool quoted = valueStart < line.size() && line[valueStart] == '"';
        // A quoted value runs to the next quote and may hold blanks, as in file="my font.png";
        // without a closing quote it takes the rest of the line.
        size_t valueEnd = quoted ? line.find('"', valueStart + 1) : line.find_first_of(" \t\r", valueStart);
        if (quoted) ++valueStart;
        // A key given twice keeps its last value.
        fields[key] = line.substr(valueStart,
                                  valueEnd == std::string::npos ? std::string::npos : valueEnd - valueStart);
        // Steps over the closing quote, which would otherwise become part of the next key.
        pos = valueEnd == std::string::npos ? valueEnd : valueEnd + (quoted ? 1 : 0);
    }
    return tag;
}

// Reads an integer field into out; a missing field leaves out alone. False when it is not a number.
bool readInt(const std::map<std::string, std::string>& fields, const char* key, int& out) {
    auto found = fields.find(key);
    if (found == fields.end()) return true;
    const std::string& value = found->second;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), out);
    // The end check refuses text with a tail, such as 12px; an empty value or one too large for an
    // int fails through error.
    return error == std::errc() && end == value.data() + value.size();
}

// The same for a field read as a float.
bool readFloat(const std::map<std::string, std::string>& fields, const char* key, float& out) {
    // Starting from out means a missing field hands back the number that was there.
    int value = int(out);
    if (!readInt(fields, key, value)) return false;
    out = float(value);
    return true;
}

std::map<std::string, RefPtr<BMFontConfiguration>>& cache() {
    static std::map<std::string, RefPtr<BMFontConfiguration>> fonts;  // full path -> font
    return fonts;
}

}  // namespace

// The result belongs to the cache: a caller that keeps it past purgeCache needs its own reference.
// Failures are not stored, so a later call tries the file again.
BMFontConfiguration* BMFontConfiguration::forFile(const std::string& fntFile) {
    std::string full = FileUtils::shared()->fullPathForFilename(fntFile);
    auto found = cache().find(full);
    if (found != cache().end()) return found->second.get();
    std::string text = FileUtils::shared()->getStringFromFile(full);
    if (text.empty()) return nullptr;
    // The slash stays in the base directory, so fonts/a.fnt gives fonts/ and page names can be
    // appended directly.
    size_t slash = full.rfind('/');
    auto* font = new BMFontConfiguration();
    RefPtr<BMFontConfiguration> kept(font);
    // Drops the reference from new, leaving kept as the sole owner, so the early return below
    // frees the font.
    font->release();
    if (!font->initWithText(text, slash == std::string::npos ? "" : full.substr(0, slash + 1)))
        return nullptr;
    cache()[full] = kept;
    return font;
}

// Drops the cache's references; a font that is still held elsewhere lives on.
void BMFontConfiguration::purgeCache() {
    cache().clear();
}

bool BMFontConfiguration::initWithText(const std::string& text, const std::string& baseDir) {
    std::istringstream lines(text);
    std::string line;
    bool common = false;
    while (std::getline(lines, line)) {
        std::map<std::string, std::string> fields;
        std::string tag = splitLine(line, fields);
        if (tag == "common") common = true;
        if (!parseLine(tag, fields, baseDir)) return false;
    }
    if (!common || lineHeight_ <= 0 || pages_.empty()) return false;
    // Catches pages that were announced but never named, such as a count of 2 with only page 0
    // listed.
    for (const std::string& page : pages_)
        if (page.empty()) return false;
    // Checked after the last line, so char lines may come before the common line that sets the
    // page count.
    for (const auto& [c, glyph] : chars_)
        if (glyph.page < 0 || size_t(glyph.page) >= pages_.size()) return false;
    return true;
}

// Handles one line and answers false only for bad data; blank lines and unknown tags pass.
bool BMFontConfiguration::parseLine(const std::string& tag, const std::map<std::string, std::string>& fields,
                                    const std::string& baseDir) {
    if (tag == "common") {
        int pages = 0;
        // The page limit is tested before the resize, so a damaged count cannot ask for a huge
        // list.
        if (!readFloat(fields, "lineHeight", lineHeight_) || !readFloat(fields, "base", base_) ||
            !readInt(fields, "pages", pages) || pages > kMaxPages)
            return false;
        // A negative count becomes 0 pages, which initWithText then refuses.
        pages_.resize(size_t(std::max(pages, 0)));
    } else if (tag == "page") {
        int id = -1;
        auto file = fields.find("file");
        // The id is checked against the size set by the common line, so that line must come before
        // the page lines.
        if (!readInt(fields, "id", id) || id < 0 || size_t(id) >= pages_.size() || file == fields.end())
            return false;
        // An empty name stays empty instead of becoming baseDir alone, so the final check can find
        // it.
        pages_[size_t(id)] = file->second.empty() ? "" : baseDir + file->second;
    } else if (tag == "char") {
        // Missing sizes and positions count as 0, while a missing id stays -1 and the glyph is not
        // stored.
        int id = -1, x = 0, y = 0, width = 0, height = 0;
        BMFontChar glyph;
        if (!readInt(fields, "id", id) || !readInt(fields, "x", x) || !readInt(fields, "y", y) ||
            !readInt(fields, "width", width) || !readInt(fields, "height", height) ||
            !readFloat(fields, "xoffset", glyph.xOffset) || !readFloat(fields, "yoffset", glyph.yOffset) ||
            !readFloat(fields, "xadvance", glyph.xAdvance) || !readInt(fields, "page", glyph.page) ||
            width < 0 || height < 0)
            return false;
        glyph.rect = Rect(float(x), float(y), float(width), float(height));
        // Some tools write an id of -1 for their missing-glyph box: no character maps to it.
        if (id >= 0) chars_[char32_t(id)] = glyph;
    } else if (tag == "kerning") {
        int first = -1, second = -1;
        float amount = 0;
        if (!readInt(fields, "first", first) || !readInt(fields, "second", second) ||
            !readFloat(fields, "amount", amount))
            return false;
        // The first character fills the upper 32 bits and the second the lower, so the pair 65, 66
        // has a different key from 66, 65.
        if (first >= 0 && second >= 0) kernings_[uint64_t(first) << 32 | uint32_t(second)] = amount;
    }
    return true;
}

// The pointer leads into chars_, so it must not outlive the font.
const BMFontChar* BMFontConfiguration::charFor(char32_t c) const {
    auto found = chars_.find(c);
    return found == chars_.end() ? nullptr : &found->second;
}

float BMFontConfiguration::kerning(char32_t first, char32_t second) const {
    // Must build the key just as parseLine does, or stored pairs would not be found.
    auto found = kernings_.find(uint64_t(first) << 32 | uint32_t(second));
    return found == kernings_.end() ? 0 : found->second;
}

}  // namespace stage
