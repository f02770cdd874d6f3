// The sprite frame cache and the reader of .plist sprite sheets (formats 1 and 2).
#include "SpriteFrameCache.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>

#include "FileUtils.h"
#include "TextureCache.h"

namespace stage {

namespace {

// The value element after <key>name</key> in a plist <dict>, or an empty node.
pugi::xml_node dictValue(pugi::xml_node dict, const char* name) {
    // A plist dict alternates keys and values, and pugixml drops whitespace and comments by
    // default, so the next sibling is the value. An empty dict node has no keys and gives an empty
    // node, which lets lookups be chained without checks.
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key"))
        if (std::strcmp(key.text().get(), name) == 0) return key.next_sibling();
    return {};
}

// Reads exactly `count` numbers from text such as "{{1,2},{3,4}}"; false when they are not all there.
bool parseNumbers(const char* text, float* out, int count) {
    int found = 0;
    while (*text && found < count) {
        // The loop condition keeps the terminating zero away from strchr, which would count it as
        // a match.
        if (std::strchr("{}, \t\n", *text)) {
            ++text;
            continue;
        }
        char* end = nullptr;
        out[found] = std::strtof(text, &end);
        // Text that is no number leaves end where it was; without this return the loop would not
        // advance.
        if (end == text) return false;
        ++found;
        text = end;
    }
    while (*text && std::strchr("{}, \t\n", *text)) ++text;
    // Leftover text is an error too: "{1,2,3}" read for 2 numbers stops at the 3 and fails.
    return found == count && *text == 0;
}

// One frame entry of a sheet; null when its rectangle is malformed or empty.
SpriteFrame* readFrame(Texture2D* texture, pugi::xml_node entry) {
    float rect[4], offset[2] = {0, 0}, source[2];
    if (std::strcmp(entry.name(), "dict") != 0) return nullptr;
    if (!parseNumbers(dictValue(entry, "frame").text().get(), rect, 4) || rect[2] <= 0 || rect[3] <= 0)
        return nullptr;
    // The offset is optional: a missing entry reads as empty text and leaves (0, 0).
    parseNumbers(dictValue(entry, "offset").text().get(), offset, 2);
    // Plist booleans are elements, <true/> or <false/>, so the element's name is compared and not
    // its text.
    bool rotated = std::strcmp(dictValue(entry, "rotated").name(), "true") == 0;
    // Without a readable sourceSize the frame counts as untrimmed.
    Size original(rect[2], rect[3]);
    if (parseNumbers(dictValue(entry, "sourceSize").text().get(), source, 2))
        original = Size(source[0], source[1]);
    return SpriteFrame::createWithTexture(texture, Rect(rect[0], rect[1], rect[2], rect[3]), rotated,
                                          Vec2(offset[0], offset[1]), original);
}

// The texture file a sheet names, in the sheet's folder; else the sheet's name with ".png".
std::string textureFileOf(const std::string& plistPath, pugi::xml_node root) {
    std::string name = dictValue(dictValue(root, "metadata"), "textureFileName").text().get();
    if (name.empty()) {
        size_t dot = plistPath.rfind('.');
        // "ui/menu.plist" gives "ui/menu.png".
        return plistPath.substr(0, dot == std::string::npos ? plistPath.size() : dot) + ".png";
    }
    size_t slash = plistPath.rfind('/');
    // The slash is kept: "ui/menu.plist" naming "a.png" gives "ui/a.png".
    return slash == std::string::npos ? name : plistPath.substr(0, slash + 1) + name;
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::shared() {
    // Built on the first call and shared by all callers afterwards.
    static SpriteFrameCache cache;
    return &cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    return addSpriteFramesWithFile(plist, "");
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    std::string path = FileUtils::shared()->fullPathForFilename(plist);
    std::string text = FileUtils::shared()->getStringFromFile(path);
    pugi::xml_document doc;
    if (text.empty() || !doc.load_buffer(text.data(), text.size())) {
        std::fprintf(stderr, "stage: unreadable sprite sheet %s\n", plist.c_str());
        return false;
    }
    pugi::xml_node root = doc.child("plist").child("dict");
    pugi::xml_node frames = dictValue(root, "frames");
    // A sheet that states no format is read as format 2.
    int format = dictValue(dictValue(root, "metadata"), "format").text().as_int(2);
    if (!frames || format < 1 || format > 2) {
        std::fprintf(stderr, "stage: sprite sheet %s has no frames of a known format\n", plist.c_str());
        return false;
    }
    // A texture file given by the caller is used as it stands, not looked up beside the sheet.
    // Loading it before the first frame is added means that a failed call leaves the cache
    // unchanged.
    Texture2D* texture =
        TextureCache::shared()->addImage(textureFile.empty() ? textureFileOf(path, root) : textureFile);
    if (!texture) return false;
    for (pugi::xml_node key = frames.child("key"); key; key = key.next_sibling("key")) {
        // A malformed entry is skipped without failing the sheet, and a name that already exists
        // is replaced.
        if (SpriteFrame* frame = readFrame(texture, key.next_sibling()))
            addSpriteFrame(frame, key.text().get());
    }
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    // A null frame is ignored and does not remove an existing entry.
    if (frame) frames_[name] = frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second.get();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    frames_.erase(name);
}

void SpriteFrameCache::removeSpriteFrames() {
    // Sprites already showing a frame are unaffected, because setDisplayFrame copies its values
    // and holds the texture itself.
    frames_.clear();
}

}  // namespace stage
