// Named sprite frames, loaded from .plist sprite sheets.
#pragma once

#include <map>
#include <string>

#include "SpriteFrame.h"

namespace stage {

class SpriteFrameCache {
public:
    static SpriteFrameCache* shared();

    // Loads every frame of a .plist sheet; its texture is the sheet's textureFileName (in the plist's
    // folder) or else the plist's name with ".png". False when the sheet or its texture cannot be read.
    bool addSpriteFramesWithFile(const std::string& plist);
    // The same with the texture file given.
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    // Adds or replaces one frame under a name.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // The frame of that name, or null.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    // Drops one frame; drops every frame.
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();
    size_t count() const { return frames_.size(); }

private:
    std::map<std::string, RefPtr<SpriteFrame>> frames_;  // name -> frame
};

}  // namespace stage
