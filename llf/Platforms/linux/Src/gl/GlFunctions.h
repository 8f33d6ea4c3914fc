/*
 * Collects the OpenGL entry points into one struct of function pointers that is filled at run
 * time, so drawing code calls through those pointers rather than through symbols exported by a
 * linked GL library. Each X-macro list gives, per entry, the result type, the name without its
 * "gl" prefix and the parenthesised parameter types. GlFunctions expands both lists into pointer
 * members. The framebuffer list stands apart because its names may resolve either to the core
 * entry points or to the EXT ones. Every pointer starts out null, so a context must be current and
 * Load must return true before any member is called.
 */
#pragma once
// The OpenGL entry points the device layer uses, found at run time in the
// library SDL loaded (SDL_GL_LoadLibrary), so the program does not link
// against OpenGL. Types and constants come from the system's GL headers;
// their function declarations are never called.
#include <GL/gl.h>
#include <GL/glext.h>

namespace LLF {

// (result, name, parameters) of each entry point; "gl" is prefixed when
// looking it up.
#define LLF_GL_FUNCTIONS(X)                                                                            \
  X(const GLubyte*, GetString, (GLenum))                                                               \
  X(void, GetIntegerv, (GLenum, GLint*))                                                               \
  X(GLenum, GetError, (void))                                                                          \
  X(void, Viewport, (GLint, GLint, GLsizei, GLsizei))                                                  \
  X(void, DepthRange, (GLclampd, GLclampd))                                                            \
  X(void, Scissor, (GLint, GLint, GLsizei, GLsizei))                                                   \
  X(void, MatrixMode, (GLenum))                                                                        \
  X(void, LoadMatrixf, (const GLfloat*))                                                               \
  X(void, LoadIdentity, (void))                                                                        \
  X(void, Enable, (GLenum))                                                                            \
  X(void, Disable, (GLenum))                                                                           \
  X(void, CullFace, (GLenum))                                                                          \
  X(void, FrontFace, (GLenum))                                                                         \
  X(void, BlendFunc, (GLenum, GLenum))                                                                 \
  X(void, AlphaFunc, (GLenum, GLclampf))                                                               \
  X(void, DepthFunc, (GLenum))                                                                         \
  X(void, DepthMask, (GLboolean))                                                                      \
  X(void, ColorMask, (GLboolean, GLboolean, GLboolean, GLboolean))                                     \
  X(void, TexEnvi, (GLenum, GLenum, GLint))                                                            \
  X(void, GenTextures, (GLsizei, GLuint*))                                                             \
  X(void, DeleteTextures, (GLsizei, const GLuint*))                                                    \
  X(void, BindTexture, (GLenum, GLuint))                                                               \
  X(void, TexImage2D, (GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*))    \
  X(void, TexSubImage2D, (GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, const void*)) \
  X(void, TexParameteri, (GLenum, GLenum, GLint))                                                      \
  X(void, PixelStorei, (GLenum, GLint))                                                                \
  X(void, ClearColor, (GLclampf, GLclampf, GLclampf, GLclampf))                                        \
  X(void, ClearDepth, (GLclampd))                                                                      \
  X(void, Clear, (GLbitfield))                                                                         \
  X(void, EnableClientState, (GLenum))                                                                 \
  X(void, DisableClientState, (GLenum))                                                                \
  X(void, VertexPointer, (GLint, GLenum, GLsizei, const void*))                                        \
  X(void, ColorPointer, (GLint, GLenum, GLsizei, const void*))                                         \
  X(void, TexCoordPointer, (GLint, GLenum, GLsizei, const void*))                                      \
  X(void, DrawArrays, (GLenum, GLint, GLsizei))                                                        \
  X(void, ReadPixels, (GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*))                         \
  X(void, ReadBuffer, (GLenum))                                                                        \
  X(void, DrawBuffer, (GLenum))                                                                        \
  X(void, Finish, (void))                                                                              \
  X(void, Flush, (void))                                                                               \
  X(GLuint, CreateShader, (GLenum))                                                                    \
  X(void, ShaderSource, (GLuint, GLsizei, const GLchar* const*, const GLint*))                         \
  X(void, CompileShader, (GLuint))                                                                     \
  X(void, GetShaderiv, (GLuint, GLenum, GLint*))                                                       \
  X(void, DeleteShader, (GLuint))                                                                      \
  X(GLuint, CreateProgram, (void))                                                                     \
  X(void, AttachShader, (GLuint, GLuint))                                                              \
  X(void, LinkProgram, (GLuint))                                                                       \
  X(void, GetProgramiv, (GLuint, GLenum, GLint*))                                                      \
  X(void, UseProgram, (GLuint))                                                                        \
  X(void, DeleteProgram, (GLuint))                                                                     \
  X(GLint, GetUniformLocation, (GLuint, const GLchar*))                                                \
  X(void, Uniform1i, (GLint, GLint))

// The framebuffer entry points: core in OpenGL 3, else the "EXT" extensions.
#define LLF_GL_FRAMEBUFFER_FUNCTIONS(X)                              \
  X(void, GenFramebuffers, (GLsizei, GLuint*))                       \
  X(void, DeleteFramebuffers, (GLsizei, const GLuint*))              \
  X(void, BindFramebuffer, (GLenum, GLuint))                         \
  X(GLenum, CheckFramebufferStatus, (GLenum))                        \
  X(void, FramebufferRenderbuffer, (GLenum, GLenum, GLenum, GLuint)) \
  X(void, GenRenderbuffers, (GLsizei, GLuint*))                      \
  X(void, DeleteRenderbuffers, (GLsizei, const GLuint*))             \
  X(void, BindRenderbuffer, (GLenum, GLuint))                        \
  X(void, RenderbufferStorage, (GLenum, GLenum, GLsizei, GLsizei))   \
  X(void, BlitFramebuffer, (GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield, GLenum))

// Holds one pointer per listed entry, named as in the list (Viewport, not glViewport), so callers
// write calls such as _gl.Viewport(x, y, w, h). The base entries are declared first and the
// framebuffer ones after them. A default-constructed GlFunctions has every pointer null. Calling a
// member through a null pointer is undefined behaviour, so the struct may only be used once Load
// has returned true.
struct GlFunctions {
// Turns one (result, name, params) triple into a pointer member that uses the calling convention
// the GL headers define as APIENTRY. Example: X(void, Viewport, (GLint, GLint, GLsizei, GLsizei))
// becomes void (APIENTRY* Viewport)(GLint, GLint, GLsizei, GLsizei) = nullptr. The parameter list
// carries its own parentheses, so it pastes straight after the declarator. The default member
// initialiser is what leaves an unloaded pointer null.
#define LLF_GL_MEMBER(result, name, params) result(APIENTRY* name) params = nullptr;
  // Both lists expand with the same member macro, so adding an entry point takes one line in a
  // list. The helper macro is undefined right after, so its name does not leak into files that
  // include this header.
  LLF_GL_FUNCTIONS(LLF_GL_MEMBER)
  LLF_GL_FRAMEBUFFER_FUNCTIONS(LLF_GL_MEMBER)
#undef LLF_GL_MEMBER

  // Finds every entry point in the loaded library; false when one is
  // missing or the driver offers no framebuffer objects with blits. A
  // context must be current.
  bool Load();
};

}  // namespace LLF
