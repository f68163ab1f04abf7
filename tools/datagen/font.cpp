// Placeholder until this part of the generator is written.
#include "datagen.h"

namespace datagen {

bool writeFont(const std::string& dataDir, const std::string&) { return makeDirs(dataDir); }

}  // namespace datagen
