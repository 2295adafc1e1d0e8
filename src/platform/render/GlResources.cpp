/*
 * Compiles and links shader programs, uploads textures with their mipmaps, and makes the colour
 * and depth targets that are drawn into. A GL context must be current on the calling thread. Steps
 * that can fail delete the GL objects they made before reporting failure, and the target creators
 * first release whatever the target held. Target creation ends with framebuffer 0 and no 2D
 * texture bound, so callers must bind their own again.
 */
#include "platform/render/GlResources.hpp"

#include <GL/glcorearb.h>

#include <cstring>
#include <vector>

#include "platform/render/ShaderSources.hpp"

namespace vl {

namespace {

const char* versionHeader(GlApi api) {
  // GLES wants precision spelled out; highp everywhere keeps both versions
  // computing the same thing.
  return api == GlApi::Core33 ? "#version 330 core\n"
                              : "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                "precision highp sampler2D;\nprecision highp sampler2DShadow;\n";
}

// Returns a shader the caller must delete, or 0 on failure, with the reason in error if that is
// not null.
GLuint compile(GLenum stage, const char* file, GlApi api, std::string* error) {
  const char* body = shaderSource(file);
  if (!body) {
    if (error) *error = std::string("no embedded shader named ") + file;
    return 0;
  }
  // GLSL wants #version ahead of any other code, so the header goes first. The #line directive
  // restarts the count, so compile errors give lines of the embedded source although the two
  // headers differ in length.
  const char* parts[] = {versionHeader(api), "#line 1\n", body};
  GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 3, parts, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length includes the closing zero. At least one byte is kept so there is a valid
    // buffer when the driver has no log, and c_str() below cuts off any padding.
    std::string log(std::size_t(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, GLsizei(log.size()), nullptr, log.data());
    if (error) *error = std::string(file) + " does not compile: " + log.c_str();
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

// id_ is set only after a successful link, so a failed build leaves it as it was.
bool GlProgram::build(const char* vertexFile, const char* fragmentFile, GlApi api, std::string* error) {
  GLuint vs = compile(GL_VERTEX_SHADER, vertexFile, api, error);
  if (!vs) return false;
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentFile, api, error);
  if (!fs) {
    // The vertex shader has no program to own it yet, so it must be deleted by hand.
    glDeleteShader(vs);
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Attached shaders are only marked for deletion here and go away with the program, so the
  // failure path below has just the program to delete.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string log(std::size_t(length > 0 ? length : 1), '\0');
    glGetProgramInfoLog(program, GLsizei(log.size()), nullptr, log.data());
    if (error) *error = std::string(vertexFile) + " + " + fragmentFile + " do not link: " + log.c_str();
    glDeleteProgram(program);
    return false;
  }
  id_ = program;
  return true;
}

void GlProgram::destroy() {
  if (id_) glDeleteProgram(id_);
  // Zero marks the program as gone, which makes a second destroy() harmless.
  id_ = 0;
}

// Gives -1 for a uniform that does not exist or that the linker dropped as unused; glUniform calls
// silently ignore that location.
int GlProgram::location(const char* name) const { return glGetUniformLocation(id_, name); }

void GlProgram::bindSampler(const char* name, int unit) const {
  // glUniform1i writes to the program in use, so this one must be made current first, and it stays
  // current afterwards.
  glUseProgram(id_);
  glUniform1i(location(name), unit);
}

// Expects tightly packed RGBA, four bytes a pixel. GL takes the first row as the bottom of the
// texture, so rows are reversed: with a height of 4, output row 0 is input row 3.
unsigned createTexture(const Image& image, bool srgb) {
  const std::size_t row = std::size_t(image.width) * 4;
  std::vector<std::uint8_t> flipped(image.rgba.size());
  for (int y = 0; y < image.height; ++y)
    std::memcpy(flipped.data() + std::size_t(y) * row, image.rgba.data() + std::size_t(image.height - 1 - y) * row,
                row);

  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // With an sRGB format the GPU converts colours to linear when sampling; alpha is left alone.
  const GLenum format = srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8;
  glTexImage2D(GL_TEXTURE_2D, 0, format, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
  // The levels are made here rather than by glGenerateMipmap: a software GL
  // driver builds its mipmap shaders on the first call, a tenth of a second
  // of the window's start.
  Image level{image.width, image.height, std::move(flipped)};
  // The mipmap filter set below needs a full chain down to 1x1, or the texture counts as
  // incomplete. GL expects each side halved, rounded down and at least 1: 8x2 is followed by 4x1,
  // 2x1 and 1x1.
  for (int n = 1; level.width > 1 || level.height > 1; ++n) {
    level = halfSize(level, srgb);
    glTexImage2D(GL_TEXTURE_2D, n, format, level.width, level.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.rgba.data());
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glBindTexture(GL_TEXTURE_2D, 0);
  return texture;
}

// Works on a copy of the handle, so the caller must forget its own.
void destroyTexture(unsigned texture) {
  GLuint t = texture;
  if (t) glDeleteTextures(1, &t);
}

bool createColorTarget(ColorTarget& t, int width, int height, bool allowHdr) {
  destroyColorTarget(t);
  // Half-float colour is tried first because not every driver can render to it; 8-bit colour is
  // the fallback. If neither works, the target is left empty and the result is false.
  for (bool hdr : {true, false}) {
    if (hdr && !allowHdr) continue;
    glGenFramebuffers(1, &t.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    // The null pointer reserves storage without filling it, so the contents are undefined until
    // cleared or drawn.
    glTexImage2D(GL_TEXTURE_2D, 0, hdr ? GL_RGBA16F : GL_RGBA8, width, height, 0, GL_RGBA,
                 hdr ? GL_HALF_FLOAT : GL_UNSIGNED_BYTE, nullptr);
    // Nearest: at a low render scale each scene pixel becomes a clean block.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    // A renderbuffer serves for depth testing but cannot be sampled by a shader.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    if (complete) {
      t.width = width;
      t.height = height;
      t.hdr = hdr;
      return true;
    }
    // Frees the failed attempt before the next round overwrites its handles.
    destroyColorTarget(t);
  }
  return false;
}

void destroyColorTarget(ColorTarget& t) {
  if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
  if (t.color) glDeleteTextures(1, &t.color);
  if (t.depth) glDeleteRenderbuffers(1, &t.depth);
  // Resetting the handles along with size and hdr lets this run again on an empty target.
  t = ColorTarget{};
}

bool createDepthTarget(DepthTarget& t, int size) {
  destroyDepthTarget(t);
  glGenTextures(1, &t.depth);
  glBindTexture(GL_TEXTURE_2D, t.depth);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  // Linear filtering of a comparison texture blends four tests: edges stay
  // hard but lose their stair steps.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Sampling now returns the result of a depth test instead of the stored depth, as
  // sampler2DShadow requires. With GL_LEQUAL, a reference of 0.4 against a stored 0.5 passes and
  // gives 1, while 0.6 gives 0.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &t.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t.depth, 0);
  GLenum none = GL_NONE;
  // There is no colour attachment, so drawing and reading colour are turned off; desktop GL can
  // otherwise call the framebuffer incomplete. Both settings belong to this framebuffer and leave
  // others alone.
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
  if (!complete) {
    destroyDepthTarget(t);
    return false;
  }
  t.size = size;
  return true;
}

void destroyDepthTarget(DepthTarget& t) {
  if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
  if (t.depth) glDeleteTextures(1, &t.depth);
  t = DepthTarget{};
}

bool hasGlExtension(const char* name) {
  GLint count = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    // Core profiles dropped the single extension string, so names are fetched one by one.
    // Comparing whole names also keeps a longer name from matching by its beginning.
    const char* e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, GLuint(i)));
    if (e && std::strcmp(e, name) == 0) return true;
  }
  return false;
}

}  // namespace vl
