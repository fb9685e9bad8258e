#pragma once

#include <string>

namespace engine {

// A linked GLSL program. Needs the renderer's GL context to be current for every call.
class ShaderProgram {
 public:
  ShaderProgram() = default;
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;
  ~ShaderProgram();

  // Compiles and links; false with a log line naming the program and the compiler's message.
  bool Build(const std::string& name, const std::string& vertexSource,
             const std::string& fragmentSource);
  bool valid() const { return id_ != 0; }
  void Use() const;
  // -1 when the program has no such uniform (the compiler may drop unused ones).
  int Uniform(const char* name) const;
  // Forgets the program without a GL call (the context is already gone).
  void Abandon() { id_ = 0; }

 private:
  unsigned id_ = 0;
};

}  // namespace engine
