#pragma once

// The OpenGL the device draws with: 3.3 core through epoxy on a desktop, ES 3.0 (WebGL 2) in a
// browser. The shaders are written once, in what both versions read; ShaderHeader begins them.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include <string>

namespace engine {

#ifdef __EMSCRIPTEN__
inline constexpr const char* kShaderHeader = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
inline constexpr const char* kShaderHeader = "#version 330 core\n";
#endif

// False when the context is too old to draw with; `offered` says what it is.
bool GlVersionIsEnough(std::string& offered);

}  // namespace engine
