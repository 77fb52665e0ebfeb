#include "edition/Edition.h"
// The tool reaches up into the view.
#include "vue/veldraWindowView.h"
