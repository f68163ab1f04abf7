// Model file loader: reads a piece model (text meshes and materials), computes smooth
// normals and compiles it into one GL display list, cached by file name.
#pragma once

#include <GL/gl.h>
#include <cstdio>

typedef float vec3_t[3];
typedef float vec2_t[2];
typedef unsigned int ind3_t[3];

struct mlkMesh_t {
    unsigned int NumVertices;
    vec3_t* Vertices;
    vec3_t* VertexNormals;
    vec2_t* UV;
    unsigned int NumIndices;
    ind3_t* Indices;
    vec3_t* FaceNormals;
    unsigned int MaterialIndex;
};

struct mlkMat_t {
    vec3_t Diffuse;
    vec3_t Emission;
    char TextureMap[32];
    unsigned int TextureId[1];
};

struct mlkObject_t {
    unsigned int NumMeshes;
    unsigned int NumMaterials;
    mlkMesh_t* Mesh;
    mlkMat_t* Material;
};

// What the list of a model in one material sets before its triangles, and a list of the
// triangles alone: pieces that share the material can then be drawn with it set once.
struct mlkPlain_t {
    GLuint geometry;  // 0 where the model's meshes use more than one material
    GLuint texture;
    vec3_t diffuse, emission;
};

struct mlkC {
    char* file_name;
    GLuint list;
    vec3_t lowest, highest;  // the box around every vertex of the model, in its own units
    mlkPlain_t plain;
};

extern mlkC* mlkCache;
extern int loadedMlks;

void mlkLoad(unsigned int& list, char* file_name);
// The box around a loaded model's vertices, for the display list mlkLoad gave it; false for
// a list it did not make.
bool mlkListBounds(GLuint list, vec3_t lowest, vec3_t highest);
void mlkFreeObject(mlkObject_t* object);
// The material and the list of the triangles alone of the display list mlkLoad gave a model;
// false for a list it did not make and for a model of several materials.
bool mlkListPlain(GLuint list, mlkPlain_t* plain);
// Sets what the list of a model in one material sets before its triangles; mlkEndPlain
// leaves the state as the list leaves it. Between the two, the geometry lists of any models
// in that material draw them as their own lists would.
void mlkBeginPlain(const mlkPlain_t& plain);
void mlkEndPlain();

// Steps of a load. The readers return false on a malformed file; mlkParseError() then
// tells the line and what is wrong.
bool mlkReadMesh(FILE* file, mlkObject_t* p, int current_mesh);
bool mlkGetVertsAndUV(FILE* file, mlkObject_t* p, int current_mesh);
bool mlkEatNormals(FILE* file);
bool mlkGetIndices(FILE* file, mlkObject_t* p, int current_mesh);
bool mlkReadMaterial(char* path, FILE* file, mlkObject_t* p, int current_material);
bool mlkScanTextureName(char* path, char* line, char* target);
void mlkGenerateFacetNormals(mlkObject_t* object, int current_mesh);
void mlkGenerateVertexNormals(mlkObject_t* object, int current_mesh);
void Normalize(float* n);
void CrossProd(float* u, float* v, float* n);

// Parses a whole model file from an open stream into *object (zeroed first), with texture
// paths prefixed by `path`, without touching GL. Returns true on success; on failure the
// object is freed and mlkParseError() describes the fault as "line N: reason".
bool mlkParse(FILE* file, char* path, mlkObject_t* object);
const char* mlkParseError();
