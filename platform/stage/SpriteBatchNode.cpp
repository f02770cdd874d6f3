// Sprite batch nodes: children of one texture drawn back to back, so the renderer merges them.
#include "SpriteBatchNode.h"

#include "TextureCache.h"

namespace stage {

SpriteBatchNode* SpriteBatchNode::create(const std::string& file, unsigned capacity) {
    return createWithTexture(TextureCache::shared()->addImage(file), capacity);
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, unsigned capacity) {
    return createAutoreleased<SpriteBatchNode>(texture, capacity);
}

bool SpriteBatchNode::init(Texture2D* texture, unsigned capacity) {
    if (!texture) return false;
    texture_ = texture;
    capacity_ = capacity;
    return true;
}

void SpriteBatchNode::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    // More children than room: grow by a third.
    while (capacity_ < getChildrenCount()) capacity_ = capacity_ + capacity_ / 3 + 1;
    Node::visit(renderer, parentTransform);
}

}  // namespace stage
