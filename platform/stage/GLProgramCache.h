// Shader programs shared by key, with the engine's default programs built on demand.
#pragma once

#include <map>
#include <string>

#include "GLProgram.h"

namespace stage {

class GLProgramCache {
public:
    // Keys of the default programs: position, colour and texture coordinate (the quad renderer's),
    // position and colour, position and texture coordinate.
    static constexpr const char* kShaderPositionTextureColor = "ShaderPositionTextureColor";
    static constexpr const char* kShaderPositionColor = "ShaderPositionColor";
    static constexpr const char* kShaderPositionTexture = "ShaderPositionTexture";

    // The process-wide cache.
    static GLProgramCache* shared();

    // The program under the key, or null. A default program is built on first ask, and again when
    // its context is gone (null while there is no GL context).
    GLProgram* programForKey(const std::string& key);
    // Stores a program under the key (retained); one stored before under the key is released, and a
    // null program just removes it.
    void addProgram(GLProgram* program, const std::string& key);
    // Builds the default programs again in the current, new context (after a context loss); the
    // program objects stay the same, so holders of them keep working.
    void reloadDefaultPrograms();
    // Drops every program (tests).
    void removeAllPrograms();

private:
    // Builds the default program of the key (reusing its object), or null when that fails.
    GLProgram* buildDefaultProgram(const std::string& key);

    std::map<std::string, RefPtr<GLProgram>> programs_;  // key -> retained program
};

}  // namespace stage
