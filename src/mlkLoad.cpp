// Model file loader (being written).
#include "mlkLoad.h"
void mlkLoad(unsigned int& list, char*) { list = 0; }
