// Placeholder until this part of the generator is written.
#include "datagen.h"

namespace datagen {

bool writeTextures(const std::string& dataDir) { return makeDirs(dataDir); }

}  // namespace datagen
