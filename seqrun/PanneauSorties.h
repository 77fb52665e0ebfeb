#pragma once

#include <QWidget>
#include <vector>

#include "Memoires.h"
#include "seqrun_export.h"

class ControleurExecution;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

// A lamp: a coloured disc with the output's label, lit while the output is 1.
class SEQRUN_EXPORT Lampe : public QWidget {
    Q_OBJECT
public:
    Lampe(const QString& label, const QString& designation, QWidget* parent = nullptr);
    void Allume(bool allume);
    bool Allumee() const { return allumee; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QString label;
    bool allumee = false;
};

// The outputs of the operative part as lamps, the analog outputs as values,
// and the memory bytes, bits and words the program uses with their values,
// then the commands sent to the operative part.
class SEQRUN_EXPORT PanneauSorties : public QWidget {
    Q_OBJECT
public:
    explicit PanneauSorties(ControleurExecution& controleur, QWidget* parent = nullptr);

    void Reconstruit();
    void Actualise();

private:
    struct Sortie {
        int signal = -1;
        Lampe* lampe = nullptr;
        QLabel* valeur = nullptr;
    };
    struct Memoire {
        moteur::CaseMemoire memoire;
        QTreeWidgetItem* item;
    };

    ControleurExecution& controleur;
    QWidget* lampes = nullptr;
    QTreeWidget* memoires = nullptr;
    QTreeWidgetItem* commandes = nullptr;
    std::vector<Sortie> sorties;
    std::vector<Memoire> cases;
    std::size_t nbCommandes = 0;
};
