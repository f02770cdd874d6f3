// Shader compilation and linking with logged failures, and uniform setters on the program in use.
#include "GLProgram.h"

#include <GLES2/gl2.h>

#include <cstdio>

#include "FileUtils.h"
#include "GLState.h"

namespace stage {

namespace {

// The info log of a shader or program (getIv/getLog: glGetShaderiv/glGetShaderInfoLog or the program ones).
template <class GetIv, class GetLog>
std::string infoLog(GLuint object, GetIv getIv, GetLog getLog) {
    // Stays 0 when the query fails, which gives an empty log. A non-zero length counts the
    // terminating null, so the string has room for it and the loop below trims it off again.
    GLint length = 0;
    getIv(object, GL_INFO_LOG_LENGTH, &length);
    std::string log(size_t(length > 0 ? length : 0), '\0');
    if (length > 0) getLog(object, length, nullptr, log.data());
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
    return log;
}

// A compiled shader, or 0 with the compiler's log printed.
GLuint compileShader(GLenum type, const std::string& source) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    // With no length array GL reads the text up to its first null byte, and it copies the text, so
    // the source need not outlive this call.
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    std::fprintf(stderr, "stage: %s shader does not compile: %s\n",
                 type == GL_VERTEX_SHADER ? "vertex" : "fragment",
                 infoLog(shader, glGetShaderiv, glGetShaderInfoLog).c_str());
    glDeleteShader(shader);
    return 0;
}

// The text of a shader file, or false with the miss printed.
bool readShaderFile(const std::string& file, std::string& out) {
    std::vector<uint8_t> bytes;
    if (!FileUtils::shared()->readFile(file, bytes)) {
        std::fprintf(stderr, "stage: shader file not found: %s\n", file.c_str());
        return false;
    }
    out.assign(bytes.begin(), bytes.end());
    return true;
}

// The location, or -1 (nothing to set) for an array that is null or empty.
int arrayLocation(int location, const float* values, int count) {
    // Turning bad input into location -1 lets setUniform() drop the call before its lambda hands a
    // null pointer to GL.
    return values && count > 0 ? location : -1;
}

}  // namespace

GLProgram::~GLProgram() {
    deleteGLObjects();
}

bool GLProgram::initWithSources(const std::string& vertexSource, const std::string& fragmentSource) {
    // Must run before generation_ changes below: it compares the old stamp to decide whether the
    // old names may still be deleted.
    deleteGLObjects();
    // Kept even when there is no context yet, so a later reload() can build from them.
    vertexSource_ = vertexSource;
    fragmentSource_ = fragmentSource;
    if (!GLState::hasContext()) {
        std::fprintf(stderr, "stage: no GL context to build a shader program in\n");
        return false;
    }
    // Stamped before any name is created, so that the failure path below can delete a shader that
    // did compile.
    generation_ = GLState::generation();
    vertexShader_ = compileShader(GL_VERTEX_SHADER, vertexSource);
    fragmentShader_ = compileShader(GL_FRAGMENT_SHADER, fragmentSource);
    // Both shaders are compiled before either is checked, so one attempt logs the errors of both.
    if (!vertexShader_ || !fragmentShader_) {
        deleteGLObjects();
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vertexShader_);
    glAttachShader(program_, fragmentShader_);
    return true;
}

bool GLProgram::initWithFilenames(const std::string& vertexFile, const std::string& fragmentFile) {
    std::string vertexSource, fragmentSource;
    if (!readShaderFile(vertexFile, vertexSource) || !readShaderFile(fragmentFile, fragmentSource)) {
        // Drops the earlier build, but the stored sources stay as they were, so reload() would
        // rebuild from those.
        deleteGLObjects();
        return false;
    }
    return initWithSources(vertexSource, fragmentSource);
}

// A repeated name replaces its index: adding "a_color" at 1 and then at 3 leaves one entry with 3.
// The list survives initWithSources(), which is how reload() gets the same bindings.
void GLProgram::addAttribute(const std::string& name, uint32_t index) {
    for (auto& [bound, at] : attributes_)
        if (bound == name) {
            at = index;
            return;
        }
    attributes_.emplace_back(name, index);
}

bool GLProgram::link() {
    // The shader check also refuses a second link, since a successful one zeroes the shader names;
    // initWithSources() has to run again first.
    if (getProgram() == 0 || !vertexShader_) {
        std::fprintf(stderr, "stage: shader program linked before it was built\n");
        return false;
    }
    // GL applies attribute bindings only when linking, so this has to come before glLinkProgram.
    for (const auto& [name, index] : attributes_) glBindAttribLocation(program_, index, name.c_str());
    glLinkProgram(program_);
    // Linked programs keep their code; the shaders are no longer needed.
    glDetachShader(program_, vertexShader_);
    glDetachShader(program_, fragmentShader_);
    glDeleteShader(vertexShader_);
    glDeleteShader(fragmentShader_);
    // Zeroed so that deleteGLObjects() does not delete these names a second time.
    vertexShader_ = fragmentShader_ = 0;
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok) return true;
    std::fprintf(stderr, "stage: shader program does not link: %s\n",
                 infoLog(program_, glGetProgramiv, glGetProgramInfoLog).c_str());
    deleteGLObjects();
    return false;
}

void GLProgram::updateUniforms() {
    uniformsUpdated_ = true;
    // Stays -1 when the program lacks the uniform, and setUniformMVPMatrix() then does nothing.
    mvpLocation_ = getUniformLocation(kUniformMVPMatrix);
    setUniform1i(getUniformLocation(kUniformSampler), 0);
}

void GLProgram::use() {
    GLState::useProgram(getProgram());
}

// Attributes are bound again by link(). Linking assigns uniform locations afresh, so locations a
// caller fetched earlier must be looked up again.
bool GLProgram::reload() {
    std::string vertexSource = vertexSource_, fragmentSource = fragmentSource_;
    if (!initWithSources(vertexSource, fragmentSource) || !link()) return false;
    if (uniformsUpdated_) updateUniforms();
    return true;
}

uint32_t GLProgram::getProgram() const {
    // A program built in generation 1 answers 0 once generation 2 starts, because its number could
    // by then name an unrelated object in the new context.
    return GLState::hasContext() && generation_ == GLState::generation() ? program_ : 0;
}

int GLProgram::getUniformLocation(const std::string& name) const {
    GLuint program = getProgram();
    return program ? glGetUniformLocation(program, name.c_str()) : -1;
}

template <class Set>
void GLProgram::setUniform(int location, Set set) {
    if (location < 0 || getProgram() == 0) return;
    // glUniform calls write to the program in use, so this must precede set(). It stays in use
    // afterwards.
    use();
    set();
}

void GLProgram::setUniform1f(int location, float v) {
    // Capturing by reference is fine here because setUniform() runs the lambda before it returns,
    // or not at all.
    setUniform(location, [&] { glUniform1f(location, v); });
}

void GLProgram::setUniform2f(int location, float v0, float v1) {
    setUniform(location, [&] { glUniform2f(location, v0, v1); });
}

void GLProgram::setUniform3f(int location, float v0, float v1, float v2) {
    setUniform(location, [&] { glUniform3f(location, v0, v1, v2); });
}

void GLProgram::setUniform4f(int location, float v0, float v1, float v2, float v3) {
    setUniform(location, [&] { glUniform4f(location, v0, v1, v2, v3); });
}

void GLProgram::setUniform1i(int location, int v) {
    setUniform(location, [&] { glUniform1i(location, v); });
}

void GLProgram::setUniform1fv(int location, const float* values, int count) {
    setUniform(arrayLocation(location, values, count), [&] { glUniform1fv(location, count, values); });
}

void GLProgram::setUniform2fv(int location, const float* values, int count) {
    setUniform(arrayLocation(location, values, count), [&] { glUniform2fv(location, count, values); });
}

void GLProgram::setUniform3fv(int location, const float* values, int count) {
    setUniform(arrayLocation(location, values, count), [&] { glUniform3fv(location, count, values); });
}

void GLProgram::setUniform4fv(int location, const float* values, int count) {
    setUniform(arrayLocation(location, values, count), [&] { glUniform4fv(location, count, values); });
}

void GLProgram::setUniformMatrix4fv(int location, const float* values, int count) {
    setUniform(arrayLocation(location, values, count),
               [&] { glUniformMatrix4fv(location, count, GL_FALSE, values); });
}

void GLProgram::setUniformMVPMatrix(const Mat4& matrix) {
    setUniformMatrix4fv(mvpLocation_, matrix.m, 1);
}

void GLProgram::deleteGLObjects() {
    // Names from an older generation are only forgotten, since deleting them could hit objects of
    // the current context.
    if (GLState::hasContext() && generation_ == GLState::generation()) {
        if (vertexShader_) glDeleteShader(vertexShader_);
        if (fragmentShader_) glDeleteShader(fragmentShader_);
        // Goes through the state cache so that a reused name is not mistaken for the program
        // already in use; a 0 is ignored there.
        GLState::deleteProgram(program_);
    }
    program_ = vertexShader_ = fragmentShader_ = 0;
    mvpLocation_ = -1;
}

}  // namespace stage
