// Placeholder until this part of the generator is written.
#include "datagen.h"

namespace datagen {

bool writeModels(const std::string& dataDir) { return makeDirs(dataDir); }

}  // namespace datagen
