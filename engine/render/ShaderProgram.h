#pragma once
// A linked GLSL ES 3.00 program with its uniform locations looked up by name.
// Needs the GL context to be current.
#include <string>
#include <unordered_map>

namespace fw {

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // Compiles and links; on failure `error` holds the compiler's log.
  bool Build(const std::string& vertexSource, const std::string& fragmentSource, std::string& error);
  void Release();

  unsigned int Id() const { return program_; }
  // Location of a uniform, −1 when the program has none of that name (cached).
  int Uniform(const char* name);

 private:
  unsigned int program_ = 0;
  std::unordered_map<std::string, int> uniforms_;
};

}  // namespace fw
