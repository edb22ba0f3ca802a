#pragma once
// An off-screen picture that nodes are drawn into: begin (optionally clearing), visit nodes,
// end. The result is a texture stored upside down, as a device's frame-buffer texture is (its
// first row is the bottom of the picture): the render texture's own sprite shows it flipped
// back, and any other sprite showing the texture must flip it vertically. The picture can be
// read back as an image or saved as PNG (with alpha) or JPEG. Sizes are points; the pixels are
// points times the content scale factor. GL thread.

#include <memory>
#include <string>

#include "engine/Canvas.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

namespace engine {

class Image;
class Renderer;

class RenderTexture : public Node {
 public:
    // Null for a size that is not positive (or beyond the image limits).
    static RenderTexture* create(int width, int height);

    RenderTexture();
    std::string className() const override { return "RenderTexture"; }
    bool initWithWidthAndHeight(int width, int height);

    // Starts drawing into the picture (keeping what it holds).
    void begin();
    // Starts drawing after clearing to the colour (components 0 to 1).
    void beginWithClear(float r, float g, float b, float a);
    // Draws node (with its children) into the picture at its own position, as if the picture
    // were its parent. Outside begin/end this begins and ends around the one node.
    void visitNode(Node* node);
    // The compositor of the pass in progress (null outside begin/end).
    Renderer* renderer() const { return renderer_.get(); }
    // Ends the pass and updates the texture.
    void end();
    // Clears the picture now (components 0 to 1).
    void clear(float r, float g, float b, float a);

    // Upside down, as on a device.
    Texture* texture() const { return texture_.get(); }
    // Shows the texture the right way up.
    Sprite* sprite() const { return sprite_.get(); }

    // The picture the right way up, straight alpha; autoreleased; null before init.
    Image* newImage() const;
    // PNG for names ending ".png", JPEG for ".jpg"/".jpeg" (through FileSystem::write: atomic,
    // relative names below the writable folder). False when nothing was written.
    [[nodiscard]] bool saveToFile(const std::string& path) const;

    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

 protected:
    ~RenderTexture() override;

 private:
    void updateTexture();

    Canvas canvas_;
    std::unique_ptr<Renderer> renderer_;
    RefPtr<Texture> texture_;
    RefPtr<Sprite> sprite_;
};

}  // namespace engine
