#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "seqrun_export.h"

class QComboBox;
class QListWidget;
class QPainter;

// The timing chart of a run: the signals the user ticks (steps, inputs,
// outputs) drawn against simulated time, the most recent seconds in view
// so that it scrolls as time goes, exportable as PNG, SVG and CSV.
//
// The data are the values at every sampling instant where one of them
// changed; several samples may share an instant (a transient evolution
// activates and leaves a step at the same time).
class SEQRUN_EXPORT Chronogramme : public QWidget {
    Q_OBJECT
public:
    struct Piste {
        QString nom;
        bool analogique = false;
        // (time in ms, value) at each change, the first at the start.
        std::vector<std::pair<std::int64_t, std::int32_t>> points;
    };

    explicit Chronogramme(QWidget* parent = nullptr);

    // New signals; `coches` says which are shown. Forgets every sample.
    void DefinitPistes(const QStringList& noms, const std::vector<bool>& analogiques,
                       const std::vector<bool>& coches);
    // Forgets the samples, keeps the signals and their ticks.
    void Vide();
    // The values of every signal at `temps`, in the order of DefinitPistes.
    void Echantillonne(std::int64_t temps, const std::vector<std::int32_t>& valeurs);
    // The current simulated time: the right end of the view.
    void SetMaintenant(std::int64_t temps);

    const std::vector<Piste>& Pistes() const { return pistes; }
    std::vector<int> Choisies() const;
    void Choisit(int piste, bool montre);
    // Seconds in view; 0 shows the whole run.
    void SetDuree(int secondes);

    // Exports of the ticked signals over the whole run. False, with the
    // French reason, when the file cannot be written.
    bool ExportePng(const QString& chemin, QString* erreur = nullptr) const;
    bool ExporteSvg(const QString& chemin, QString* erreur = nullptr) const;
    bool ExporteCsv(const QString& chemin, QString* erreur = nullptr) const;
    // "temps (s);X1;dcy;..." then a line per sampling instant.
    QString TexteCsv() const;

    // Draws the ticked signals from t0 to t1 (ms) in the rectangle.
    void Peins(QPainter& p, const QRect& zone, std::int64_t t0, std::int64_t t1) const;

private:
    void Exporte();
    void MetAJourHauteur();
    QSize TailleExport() const;

    class Trace;
    std::vector<Piste> pistes;
    // Samples as taken, for the CSV: time, then a value per signal.
    std::vector<std::pair<std::int64_t, std::vector<std::int32_t>>> echantillons;
    std::int64_t maintenant = 0;
    int duree = 10;
    QListWidget* liste = nullptr;
    QWidget* trace = nullptr;
    QComboBox* choixDuree = nullptr;
};
