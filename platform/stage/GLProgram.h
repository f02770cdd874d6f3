// A GLSL program: shaders from sources or files, attributes bound before linking, uniform setters.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Matrix.h"
#include "Ref.h"

namespace stage {

class GLProgram : public Ref {
public:
    // Attribute indices the engine's vertex streams use.
    static constexpr uint32_t kVertexAttribPosition = 0;
    static constexpr uint32_t kVertexAttribColor = 1;
    static constexpr uint32_t kVertexAttribTexCoord = 2;
    // Attribute names the default programs bind to those indices.
    static constexpr const char* kAttributeNamePosition = "a_position";
    static constexpr const char* kAttributeNameColor = "a_color";
    static constexpr const char* kAttributeNameTexCoord = "a_texCoord";
    // The standard uniforms updateUniforms() looks up.
    static constexpr const char* kUniformMVPMatrix = "u_MVPMatrix";
    static constexpr const char* kUniformSampler = "u_texture";

    GLProgram() = default;
    ~GLProgram() override;

    // Compiles both shaders into a new program (then addAttribute, link); false, logged, when a shader
    // does not compile or there is no GL context.
    bool initWithSources(const std::string& vertexSource, const std::string& fragmentSource);
    // The same from two shader files found through the asset search paths; false when one is missing.
    bool initWithFilenames(const std::string& vertexFile, const std::string& fragmentFile);
    // Binds an attribute name to an index; takes effect at link().
    void addAttribute(const std::string& name, uint32_t index);
    // Links the program; false, with the link log printed, when it does not link.
    bool link();
    // Looks up the standard uniforms and points the sampler at texture unit 0.
    void updateUniforms();
    // Makes this the program in use (through the GL state cache).
    void use();
    // Builds the program again from the same sources, attributes and standard uniforms in the
    // current context (after a context loss); false when that fails.
    bool reload();

    // GL program name; 0 before a successful build or once its context is gone.
    uint32_t getProgram() const;
    // Location of a uniform (-1 when the program has none by that name, or is not built).
    int getUniformLocation(const std::string& name) const;

    // Uniform setters: each uses the program first; location -1 is ignored, as in GL.
    void setUniform1f(int location, float v);
    void setUniform2f(int location, float v0, float v1);
    void setUniform3f(int location, float v0, float v1, float v2);
    void setUniform4f(int location, float v0, float v1, float v2, float v3);
    // Ints and samplers (the texture unit a sampler reads).
    void setUniform1i(int location, int v);
    // Arrays of `count` floats, vec2, vec3 or vec4 (count elements, not floats).
    void setUniform1fv(int location, const float* values, int count);
    void setUniform2fv(int location, const float* values, int count);
    void setUniform3fv(int location, const float* values, int count);
    void setUniform4fv(int location, const float* values, int count);
    // `count` column-major 4x4 matrices.
    void setUniformMatrix4fv(int location, const float* values, int count);
    // The standard "u_MVPMatrix" uniform (after updateUniforms).
    void setUniformMVPMatrix(const Mat4& matrix);

private:
    // Deletes the GL objects (when their context is still the current one) and forgets them.
    void deleteGLObjects();
    // Sets a uniform through `set` after using the program, unless the location is -1.
    template <class Set>
    void setUniform(int location, Set set);

    std::string vertexSource_, fragmentSource_;                 // kept for reload()
    std::vector<std::pair<std::string, uint32_t>> attributes_;  // bound at link
    bool uniformsUpdated_ = false;  // updateUniforms() was called: reload() calls it again
    uint32_t program_ = 0;          // GL name, 0 when none
    uint32_t vertexShader_ = 0;     // compiled vertex shader, attached until link
    uint32_t fragmentShader_ = 0;   // compiled fragment shader, attached until link
    unsigned generation_ = 0;       // GL context generation the names belong to
    int mvpLocation_ = -1;          // "u_MVPMatrix", found by updateUniforms
};

}  // namespace stage
