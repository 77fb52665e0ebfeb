#pragma once
#include "edition/Edition.h"
