// The GL side of the loader: uploading decoded pixels, and cargarTGA, which decodes then uploads.
#include "tga.h"

#include <GL/gl.h>

void uploadTexture(Textura* tex) {
    glGenTextures(1, &tex->id);
    glBindTexture(GL_TEXTURE_2D, tex->id);
    const GLenum format = tex->bits == 24 ? GL_RGB : GL_RGBA;
    // The rows are packed back to back; at the default alignment of 4 a 24-bit row whose width is
    // not a multiple of 4 would be read with padding the buffer does not have.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), tex->ancho, tex->alto, 0, format,
                 GL_UNSIGNED_BYTE, tex->datos);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLfloat>(GL_NEAREST));
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLfloat>(GL_NEAREST));
}

int cargarTGA(const char* path, Textura* tex) {
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    const int result = decodeTGA(path, tex, largest);
    if (result == 1) uploadTexture(tex);
    return result;
}
