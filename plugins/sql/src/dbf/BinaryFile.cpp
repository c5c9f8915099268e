#include "BinaryFile.h"
