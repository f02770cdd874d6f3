// The program cache and the default programs' sources: one pair of shaders, specialised by defines.
#include "GLProgramCache.h"

#include "GLState.h"

namespace stage {

namespace {

// The source has no defines of its own: initDefault() puts them in front, ahead of the #ifdef
// lines that test them.
const char* kVertexShader = R"(
attribute vec4 a_position;
uniform mat4 u_MVPMatrix;
#ifdef USE_COLOR
attribute vec4 a_color;
varying lowp vec4 v_color;
#endif
#ifdef USE_TEXTURE
attribute vec2 a_texCoord;
varying mediump vec2 v_texCoord;
#endif
void main() {
    gl_Position = u_MVPMatrix * a_position;
#ifdef USE_COLOR
    v_color = a_color;
#endif
#ifdef USE_TEXTURE
    v_texCoord = a_texCoord;
#endif
}
)";

// Colour starts as white, so a texture-only program outputs the texel unchanged. With both inputs
// they multiply: a vertex red of 0.5 and a texel red of 0.8 give 0.4.
const char* kFragmentShader = R"(
precision mediump float;
#ifdef USE_COLOR
varying lowp vec4 v_color;
#endif
#ifdef USE_TEXTURE
uniform sampler2D u_texture;
varying mediump vec2 v_texCoord;
#endif
void main() {
    vec4 color = vec4(1.0);
#ifdef USE_COLOR
    color = v_color;
#endif
#ifdef USE_TEXTURE
    color *= texture2D(u_texture, v_texCoord);
#endif
    gl_FragColor = color;
}
)";

// One default program: its key and which vertex inputs it takes.
struct DefaultProgram {
    const char* key;  // cache key
    bool color;       // takes a_color
    bool texture;     // takes a_texCoord and samples u_texture
};

constexpr DefaultProgram kDefaults[] = {
    {GLProgramCache::kShaderPositionTextureColor, true, true},
    {GLProgramCache::kShaderPositionColor, true, false},
    {GLProgramCache::kShaderPositionTexture, false, true},
};

const DefaultProgram* findDefault(const std::string& key) {
    for (const DefaultProgram& d : kDefaults)
        if (key == d.key) return &d;
    return nullptr;
}

// Builds a default program into a fresh program object.
bool initDefault(GLProgram* program, const DefaultProgram& d) {
    // Both shaders get the same prefix, which keeps their varyings matched at link. For position
    // and colour it is just "#define USE_COLOR\n".
    std::string defines =
        std::string(d.color ? "#define USE_COLOR\n" : "") + (d.texture ? "#define USE_TEXTURE\n" : "");
    if (!program->initWithSources(defines + kVertexShader, defines + kFragmentShader)) return false;
    // Attributes have to be added before link(), and updateUniforms() needs the linked program to
    // find locations.
    program->addAttribute(GLProgram::kAttributeNamePosition, GLProgram::kVertexAttribPosition);
    if (d.color) program->addAttribute(GLProgram::kAttributeNameColor, GLProgram::kVertexAttribColor);
    if (d.texture) program->addAttribute(GLProgram::kAttributeNameTexCoord, GLProgram::kVertexAttribTexCoord);
    if (!program->link()) return false;
    program->updateUniforms();
    return true;
}

}  // namespace

GLProgramCache* GLProgramCache::shared() {
    static GLProgramCache cache;
    return &cache;
}

GLProgram* GLProgramCache::programForKey(const std::string& key) {
    auto it = programs_.find(key);
    GLProgram* program = it == programs_.end() ? nullptr : it->second.get();
    // A program object can outlive its context; getProgram() then answers 0 and a default one is
    // rebuilt.
    bool stale = !program || program->getProgram() == 0;
    // The findDefault() test is required, as buildDefaultProgram() dereferences its result.
    // Programs under other keys are returned as they are, even when their context is gone.
    if (stale && findDefault(key) && GLState::hasContext()) return buildDefaultProgram(key);
    return program;
}

void GLProgramCache::addProgram(GLProgram* program, const std::string& key) {
    if (program)
        programs_[key] = program;
    else
        programs_.erase(key);
}

void GLProgramCache::reloadDefaultPrograms() {
    if (!GLState::hasContext()) return;  // built on first ask once there is a context
    // Builds all the table's programs, including those not asked for yet.
    for (const DefaultProgram& d : kDefaults) buildDefaultProgram(d.key);
}

void GLProgramCache::removeAllPrograms() {
    programs_.clear();
}

GLProgram* GLProgramCache::buildDefaultProgram(const std::string& key) {
    auto it = programs_.find(key);
    // Reloading in place keeps pointers held elsewhere valid. On failure the entry stays in the
    // map, so a later programForKey() tries again. A program stored by addProgram() under a
    // default key is rebuilt from its own sources.
    if (it != programs_.end()) return it->second->reload() ? it->second.get() : nullptr;
    auto* program = new GLProgram();
    bool built = initDefault(program, *findDefault(key));
    if (built) programs_[key] = program;
    // Gives up the creating reference: the map's reference keeps a built program alive, while a
    // failed one is freed here.
    program->release();
    return built ? programs_[key].get() : nullptr;
}

}  // namespace stage
