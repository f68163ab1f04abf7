// Model file loader: parses a piece model (mlkParse.cpp), loads its textures and compiles
// it into one GL display list, cached by file name.
#include "mlkLoad.h"

#include "dataFile.h"
#include "fatal.h"
#include "tgaload.h"

#include <cstdlib>
#include <cstring>
#include <string>

mlkC* mlkCache = nullptr;
int loadedMlks = 0;

namespace {

void setMaterial(GLuint texture, const vec3_t diffuse, const vec3_t emission) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glColor3fv(diffuse);
    const GLfloat rgba[4] = {emission[0], emission[1], emission[2], 1.0f};
    glMaterialfv(GL_FRONT, GL_EMISSION, rgba);
}

void compileTriangles(const mlkMesh_t& mesh) {
    glBegin(GL_TRIANGLES);
    for (unsigned int t = 0; t < mesh.NumIndices; ++t) {
        for (int k = 0; k < 3; ++k) {
            const unsigned int i = mesh.Indices[t][k];
            glTexCoord2d(mesh.UV[i][0], mesh.UV[i][1]);
            glNormal3fv(mesh.VertexNormals[i]);
            glVertex3fv(mesh.Vertices[i]);
        }
    }
    glEnd();
}

void compileList(mlkObject_t* object) {
    glPushAttrib(GL_CURRENT_BIT);
    glEnable(GL_TEXTURE_2D);
    for (unsigned int m = 0; m < object->NumMeshes; ++m) {
        const mlkMesh_t& mesh = object->Mesh[m];
        const mlkMat_t& mat = object->Material[mesh.MaterialIndex];
        setMaterial(mat.TextureId[0], mat.Diffuse, mat.Emission);
        compileTriangles(mesh);
    }
    glDisable(GL_TEXTURE_2D);
    glPopAttrib();
}

// A list of the triangles alone, for a model whose meshes all use one material. Under a
// software renderer, turning texturing on and off again for every piece costs as much as
// drawing some fifty of its triangles.
mlkPlain_t compilePlain(mlkObject_t* object) {
    mlkPlain_t plain = {};
    if (object->NumMeshes == 0) return plain;
    const unsigned int first = object->Mesh[0].MaterialIndex;
    for (unsigned int m = 1; m < object->NumMeshes; ++m)
        if (object->Mesh[m].MaterialIndex != first) return plain;
    const mlkMat_t& mat = object->Material[first];
    plain.texture = mat.TextureId[0];
    std::memcpy(plain.diffuse, mat.Diffuse, sizeof plain.diffuse);
    std::memcpy(plain.emission, mat.Emission, sizeof plain.emission);
    plain.geometry = glGenLists(1);
    glNewList(plain.geometry, GL_COMPILE);
    for (unsigned int m = 0; m < object->NumMeshes; ++m) compileTriangles(object->Mesh[m]);
    glEndList();
    return plain;
}

}  // namespace

void mlkLoad(unsigned int& list, char* file_name) {
    for (int i = 0; i < loadedMlks; ++i) {
        if (std::strcmp(mlkCache[i].file_name, file_name) == 0) {
            list = mlkCache[i].list;
            return;
        }
    }

    DataFileStatus opened;
    FILE* file = dataFileOpen(file_name, "r", &opened);
    if (file == nullptr) {
        if (opened.problem == DATA_FILE_MISSING) fatalExit("File Not Found : %s\n", file_name);
        fatalExit("%s : %s\n", dataFileReason(opened), file_name);
    }

    // Texture paths are relative to the model's own directory. The directory may be of any
    // length; only a texture path built from it must fit its 31 characters.
    const char* slash = nullptr;
    for (const char* c = file_name; *c; ++c)
        if (*c == '/' || *c == '\\') slash = c;
    std::string path(file_name, slash != nullptr ? size_t(slash - file_name) + 1 : 0);

    mlkObject_t object;
    const bool ok = mlkParse(file, path.data(), &object);
    std::fclose(file);
    if (!ok) {
        // The board cannot be set up without its pieces: refuse as for a missing file.
        fatalExit("Malformed model file : %s : %s\n", file_name, mlkParseError());
    }

    for (unsigned int m = 0; m < object.NumMaterials; ++m) {
        mlkMat_t& mat = object.Material[m];
        mat.TextureId[0] = tgaLoadAndBind(mat.TextureMap, tgaFREE_DATA);
        tgaSetTexParams(GL_LINEAR, GL_LINEAR, GL_MODULATE);
    }

    list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    compileList(&object);
    glEndList();
    const mlkPlain_t plain = compilePlain(&object);
    vec3_t lowest = {0, 0, 0}, highest = {0, 0, 0};
    bool first = true;
    for (unsigned int m = 0; m < object.NumMeshes; ++m) {
        const mlkMesh_t& mesh = object.Mesh[m];
        for (unsigned int v = 0; v < mesh.NumVertices; ++v, first = false) {
            for (int c = 0; c < 3; ++c) {
                const float x = mesh.Vertices[v][c];
                if (first || x < lowest[c]) lowest[c] = x;
                if (first || x > highest[c]) highest[c] = x;
            }
        }
    }
    mlkFreeObject(&object);

    mlkC* grown = static_cast<mlkC*>(std::realloc(mlkCache, sizeof(mlkC) * (loadedMlks + 1)));
    char* name = strdup(file_name);
    if (grown == nullptr || name == nullptr) {
        // Without a record the model would simply be read again next time.
        std::free(name);
        if (grown != nullptr) mlkCache = grown;
        return;
    }
    mlkCache = grown;
    mlkCache[loadedMlks].file_name = name;
    mlkCache[loadedMlks].list = list;
    std::memcpy(mlkCache[loadedMlks].lowest, lowest, sizeof lowest);
    std::memcpy(mlkCache[loadedMlks].highest, highest, sizeof highest);
    mlkCache[loadedMlks].plain = plain;
    ++loadedMlks;
}

bool mlkListPlain(GLuint list, mlkPlain_t* plain) {
    for (int i = 0; i < loadedMlks; ++i) {
        if (mlkCache[i].list != list) continue;
        *plain = mlkCache[i].plain;
        return plain->geometry != 0;
    }
    return false;
}

void mlkBeginPlain(const mlkPlain_t& plain) {
    glPushAttrib(GL_CURRENT_BIT);
    glEnable(GL_TEXTURE_2D);
    setMaterial(plain.texture, plain.diffuse, plain.emission);
}

void mlkEndPlain() {
    glDisable(GL_TEXTURE_2D);
    glPopAttrib();
}

bool mlkListBounds(GLuint list, vec3_t lowest, vec3_t highest) {
    for (int i = 0; i < loadedMlks; ++i) {
        if (mlkCache[i].list != list) continue;
        std::memcpy(lowest, mlkCache[i].lowest, sizeof(vec3_t));
        std::memcpy(highest, mlkCache[i].highest, sizeof(vec3_t));
        return true;
    }
    return false;
}
