// The model file parser: reads a piece model (text meshes and materials) into plain
// structures and computes its smooth normals, without GL; mlkLoad.cpp makes the display
// list of it.
#include "mlkLoad.h"

#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Every line of a model file, newline included, fits in 79 characters.
const int LINE_CHARS = 79;
const size_t MAX_NAME = 31;
// The word before the mesh count is held to 14 characters; the one before the material
// count only to what its line can carry.
const size_t MESH_COUNT_WORD = 14;
const size_t ANY_WORD = LINE_CHARS;

// State of the file being parsed: where we are and what went wrong. The readers keep the
// signatures of the loader's steps, so the position lives here rather than in arguments.
struct ParseState {
    int line = 0;
    long fileSize = 0;
    char error[160] = "";
    std::vector<int> meshLines;  // line of each mesh header, for material index errors
};
ParseState parse;

bool fail(const char* format, ...) {
    char reason[120];
    va_list args;
    va_start(args, format);
    std::vsnprintf(reason, sizeof reason, format, args);
    va_end(args);
    std::snprintf(parse.error, sizeof parse.error, "line %d: %s", parse.line, reason);
    return false;
}

// Reads the next line into buf (LINE_CHARS + 1 bytes). A line without its newline is
// accepted only at the very end of the file.
bool readLine(FILE* file, char* buf) {
    ++parse.line;
    if (std::fgets(buf, LINE_CHARS + 1, file) == nullptr) return fail("unexpected end of file");
    const size_t len = std::strlen(buf);
    if (len == size_t(LINE_CHARS) && buf[len - 1] != '\n') {
        const int next = std::getc(file);
        if (next != EOF) return fail("line longer than %d characters", LINE_CHARS);
    }
    return true;
}

// A count read from the file. A count that sizes an allocation is bounded by the file:
// each counted item takes at least one line of two bytes, so a count beyond half the file
// size cannot be honest and is refused before it turns into an allocation. The normals
// block is skipped unread, so its count needs no such bound: its lines are read one by
// one and the end of the file stops them.
bool checkCount(int value, bool allocates, unsigned int* out, const char* what) {
    if (value < 0 || (allocates && long(value) > parse.fileSize / 2))
        return fail("bad %s %d", what, value);
    *out = unsigned(value);
    return true;
}

bool readCount(const char* line, bool allocates, unsigned int* out, const char* what) {
    int value = 0;
    if (std::sscanf(line, "%i", &value) != 1) return fail("expected the %s", what);
    return checkCount(value, allocates, out, what);
}

// A count after one ignored word, which may be held to maxWord characters.
bool readWordAndCount(const char* line, size_t maxWord, unsigned int* out, const char* what) {
    char word[LINE_CHARS + 1];
    int value = 0;
    if (std::sscanf(line, "%79s %i", word, &value) != 2) return fail("expected the %s", what);
    if (std::strlen(word) > maxWord) return fail("word longer than %zu characters", maxWord);
    return checkCount(value, true, out, what);
}

// Read a field as sscanf's %i and %f do (leading blanks skipped; %i in decimal, 0x-hex or
// 0-octal), but without the format interpreter: the vertex and triangle lines are most of a
// model file and their scanning most of the start-up time.
bool scanInt(const char*& p, int& out) {
    char* end = nullptr;
    const long v = std::strtol(p, &end, 0);
    if (end == p) return false;
    out = int(v);
    p = end;
    return true;
}

bool scanFloat(const char*& p, float& out) {
    char* end = nullptr;
    out = std::strtof(p, &end);
    if (end == p) return false;
    p = end;
    return true;
}

template <typename T>
T* allocArray(unsigned int count) {
    return static_cast<T*>(std::calloc(count == 0 ? 1 : count, sizeof(T)));
}

}  // namespace

void Normalize(float* n) {
    const float l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (l != 0.0f) {
        n[0] /= l;
        n[1] /= l;
        n[2] /= l;
    }
}

void CrossProd(float* u, float* v, float* n) {
    n[0] = u[1] * v[2] - u[2] * v[1];
    n[1] = u[2] * v[0] - u[0] * v[2];
    n[2] = u[0] * v[1] - u[1] * v[0];
}

bool mlkGetVertsAndUV(FILE* file, mlkObject_t* p, int current_mesh) {
    mlkMesh_t& mesh = p->Mesh[current_mesh];
    char line[LINE_CHARS + 1];
    for (unsigned int i = 0; i < mesh.NumVertices; ++i) {
        if (!readLine(file, line)) return false;
        int flags = 0, trailing = 0;
        float* v = mesh.Vertices[i];
        float* uv = mesh.UV[i];
        const char* at = line;
        if (!scanInt(at, flags) || !scanFloat(at, v[0]) || !scanFloat(at, v[1]) ||
            !scanFloat(at, v[2]) || !scanFloat(at, uv[0]) || !scanFloat(at, uv[1]) ||
            !scanInt(at, trailing))
            return fail("expected a vertex");
    }
    return true;
}

bool mlkEatNormals(FILE* file) {
    char line[LINE_CHARS + 1];
    unsigned int count = 0;
    if (!readLine(file, line) || !readCount(line, false, &count, "normal count")) return false;
    for (unsigned int i = 0; i < count; ++i)
        if (!readLine(file, line)) return false;
    return true;
}

bool mlkGetIndices(FILE* file, mlkObject_t* p, int current_mesh) {
    mlkMesh_t& mesh = p->Mesh[current_mesh];
    char line[LINE_CHARS + 1];
    if (!readLine(file, line) || !readCount(line, true, &mesh.NumIndices, "triangle count"))
        return false;
    mesh.Indices = allocArray<ind3_t>(mesh.NumIndices);
    if (mesh.Indices == nullptr) return fail("out of memory");
    for (unsigned int i = 0; i < mesh.NumIndices; ++i) {
        if (!readLine(file, line)) return false;
        // flags, three corners, four ignored numbers
        int fields[8];
        const char* at = line;
        for (int& field : fields)
            if (!scanInt(at, field)) return fail("expected a triangle");
        const int corners[3] = {fields[1], fields[2], fields[3]};
        for (int k = 0; k < 3; ++k) {
            if (corners[k] < 0 || unsigned(corners[k]) >= mesh.NumVertices)
                return fail("vertex index %d out of range", corners[k]);
            mesh.Indices[i][k] = unsigned(corners[k]);
        }
    }
    mesh.FaceNormals = allocArray<vec3_t>(mesh.NumIndices);
    mesh.VertexNormals = allocArray<vec3_t>(mesh.NumVertices);
    if (mesh.FaceNormals == nullptr || mesh.VertexNormals == nullptr) return fail("out of memory");
    return true;
}

void mlkGenerateFacetNormals(mlkObject_t* object, int current_mesh) {
    mlkMesh_t& mesh = object->Mesh[current_mesh];
    for (unsigned int t = 0; t < mesh.NumIndices; ++t) {
        float* v0 = mesh.Vertices[mesh.Indices[t][0]];
        float* v1 = mesh.Vertices[mesh.Indices[t][1]];
        float* v2 = mesh.Vertices[mesh.Indices[t][2]];
        float u[3] = {v0[0] - v1[0], v0[1] - v1[1], v0[2] - v1[2]};
        float w[3] = {v1[0] - v2[0], v1[1] - v2[1], v1[2] - v2[2]};
        CrossProd(u, w, mesh.FaceNormals[t]);
        Normalize(mesh.FaceNormals[t]);
    }
}

// The mean of the facet normals of every triangle of the mesh that uses the vertex, each
// triangle counted once however often it names the vertex. Accumulated per triangle, so
// the cost grows with the mesh rather than with vertices times triangles.
void mlkGenerateVertexNormals(mlkObject_t* object, int current_mesh) {
    mlkMesh_t& mesh = object->Mesh[current_mesh];
    std::vector<unsigned int> count(mesh.NumVertices, 0);
    for (unsigned int v = 0; v < mesh.NumVertices; ++v)
        mesh.VertexNormals[v][0] = mesh.VertexNormals[v][1] = mesh.VertexNormals[v][2] = 0.0f;
    for (unsigned int t = 0; t < mesh.NumIndices; ++t) {
        const unsigned int* idx = mesh.Indices[t];
        for (int k = 0; k < 3; ++k) {
            if ((k >= 1 && idx[k] == idx[0]) || (k == 2 && idx[2] == idx[1])) continue;
            float* n = mesh.VertexNormals[idx[k]];
            n[0] += mesh.FaceNormals[t][0];
            n[1] += mesh.FaceNormals[t][1];
            n[2] += mesh.FaceNormals[t][2];
            ++count[idx[k]];
        }
    }
    for (unsigned int v = 0; v < mesh.NumVertices; ++v) {
        // A vertex no triangle uses is never drawn; it keeps a zero normal.
        if (count[v] == 0) continue;
        float* n = mesh.VertexNormals[v];
        n[0] /= float(count[v]);
        n[1] /= float(count[v]);
        n[2] /= float(count[v]);
        Normalize(n);
    }
}

bool mlkReadMesh(FILE* file, mlkObject_t* p, int current_mesh) {
    mlkMesh_t& mesh = p->Mesh[current_mesh];
    char line[LINE_CHARS + 1];
    char name[LINE_CHARS + 1];
    int flags = 0, material = 0;
    if (!readLine(file, line)) return false;
    parse.meshLines.push_back(parse.line);
    if (std::sscanf(line, "%79s %i %i", name, &flags, &material) != 3)
        return fail("expected a mesh header");
    if (std::strlen(name) > MAX_NAME) return fail("mesh name longer than %zu characters", MAX_NAME);
    if (material < 0) return fail("bad material index %d", material);
    mesh.MaterialIndex = unsigned(material);

    if (!readLine(file, line) || !readCount(line, true, &mesh.NumVertices, "vertex count"))
        return false;
    mesh.Vertices = allocArray<vec3_t>(mesh.NumVertices);
    mesh.UV = allocArray<vec2_t>(mesh.NumVertices);
    if (mesh.Vertices == nullptr || mesh.UV == nullptr) return fail("out of memory");
    if (!mlkGetVertsAndUV(file, p, current_mesh) || !mlkEatNormals(file) ||
        !mlkGetIndices(file, p, current_mesh))
        return false;
    mlkGenerateFacetNormals(p, current_mesh);
    mlkGenerateVertexNormals(p, current_mesh);
    return true;
}

bool mlkScanTextureName(char* path, char* line, char* target) {
    char name[LINE_CHARS + 1];
    if (line[0] != '"') return fail("expected a quoted texture name");
    const char* end = std::strchr(line + 1, '"');
    if (end == nullptr) return fail("texture name not closed by a quote");
    const size_t len = size_t(end - (line + 1));
    if (len == 0) return fail("empty texture name");
    std::memcpy(name, line + 1, len);
    name[len] = '\0';
    if (std::strlen(path) + len > MAX_NAME)
        return fail("texture path longer than %zu characters", MAX_NAME);
    const size_t prefix = std::strlen(path);
    std::memcpy(target, path, prefix);
    std::memcpy(target + prefix, name, len + 1);
    return true;
}

bool mlkReadMaterial(char* path, FILE* file, mlkObject_t* p, int current_material) {
    mlkMat_t& mat = p->Material[current_material];
    char line[LINE_CHARS + 1];
    for (int i = 1; i <= 9; ++i) {
        if (!readLine(file, line)) {
            // The ninth line carries nothing; a file that ends right before it is complete.
            if (i == 9 && std::feof(file)) return true;
            return false;
        }
        if (i == 3 &&
            std::sscanf(line, "%f %f %f", &mat.Diffuse[0], &mat.Diffuse[1], &mat.Diffuse[2]) != 3)
            return fail("expected the diffuse colour");
        if (i == 5 && std::sscanf(line, "%f %f %f", &mat.Emission[0], &mat.Emission[1],
                                  &mat.Emission[2]) != 3)
            return fail("expected the emission colour");
        if (i == 8 && !mlkScanTextureName(path, line, mat.TextureMap)) return false;
    }
    return true;
}

void mlkFreeObject(mlkObject_t* object) {
    if (object->Mesh != nullptr) {
        for (unsigned int i = 0; i < object->NumMeshes; ++i) {
            mlkMesh_t& mesh = object->Mesh[i];
            std::free(mesh.Vertices);
            std::free(mesh.Indices);
            std::free(mesh.UV);
            std::free(mesh.FaceNormals);
            std::free(mesh.VertexNormals);
        }
    }
    std::free(object->Mesh);
    std::free(object->Material);
    std::memset(object, 0, sizeof *object);
}

const char* mlkParseError() {
    return parse.error;
}

bool mlkParse(FILE* file, char* path, mlkObject_t* object) {
    std::memset(object, 0, sizeof *object);
    parse = ParseState();
    const long start = std::ftell(file);
    if (start >= 0 && std::fseek(file, 0, SEEK_END) == 0) {
        parse.fileSize = std::ftell(file) - start;
        std::fseek(file, start, SEEK_SET);
    }

    char line[LINE_CHARS + 1];
    bool ok = true;
    for (int i = 0; i < 6 && ok; ++i) ok = readLine(file, line);
    unsigned int meshes = 0;
    ok = ok && readWordAndCount(line, MESH_COUNT_WORD, &meshes, "mesh count");
    if (ok) {
        object->Mesh = allocArray<mlkMesh_t>(meshes);
        ok = object->Mesh != nullptr || fail("out of memory");
    }
    if (ok) object->NumMeshes = meshes;
    for (unsigned int m = 0; ok && m < meshes; ++m) ok = mlkReadMesh(file, object, int(m));

    unsigned int materials = 0;
    ok = ok && readLine(file, line) && readLine(file, line) &&
         readWordAndCount(line, ANY_WORD, &materials, "material count");
    if (ok) {
        object->Material = allocArray<mlkMat_t>(materials);
        ok = object->Material != nullptr || fail("out of memory");
    }
    if (ok) object->NumMaterials = materials;
    for (unsigned int m = 0; ok && m < materials; ++m)
        ok = mlkReadMaterial(path, file, object, int(m));

    for (unsigned int m = 0; ok && m < object->NumMeshes; ++m) {
        if (object->Mesh[m].MaterialIndex >= object->NumMaterials) {
            parse.line = parse.meshLines[m];
            ok = fail("material index %u out of range", object->Mesh[m].MaterialIndex);
        }
    }
    if (!ok) mlkFreeObject(object);
    return ok;
}
