// A parent for many sprites of one texture, which the renderer draws in a single batch.
#pragma once

#include <string>

#include "Node.h"
#include "Renderer.h"
#include "Texture2D.h"

namespace stage {

class SpriteBatchNode : public Node {
public:
    SpriteBatchNode() = default;

    // A batch of a picture file with room for `capacity` sprites (it grows); null when the file is missing.
    static SpriteBatchNode* create(const std::string& file, unsigned capacity = 29);
    // A batch of a texture; null for a null texture.
    static SpriteBatchNode* createWithTexture(Texture2D* texture, unsigned capacity = 29);
    using Node::init;
    bool init(Texture2D* texture, unsigned capacity);

    Texture2D* getTexture() const { return texture_.get(); }
    void setTexture(Texture2D* texture) { texture_ = texture; }
    BlendFunc getBlendFunc() const { return blend_; }
    void setBlendFunc(BlendFunc blend) { blend_ = blend; }
    // Sprites it has room for; grows when more children are added.
    unsigned getCapacity() const { return capacity_; }

    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

private:
    RefPtr<Texture2D> texture_;  // shared by every child sprite
    BlendFunc blend_;            // blend of the batch
    unsigned capacity_ = 0;      // sprites it has room for; grows by a third when outgrown
};

}  // namespace stage
