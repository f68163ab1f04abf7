// Fuzzes the model file parser (counts, indices, lines, texture names).
#include <cstdint>
#include <cstdio>

#include "mlkLoad.h"

// Volatile, so the compiler must keep the store and the reads that feed it.
static volatile float sink;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // Mode "r" never writes to the buffer, which is what makes casting away const acceptable.
    FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "r");
    if (f == nullptr) return 0;
    char path[] = "data/";
    mlkObject_t object;
    if (mlkParse(f, path, &object)) {
        // Walk what the display list compiler would read.
        float sum = 0;
        for (unsigned m = 0; m < object.NumMeshes; ++m) {
            const mlkMesh_t& mesh = object.Mesh[m];
            sum += object.Material[mesh.MaterialIndex].Diffuse[0];
            for (unsigned t = 0; t < mesh.NumIndices; ++t)
                for (int k = 0; k < 3; ++k) {
                    // One index serves all three arrays and is deliberately unchecked: an
                    // out-of-range one the parser let through becomes a bad read here.
                    const unsigned i = mesh.Indices[t][k];
                    sum += mesh.Vertices[i][0] + mesh.UV[i][1] + mesh.VertexNormals[i][2];
                }
        }
        sink = sum;
        mlkFreeObject(&object);
    }
    // Reached whether or not the parse succeeded, so no input leaks its stream.
    std::fclose(f);
    return 0;
}
