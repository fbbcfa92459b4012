/*
 * Compiles a vertex and a fragment shader, links them into one GL program and remembers uniform
 * locations by name. Build must succeed before Uniform is used, and a failed Build leaves no
 * program, since the previous one is released first.
 */
#include "engine/render/ShaderProgram.h"

#include <vector>

#include <GLES3/gl3.h>

namespace fw {
namespace {

// Returns 0 on failure, with the shader already deleted and the log in error.
GLuint Compile(GLenum type, const std::string& source, std::string& error) {
  GLuint shader = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The extra char keeps the text terminated even when GL reports a log length of 0.
    std::vector<char> log(static_cast<std::size_t>(length) + 1, '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() { Release(); }

void ShaderProgram::Release() {
  if (program_) glDeleteProgram(program_);
  program_ = 0;
  // Locations belong to one linked program, so they must not outlive it.
  uniforms_.clear();
}

bool ShaderProgram::Build(const std::string& vertexSource, const std::string& fragmentSource, std::string& error) {
  Release();
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
  if (!vs) return false;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // GL only marks an attached shader for deletion; it goes when the program does, so deleting here
  // covers both link outcomes.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(length) + 1, '\0');
    glGetProgramInfoLog(program, length, nullptr, log.data());
    error = std::string("link: ") + log.data();
    glDeleteProgram(program);
    return false;
  }
  program_ = program;
  return true;
}

int ShaderProgram::Uniform(const char* name) {
  auto it = uniforms_.find(name);
  if (it != uniforms_.end()) return it->second;
  const int location = glGetUniformLocation(program_, name);
  // A location of -1 is cached as well, so an absent name is not looked up again.
  uniforms_.emplace(name, location);
  return location;
}

}  // namespace fw
