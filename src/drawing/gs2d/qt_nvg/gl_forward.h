/*
 * Declares an OpenGL interface of free functions that take no context: the table is looked up
 * again on each call, so the same drawing code serves whichever context is in use. The type names
 * are aliases of fundamental types, which keeps the header clear of Qt and of the system's OpenGL
 * headers. Arguments and results pass through unchanged. Object names, such as those from
 * glGenTextures or glCreateProgram, belong to the context that made them or to its share group, so
 * the table and the current context must correspond from creation through use to deletion.
 */
#pragma once
// The OpenGL ES 2.0 calls that the NanoVG back end and the frame set-up make, under their OpenGL names but
// in a namespace of their own and hidden in this library: they never shadow the system's OpenGL library.
// Each forwards to the process-wide function table (set_gl_functions), or to the current context's table
// while none is set.

#include <cstddef>

namespace qvx::gs::vg {
namespace gl __attribute__((visibility("hidden"))) {

    using GLenum = unsigned int;
    using GLuint = unsigned int;
    using GLint = int;
    using GLsizei = int;
    using GLfloat = float;
    using GLboolean = unsigned char;
    using GLchar = char;
    using GLbitfield = unsigned int;
    using GLsizeiptr = long;
    using GLvoid = void;

    void glActiveTexture(GLenum texture);
    void glAttachShader(GLuint program, GLuint shader);
    // Takes effect at the next glLinkProgram of the program; after linking, it changes nothing
    // until the program is linked again.
    void glBindAttribLocation(GLuint program, GLuint index, const GLchar* name);
    void glBindBuffer(GLenum target, GLuint buffer);
    void glBindTexture(GLenum target, GLuint texture);
    void glBlendFuncSeparate(GLenum src_rgb, GLenum dst_rgb, GLenum src_alpha, GLenum dst_alpha);
    // Null data reserves size bytes and leaves their contents undefined.
    void glBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage);
    void glClear(GLbitfield mask);
    void glClearColor(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha);
    void glColorMask(GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha);
    void glCompileShader(GLuint shader);
    GLuint glCreateProgram();
    GLuint glCreateShader(GLenum type);
    void glCullFace(GLenum mode);
    void glDeleteBuffers(GLsizei n, const GLuint* buffers);
    void glDeleteProgram(GLuint program);
    void glDeleteShader(GLuint shader);
    void glDeleteTextures(GLsizei n, const GLuint* textures);
    void glDisable(GLenum cap);
    void glDisableVertexAttribArray(GLuint index);
    void glDrawArrays(GLenum mode, GLint first, GLsizei count);
    void glEnable(GLenum cap);
    void glEnableVertexAttribArray(GLuint index);
    void glFinish();
    void glFrontFace(GLenum mode);
    void glGenBuffers(GLsizei n, GLuint * buffers);
    void glGenTextures(GLsizei n, GLuint * textures);
    void glGenerateMipmap(GLenum target);
    GLenum glGetError();
    void glGetProgramInfoLog(GLuint program, GLsizei buffer_size, GLsizei * length, GLchar * info_log);
    void glGetProgramiv(GLuint program, GLenum name, GLint * params);
    void glGetShaderInfoLog(GLuint shader, GLsizei buffer_size, GLsizei * length, GLchar * info_log);
    void glGetShaderiv(GLuint shader, GLenum name, GLint * params);
    // Gives -1 for a name that is not an active uniform; the glUniform calls silently ignore that
    // location.
    GLint glGetUniformLocation(GLuint program, const GLchar* name);
    void glLinkProgram(GLuint program);
    void glPixelStorei(GLenum name, GLint param);
    void glShaderSource(GLuint shader, GLsizei count, const GLchar** string, const GLint* length);
    void glStencilFunc(GLenum func, GLint ref, GLuint mask);
    void glStencilMask(GLuint mask);
    void glStencilOp(GLenum fail, GLenum zfail, GLenum zpass);
    void glStencilOpSeparate(GLenum face, GLenum sfail, GLenum dpfail, GLenum dppass);
    void glTexImage2D(GLenum target, GLint level, GLint internal_format, GLsizei width, GLsizei height, GLint border,
                      GLenum format, GLenum type, const void* pixels);
    void glTexParameteri(GLenum target, GLenum name, GLint param);
    void glTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width, GLsizei height,
                         GLenum format, GLenum type, const void* pixels);
    void glUniform1i(GLint location, GLint v0);
    // The count is in vectors, not floats: a count of 1 reads 2 floats here and 4 in glUniform4fv.
    void glUniform2fv(GLint location, GLsizei count, const GLfloat* value);
    void glUniform4fv(GLint location, GLsizei count, const GLfloat* value);
    void glUseProgram(GLuint program);
    // While a buffer is bound to GL_ARRAY_BUFFER, pointer is a byte offset into that buffer rather
    // than an address.
    void glVertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                               const void* pointer);
    void glViewport(GLint x, GLint y, GLsizei width, GLsizei height);

}  // namespace )
}  // namespace qvx::gs::vg
