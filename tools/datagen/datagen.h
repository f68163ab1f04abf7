// The data generator's parts: each writes its files below the output directory (data/).
#pragma once

#include <string>

namespace datagen {

// The twelve piece models and their material textures.
bool writeModels(const std::string& dataDir);
// Skybox faces of the four worlds.
bool writeWorlds(const std::string& dataDir);
// Smoke sprites of the living room and the board's per-square overlay.
bool writeTextures(const std::string& dataDir);
// The menu font image, rendered from the given TrueType file.
bool writeFont(const std::string& dataDir, const std::string& fontFile);
// The background music track.
bool writeAudio(const std::string& dataDir);

// Creates a directory and its parents; true if it exists afterwards.
bool makeDirs(const std::string& path);

}  // namespace datagen
