#pragma once
#include "Commandes.h"
