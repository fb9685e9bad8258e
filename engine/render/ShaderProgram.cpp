/*
 * Builds a GL program from two sources and owns its id, where 0 means there is none. Each stage is
 * compiled on its own, then both are linked, and the id is stored only once linking has succeeded.
 */
#include "engine/render/ShaderProgram.h"

#include <epoxy/gl.h>

#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram)
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // At least one zero byte is kept, so an empty log still reads as a valid empty string.
  std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
  if (isProgram)
    glGetProgramInfoLog(object, length, nullptr, text.data());
  else
    glGetShaderInfoLog(object, length, nullptr, text.data());
  return text.data();
}

GLuint Compile(GLenum stage, const std::string& source, const std::string& name) {
  GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  LogError("Renderer: shader '" + name + "' (" +
           (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
           ") does not compile: " + InfoLog(shader, false));
  glDeleteShader(shader);
  return 0;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
  if (id_) glDeleteProgram(id_);
}

bool ShaderProgram::Build(const std::string& name, const std::string& vertexSource,
                          const std::string& fragmentSource) {
  // The old program goes first, so a failed build leaves the object invalid rather than holding
  // the earlier program.
  if (id_) glDeleteProgram(id_);
  id_ = 0;
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, name);
  // Compiled even if the vertex stage failed, so one build logs the errors of both.
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, name);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // GL only marks attached shaders for deletion; they go when the program is deleted.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    LogError("Renderer: shader '" + name + "' does not link: " + InfoLog(program, true));
    glDeleteProgram(program);
    return false;
  }
  id_ = program;
  return true;
}

void ShaderProgram::Use() const { glUseProgram(id_); }

int ShaderProgram::Uniform(const char* name) const {
  // GL ignores values set at location -1, so callers need not check for a missing uniform.
  return id_ ? glGetUniformLocation(id_, name) : -1;
}

}  // namespace engine
