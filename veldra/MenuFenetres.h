#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QActionGroup;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

// The open windows at the end of the window menu, as desktop MDI editors
// list them: one item per child in the order they were opened ("&1
// complet.gra", "&2 Sans titre *"), the active one checked; choosing an
// item brings its window forward, restored if it was minimised. The list
// follows the children as they open, close, change title or become active.
class MenuFenetres : public QObject {
    Q_OBJECT
public:
    // Adds a separator and the items after what `menu` already holds.
    MenuFenetres(QMenu& menu, QMdiArea& client);

    // The items of the windows, in the menu's order.
    QList<QAction*> Articles() const;

    // Brings `fenetre` forward in its area: restored when minimised, then active.
    static void Avance(QMdiArea& client, QMdiSubWindow* fenetre);

protected:
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    // The items again, from the area's children.
    void Refait();
    // Refait once the current change is over (a child being added or
    // closed is not yet, or no longer, in the area's list).
    void RefaitBientot();

    QMenu& menu;
    QMdiArea& client;
    QAction* separateur;
    QActionGroup* groupe;
    bool prevu = false;
};
