#include "Interlocuteur.h"

#include <QDialog>

int InterlocuteurQt::Dialogue(QDialog& dialogue) { return dialogue.exec() == QDialog::Accepted ? 1 : 2; }
