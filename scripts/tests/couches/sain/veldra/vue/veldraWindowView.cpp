#include "vue/veldraWindowView.h"
#include "Commandes.h"
#include <QWidget>
