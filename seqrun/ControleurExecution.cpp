#include "ControleurExecution.h"

#include <algorithm>
#include <cmath>

#include "Grafcet.h"
#include "conteneurs/POpera.h"
#include "platform/Cp1252.h"

using moteur::Signal;

namespace {

bool EstEntree(const Signal& s)
{
    return s.genre == Signal::Genre::EntreeLogique || s.genre == Signal::Genre::EntreeAnalogique;
}

} // namespace

ControleurExecution::ControleurExecution(QObject* parent) : QObject(parent)
{
    horloge.setTimerType(Qt::PreciseTimer);
    connect(&horloge, &QTimer::timeout, this, &ControleurExecution::Tic);
}

ControleurExecution::~ControleurExecution() = default;

bool ControleurExecution::Charge(const std::string& texte, const Grafcet& g, const std::string& donnees,
                                 QString& erreur)
{
    Decharge();
    moteur::Programme p;
    moteur::ErreurLecture e;
    if (!moteur::LitProgramme(texte, p, e)) {
        erreur = QStringLiteral("Le programme ne peut pas être lu, %1")
                     .arg(QString::fromStdString(moteur::TexteErreur(e)));
        return false;
    }
    moteur = std::make_unique<moteur::Moteur>(std::move(p));
    numeros = moteur::NumerosEtapes(g);
    moteur->NommeEtapes(numeros);
    // A fresh operative part, only for the labels: generation changes the one
    // it works on.
    const POpera pop(g.LCarte(), g.LNomPop(), donnees);
    brochage = moteur::BrochageDe(pop);
    moteur->SurEvolution([this](const moteur::Evolution& ev) { emit Evolue(ev); });
    RemetAZero();
    emit EtatChange();
    return true;
}

void ControleurExecution::Decharge()
{
    horloge.stop();
    aRejouer.clear();
    rejeu = 0;
    enregistres.clear();
    messageErreur.clear();
    pasAPas = false;
    moteur.reset();
    brochage = moteur::Brochage();
    numeros.clear();
}

void ControleurExecution::RemetAZero()
{
    horloge.stop();
    pasAPas = false;
    messageErreur.clear();
    reste = 0;
    enregistres.clear();
    emit RemiseAZero();
    moteur->Reinitialise();
    // The engine keeps the inputs: a recording starts from their values.
    for (std::size_t i = 0; i < brochage.signaux.size(); ++i) {
        const Signal& s = brochage.signaux[i];
        if (EstEntree(s)) {
            if (const std::int32_t v = brochage.Valeur(*moteur, s))
                enregistres.push_back({0, false, NomUtf8(static_cast<int>(i)), v, 0});
        }
    }
    Controle(moteur->Stabilise());
}

void ControleurExecution::Reinitialise()
{
    if (!moteur)
        return;
    ArreteRejeu();
    RemetAZero();
    emit EtatChange();
}

void ControleurExecution::Demarre()
{
    if (!moteur || Bloque())
        return;
    if (pasAPas) {
        pasAPas = false;
        if (!Controle(moteur->Stabilise())) {
            emit EtatChange();
            return;
        }
    }
    reste = 0;
    reel.start();
    horloge.start(PERIODE_MS);
    emit EtatChange();
}

void ControleurExecution::Pause()
{
    horloge.stop();
    emit EtatChange();
}

bool ControleurExecution::PasAPas()
{
    if (!moteur || Bloque())
        return false;
    horloge.stop();
    pasAPas = true;
    const bool franchi = moteur->Franchit();
    emit EtatChange();
    return franchi;
}

void ControleurExecution::SetVitesse(double v) { vitesse = std::clamp(v, 0.25, 10.0); }

void ControleurExecution::Tic()
{
    const double simule = static_cast<double>(reel.restart()) * vitesse + reste;
    const auto dt = static_cast<moteur::Temps>(std::floor(simule));
    reste = simule - static_cast<double>(dt);
    AvanceDe(dt);
}

void ControleurExecution::AvanceDe(moteur::Temps dt)
{
    if (!moteur || Bloque() || dt < 0)
        return;
    const moteur::Temps cible = moteur->Maintenant() + dt;
    while (rejeu < aRejouer.size() && aRejouer[rejeu].temps <= cible) {
        const EvenementRejoue ev = aRejouer[rejeu++];
        if (ev.temps > moteur->Maintenant() && !Controle(moteur->Avance(ev.temps))) {
            emit EtatChange();
            return;
        }
        if (ev.fin) {
            // The scenario ends the run here.
            horloge.stop();
            ArreteRejeu();
            emit RejeuTermine();
            emit EtatChange();
            return;
        }
        Applique(ev.signal, ev.valeur, true);
        if (!pasAPas && !Controle(moteur->Stabilise())) {
            emit EtatChange();
            return;
        }
        if (rejeu == aRejouer.size()) {
            ArreteRejeu();
            emit RejeuTermine();
        }
    }
    Controle(moteur->Avance(cible));
    emit EtatChange();
}

bool ControleurExecution::Controle(moteur::Moteur::Resultat r)
{
    if (r != moteur::Moteur::Resultat::SansFin)
        return true;
    horloge.stop();
    ArreteRejeu();
    messageErreur = QString::fromStdString(moteur->Erreur());
    if (messageErreur.isEmpty())
        messageErreur = QStringLiteral("L'évolution ne devient jamais stable.");
    return false;
}

std::string ControleurExecution::NomUtf8(int signal) const
{
    return Cp1252VersUtf8(brochage.signaux[static_cast<std::size_t>(signal)].label);
}

void ControleurExecution::Applique(int signal, std::int32_t valeur, bool enregistre)
{
    const Signal& s = brochage.signaux[static_cast<std::size_t>(signal)];
    if (s.genre == Signal::Genre::EntreeLogique)
        valeur = valeur != 0;
    brochage.Ecrit(*moteur, s, valeur);
    if (enregistre)
        enregistres.push_back({moteur->Maintenant(), false, NomUtf8(signal), valeur, 0});
    emit EntreeChangee(signal, valeur);
}

void ControleurExecution::EcritEntree(int signal, std::int32_t valeur)
{
    if (!moteur || signal < 0 || static_cast<std::size_t>(signal) >= brochage.signaux.size())
        return;
    const Signal& s = brochage.signaux[static_cast<std::size_t>(signal)];
    if (!EstEntree(s))
        return;
    if (s.genre == Signal::Genre::EntreeLogique)
        valeur = valeur != 0;
    if (brochage.Valeur(*moteur, s) == valeur)
        return;
    Applique(signal, valeur, true);
    // Step by step, the change waits for "Pas à pas"; stopped on an error,
    // nothing evolves until the run is reset.
    if (!pasAPas && !Bloque())
        Controle(moteur->Stabilise());
    emit EtatChange();
}

std::int32_t ControleurExecution::Valeur(int signal) const
{
    if (!moteur || signal < 0 || static_cast<std::size_t>(signal) >= brochage.signaux.size())
        return 0;
    return brochage.Valeur(*moteur, brochage.signaux[static_cast<std::size_t>(signal)]);
}

moteur::Scenario ControleurExecution::ScenarioEnregistre() const
{
    moteur::Scenario s;
    s.evenements = enregistres;
    moteur::Evenement fin;
    fin.temps = moteur ? moteur->Maintenant() : 0;
    fin.fin = true;
    s.evenements.push_back(fin);
    return s;
}

bool ControleurExecution::Rejoue(const moteur::Scenario& s, QString& erreur)
{
    if (!moteur) {
        erreur = QStringLiteral("Aucun programme à exécuter.");
        return false;
    }
    std::vector<EvenementRejoue> liste;
    QStringList inconnus;
    for (const moteur::Evenement& ev : s.evenements) {
        if (ev.fin) {
            liste.push_back({std::max<moteur::Temps>(0, ev.temps), true, -1, 0});
            continue;
        }
        int trouve = -1;
        for (std::size_t i = 0; i < brochage.signaux.size() && trouve < 0; ++i)
            if (EstEntree(brochage.signaux[i]) && NomUtf8(static_cast<int>(i)) == ev.nom)
                trouve = static_cast<int>(i);
        if (trouve < 0)
            inconnus << QStringLiteral("ligne %1 : « %2 » n'est pas une entrée de la partie opérative")
                            .arg(ev.ligne)
                            .arg(QString::fromStdString(ev.nom));
        else
            liste.push_back({std::max<moteur::Temps>(0, ev.temps), false, trouve, ev.valeur});
    }
    if (!inconnus.isEmpty()) {
        erreur = QStringLiteral("Le scénario ne peut pas être rejoué :\n") + inconnus.join(QLatin1Char('\n'));
        return false;
    }
    // Events keep their order; a scenario built by hand may be out of order.
    std::stable_sort(liste.begin(), liste.end(),
                     [](const EvenementRejoue& a, const EvenementRejoue& b) { return a.temps < b.temps; });
    ArreteRejeu();
    horloge.stop();
    // The scenario starts from every input at 0.
    for (std::size_t i = 0; i < brochage.signaux.size(); ++i)
        if (EstEntree(brochage.signaux[i]))
            Applique(static_cast<int>(i), 0, false);
    RemetAZero();
    aRejouer = std::move(liste);
    rejeu = 0;
    if (aRejouer.empty()) {
        emit RejeuTermine();
        emit EtatChange();
        return true;
    }
    AvanceDe(0);
    if (EnRejeu())
        Demarre();
    return true;
}

void ControleurExecution::ArreteRejeu()
{
    aRejouer.clear();
    rejeu = 0;
}
