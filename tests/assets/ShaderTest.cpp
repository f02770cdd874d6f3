// Globe shaders: both pairs compile and link on headless GL with the attributes the globe binds, and
// expose the uniforms it sets.
#include <memory>

#include "AssetFiles.h"
#include "stage/EglGLView.h"
#include "stage/GLProgram.h"

namespace assets {

namespace {

class ShaderTest : public AssetTest {};

}  // namespace

TEST_F(ShaderTest, GlobeProgramsLinkWithTheirInterface) {
    stage::EglGLView view(16, 16);
    if (!view.isValid()) GTEST_SKIP() << "no EGL";
    view.makeCurrent();
    struct Case {
        const char* stem;
        std::vector<const char*> uniforms;  // what the globe sets per draw
    } cases[] = {
        {"earthlights_ex", {"u_MVPMatrix", "u_texture", "u_lightTexture", "u_blinkAlpha"}},
        {"earthlights",
         {"u_MVPMatrix", "u_texture", "u_lightTexture", "u_blinkAlpha", "v_lightLocation", "u_lightArray",
          "u_lightArrayCount"}},
    };
    for (const Case& c : cases) {
        auto program = std::make_unique<stage::GLProgram>();
        std::string stem = c.stem;
        ASSERT_TRUE(program->initWithFilenames(stem + ".vsh", stem + ".fsh")) << stem;
        program->addAttribute("a_position", stage::GLProgram::kVertexAttribPosition);
        program->addAttribute("a_color", stage::GLProgram::kVertexAttribColor);
        program->addAttribute("a_texCoord", stage::GLProgram::kVertexAttribTexCoord);
        ASSERT_TRUE(program->link()) << stem;
        for (const char* uniform : c.uniforms)
            EXPECT_GE(program->getUniformLocation(uniform), 0) << stem << " has no " << uniform;
    }
}

}  // namespace assets
