#pragma once

#include <memory>

#include "dialogues/DialogueElement.h"

class EditeurEquation;
class POpera;
class QLabel;

// "Réceptivité": the receptivity of a transition, or the condition of an
// action. An empty equation is shown, and stored on OK, as "1" (always
// true). Letters typed become lower case; the buttons insert "+", "." and
// the negation (0xAF), rising-edge (0xAD) and falling-edge (0xAE) codes at
// the caret, and "Liste des réceptivités" a name of the operative part's
// inputs. Under the equation, as it is typed, one line per comparison with
// a constant says how the target reads that constant ("m1=10 : m1 vaut 16
// (hexadécimal)"). A character a chart cannot hold is refused as it is
// typed or pasted, and the dialog says why. On OK the whole text of the edit
// is stored. "Aide" opens the help on the receptivities.
class TEquation : public DialogueElement {
    Q_OBJECT
public:
    TEquation(QWidget* parent, std::string* equation, int modele = 2);
    ~TEquation() override;

    void accept() override;

protected:
    void ContexteChange() override;

private:
    void Insere(const QString& s);
    void ListeNoms();
    void MontreConstantes();

    std::string* equation;
    std::string origine;
    QString affiche;
    EditeurEquation* edit;
    QLabel* constantes;
    // The target's operative part, read once per context, for the names
    // the comparisons resolve to.
    std::unique_ptr<POpera> pop;
};
