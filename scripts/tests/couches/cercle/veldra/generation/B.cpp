#include "generation/B.h"
#include "A.h"
