#pragma once

#include <QTreeWidget>
#include <functional>

#include "seqrun_export.h"

namespace moteur {
class Moteur;
struct Evolution;
} // namespace moteur

// The log of a run: one line per evolution with its time, the transitions
// fired together, the steps activated and deactivated (by their chart
// numbers) and whether the situation reached is stable. The oldest lines go
// once the log is long, so that a long run keeps a light window.
class SEQRUN_EXPORT JournalEvolutions : public QTreeWidget {
    Q_OBJECT
public:
    static constexpr int LIGNES_MAX = 2000;
    using NomTransition = std::function<QString(std::uint32_t)>;

    explicit JournalEvolutions(QWidget* parent = nullptr);

    void SetNomTransition(NomTransition f) { nomTransition = std::move(f); }
    // Takes the evolution down; it shows at the next Publie, so that a long
    // search for stability costs no widget work per firing.
    void Ajoute(const moteur::Evolution& ev, const moteur::Moteur& m);
    // Shows the evolutions taken down since the last call (the most recent
    // LIGNES_MAX of them, with a line saying how many were left out).
    void Publie();
    // Empties the log, shown and pending.
    void Efface();
    // A line that is not an evolution (a reset, a replay, an error).
    void Note(std::int64_t temps, const QString& texte);
    // The lines as text, one per line, columns separated by " | ".
    QStringList Lignes() const;

private:
    void Limite();
    NomTransition nomTransition;
    struct Ligne {
        QStringList textes;
        bool stable;
    };
    std::vector<Ligne> enAttente;
    std::size_t omises = 0;
};
