#include "generation/A.h"
#include "generation/B.h"
