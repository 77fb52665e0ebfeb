#pragma once
#include "vue/veldraWindowView.h"
