/*
 * Wraps one view in an MDI window deleted once closed; closing first asks the keeper's PeutFermer
 * and only then calls Oublie before the window closes.
 */
#include "veldraMDIChild.h"

#include <QCloseEvent>

#include "vue/veldraWindowView.h"

veldraMDIChild::veldraMDIChild(GardienEnfants& g, QWidget* vue) : gestionnaire(g)
{
    setWidget(vue);
    setAttribute(Qt::WA_DeleteOnClose);
}

veldraWindowView* veldraMDIChild::Vue() const { return qobject_cast<veldraWindowView*>(widget()); }

void veldraMDIChild::closeEvent(QCloseEvent* e)
{
    if (!gestionnaire.PeutFermer(this)) {
        e->ignore();
        return;
    }
    gestionnaire.Oublie(this);
    QMdiSubWindow::closeEvent(e);
}
