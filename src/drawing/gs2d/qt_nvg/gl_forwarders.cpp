// Each OpenGL call goes to the function table of the context that is being drawn on.

#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include "gl_forward.h"
#include "qvx/gs/vg/nanovg_renderer.h"

namespace qvx::gs::vg {
namespace {

// Borrowed: nothing here deletes the table, so it must outlive every call made while it is set. It
// starts null, which selects the current context's table.
QOpenGLFunctions* gl_functions = nullptr;

// Chooses the table anew for each forwarded call, so a change made by set_gl_functions shows in
// the very next call. The forwarders use the reference for one call and do not keep it.
QOpenGLFunctions& functions() {
    if (gl_functions != nullptr) {
        // A set table wins even when another context is current. It supplies only the entry
        // points: the commands still act on the context that is current on the calling thread.
        return *gl_functions;
    }
    // The current context is a per-thread notion, and currentContext() is null when there is none,
    // so this path needs a context made current on the calling thread first.
    return *QOpenGLContext::currentContext()->functions();
}

}  // namespace

// The previous pointer is not handed back, so a nested stretch of work that sets null on leaving
// also ends the setting of the outer one.
void set_gl_functions(QOpenGLFunctions* functions) {
    // Inside this body the parameter hides the function functions(), so the name on the right is
    // the pointer passed in.
    gl_functions = functions;
}

namespace gl {

// Here and below, functions() is found in the enclosing namespace, and the member call through it
// reaches Qt's function. Without that qualifier the name would find the forwarder itself and
// recurse.
void glActiveTexture(GLenum texture) {
    functions().glActiveTexture(texture);
}

void glAttachShader(GLuint program, GLuint shader) {
    functions().glAttachShader(program, shader);
}

void glBindAttribLocation(GLuint program, GLuint index, const GLchar* name) {
    functions().glBindAttribLocation(program, index, name);
}

void glBindBuffer(GLenum target, GLuint buffer) {
    functions().glBindBuffer(target, buffer);
}

void glBindTexture(GLenum target, GLuint texture) {
    functions().glBindTexture(target, texture);
}

void glBlendFuncSeparate(GLenum src_rgb, GLenum dst_rgb, GLenum src_alpha, GLenum dst_alpha) {
    functions().glBlendFuncSeparate(src_rgb, dst_rgb, src_alpha, dst_alpha);
}

void glBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) {
    functions().glBufferData(target, size, data, usage);
}

// The colour and stencil write masks apply to a clear too, so bits masked off by glColorMask or
// glStencilMask keep their old values.
void glClear(GLbitfield mask) {
    functions().glClear(mask);
}

void glClearColor(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) {
    functions().glClearColor(red, green, blue, alpha);
}

void glColorMask(GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha) {
    functions().glColorMask(red, green, blue, alpha);
}

void glCompileShader(GLuint shader) {
    functions().glCompileShader(shader);
}

GLuint glCreateProgram() {
    return functions().glCreateProgram();
}

GLuint glCreateShader(GLenum type) {
    return functions().glCreateShader(type);
}

void glCullFace(GLenum mode) {
    functions().glCullFace(mode);
}

void glDeleteBuffers(GLsizei n, const GLuint* buffers) {
    functions().glDeleteBuffers(n, buffers);
}

void glDeleteProgram(GLuint program) {
    functions().glDeleteProgram(program);
}

// A shader still attached to a program is only marked for deletion, and goes once it is no longer
// attached.
void glDeleteShader(GLuint shader) {
    functions().glDeleteShader(shader);
}

void glDeleteTextures(GLsizei n, const GLuint* textures) {
    functions().glDeleteTextures(n, textures);
}

void glDisable(GLenum cap) {
    functions().glDisable(cap);
}

void glDisableVertexAttribArray(GLuint index) {
    functions().glDisableVertexAttribArray(index);
}

void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    functions().glDrawArrays(mode, first, count);
}

void glEnable(GLenum cap) {
    functions().glEnable(cap);
}

void glEnableVertexAttribArray(GLuint index) {
    functions().glEnableVertexAttribArray(index);
}

void glFinish() {
    functions().glFinish();
}

void glFrontFace(GLenum mode) {
    functions().glFrontFace(mode);
}

void glGenBuffers(GLsizei n, GLuint* buffers) {
    functions().glGenBuffers(n, buffers);
}

void glGenTextures(GLsizei n, GLuint* textures) {
    functions().glGenTextures(n, textures);
}

void glGenerateMipmap(GLenum target) {
    functions().glGenerateMipmap(target);
}

// Reading an error also resets it, so an extra call made for debugging takes the error away from
// the code that would check it next.
GLenum glGetError() {
    return functions().glGetError();
}

void glGetProgramInfoLog(GLuint program, GLsizei buffer_size, GLsizei* length, GLchar* info_log) {
    functions().glGetProgramInfoLog(program, buffer_size, length, info_log);
}

void glGetProgramiv(GLuint program, GLenum name, GLint* params) {
    functions().glGetProgramiv(program, name, params);
}

void glGetShaderInfoLog(GLuint shader, GLsizei buffer_size, GLsizei* length, GLchar* info_log) {
    functions().glGetShaderInfoLog(shader, buffer_size, length, info_log);
}

void glGetShaderiv(GLuint shader, GLenum name, GLint* params) {
    functions().glGetShaderiv(shader, name, params);
}

GLint glGetUniformLocation(GLuint program, const GLchar* name) {
    return functions().glGetUniformLocation(program, name);
}

void glLinkProgram(GLuint program) {
    functions().glLinkProgram(program);
}

// The unpack alignment set here decides how later texture uploads step through rows: at an
// alignment of 4, a row of 5 one-byte pixels takes 8 bytes.
void glPixelStorei(GLenum name, GLint param) {
    functions().glPixelStorei(name, param);
}

// With a null length each string must end in a null character; the source is copied, so the
// strings may be freed after the call.
void glShaderSource(GLuint shader, GLsizei count, const GLchar** string, const GLint* length) {
    functions().glShaderSource(shader, count, string, length);
}

void glStencilFunc(GLenum func, GLint ref, GLuint mask) {
    functions().glStencilFunc(func, ref, mask);
}

void glStencilMask(GLuint mask) {
    functions().glStencilMask(mask);
}

void glStencilOp(GLenum fail, GLenum zfail, GLenum zpass) {
    functions().glStencilOp(fail, zfail, zpass);
}

void glStencilOpSeparate(GLenum face, GLenum sfail, GLenum dpfail, GLenum dppass) {
    functions().glStencilOpSeparate(face, sfail, dpfail, dppass);
}

void glTexImage2D(GLenum target, GLint level, GLint internal_format, GLsizei width, GLsizei height, GLint border,
                  GLenum format, GLenum type, const void* pixels) {
    functions().glTexImage2D(target, level, internal_format, width, height, border, format, type, pixels);
}

void glTexParameteri(GLenum target, GLenum name, GLint param) {
    functions().glTexParameteri(target, name, param);
}

// Replaces part of a level whose storage an earlier glTexImage2D has defined; the offset plus the
// size must stay within that level.
void glTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width, GLsizei height,
                     GLenum format, GLenum type, const void* pixels) {
    functions().glTexSubImage2D(target, level, xoffset, yoffset, width, height, format, type, pixels);
}

void glUniform1i(GLint location, GLint v0) {
    functions().glUniform1i(location, v0);
}

void glUniform2fv(GLint location, GLsizei count, const GLfloat* value) {
    functions().glUniform2fv(location, count, value);
}

void glUniform4fv(GLint location, GLsizei count, const GLfloat* value) {
    functions().glUniform4fv(location, count, value);
}

void glUseProgram(GLuint program) {
    functions().glUseProgram(program);
}

// Records the buffer bound to GL_ARRAY_BUFFER at this moment, so the buffer must be bound before
// this call, and binding another one later does not redirect the attribute.
void glVertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                           const void* pointer) {
    functions().glVertexAttribPointer(index, size, type, normalized, stride, pointer);
}

void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    functions().glViewport(x, y, width, height);
}

}  // namespace gl
}  // namespace qvx::gs::vg
