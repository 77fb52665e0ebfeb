#pragma once

#include <QMdiArea>

#include "Commandes.h"

// The MDI client: the area of the frame that holds the children. It arranges
// them, closes them all, prints or previews the active one, and takes
// dropped files for the frame.
class veldraMDIClient : public QMdiArea, public CibleCommandes {
    Q_OBJECT
public:
    explicit veldraMDIClient(QWidget* parent = nullptr);

    bool Execute(int id) override;
    bool Etat(int id, EtatCommande& etat) override;

    // The printing services of the print commands (none: disabled).
    class ServicesImpression* impression = nullptr;

signals:
    void FichiersDeposes(const QStringList& chemins);

protected:
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;
};

// The local files of a drop, in order.
QStringList CheminsDeposes(const class QMimeData* donnees);
