#pragma once

#include <QMdiSubWindow>

class veldraWindowView;
class veldraMDIChild;

// What a child asks before it closes and tells once it is closing: the
// document manager answers, asking whether a changed diagram should be
// saved, and drops the document with its last view.
class GardienEnfants {
public:
    virtual ~GardienEnfants() = default;
    virtual bool PeutFermer(veldraMDIChild* enfant) = 0;
    virtual void Oublie(veldraMDIChild* enfant) = 0;
};

// The MDI child that holds one view. Closing it goes through its keeper.
class veldraMDIChild : public QMdiSubWindow {
    Q_OBJECT
public:
    veldraMDIChild(GardienEnfants& gardien, QWidget* vue);

    // The diagram view it holds, null for any other window.
    veldraWindowView* Vue() const;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    GardienEnfants& gestionnaire;
};
