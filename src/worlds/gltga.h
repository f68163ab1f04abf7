// glTga_t: a tga_t that also carries texture parameters and uploads itself into a given
// GL texture name.
#pragma once

#include <GL/gl.h>

#include "tga.h"

class glTga_t : public tga_t {
public:
    // Kept apart from the base's error field; only the base reports load failures.
    int lastError;
    int mipmap;
    GLint minFilter;
    GLint magFilter;
    GLint wrapS;
    GLint wrapT;
    GLint texEnv;
    GLint texid;
    GLenum format;
    GLint internal;

    glTga_t();
    glTga_t(char* name);
    glTga_t(char* name, int texId, unsigned int nf);

    int Load(char* name);
    int Load(char* name, int texId, GLenum nf);
    int Upload(int n);
    int CheckSize(int x);
    void Reset();
    int GenId();

    void Id(int id) { texid = id; }
    int Id() { return texid; }
    void MipMap(int m) { mipmap = m; }
    int MipMap() { return mipmap; }
    void MinFilter(int f) { minFilter = f; }
    int MinFilter() { return minFilter; }
    void MagFilter(int f) { magFilter = f; }
    int MagFilter() { return magFilter; }
    void WrapS(int w) { wrapS = w; }
    int WrapS() { return wrapS; }
    void WrapT(int w) { wrapT = w; }
    int WrapT() { return wrapT; }
    void TexEnv(int e) { texEnv = e; }
    int TexEnv() { return texEnv; }
    void Internal(unsigned int i) { internal = GLint(i); }
    int Internal() { return internal; }

private:
    void setDefaults();
};
