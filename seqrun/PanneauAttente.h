#pragma once

#include <QTextBrowser>
#include <functional>
#include <vector>

#include "Attente.h"
#include "seqrun_export.h"

namespace moteur {
class Moteur;
}

// "What the chart is waiting for": every enabled transition with its
// receptivity, each term with its current value, the false terms marked in
// red, so that a student sees at once why nothing moves.
class SEQRUN_EXPORT PanneauAttente : public QTextBrowser {
    Q_OBJECT
public:
    using NomTransition = std::function<QString(std::uint32_t)>;

    explicit PanneauAttente(QWidget* parent = nullptr);

    void SetNomTransition(NomTransition f) { nomTransition = std::move(f); }
    void Montre(const std::vector<moteur::Attente>& attentes, const moteur::Moteur& m);
    void Efface(const QString& raison);

    // One transition's explanation as rich text, also the tooltip of the
    // transition on the chart.
    static QString Html(const moteur::Attente& a, const moteur::Moteur& m, const QString& nom);

private:
    NomTransition nomTransition;
    QString dernier; // the text shown, to leave it alone when unchanged
};
