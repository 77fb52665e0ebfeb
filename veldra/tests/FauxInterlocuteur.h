#pragma once

#include <QDialog>
#include <QMessageBox>
#include <deque>
#include <functional>
#include <vector>

#include "Interlocuteur.h"

// The user, for the tests: records every message box and file question the
// editor puts, and answers from a script, without an event loop.
//  - message boxes: the next answer of `reponses`, then `reponseSinon` (the
//    box's default button when that is NoButton, else its first button);
//  - file names: the next name of `noms`, then none (cancelled);
//  - dialogs: `repond` fills in and closes each one and gives the answer
//    (1 for OK, 2 otherwise); without it the dialog runs its own loop, so
//    that a test can drive it with timers;
//  - print and page setup dialogs: `imprime` and `miseEnPage`; without
//    them the real dialog runs.
struct FauxInterlocuteur : Interlocuteur {
    struct Message {
        QMessageBox::Icon icone;
        QString titre;
        QString texte;
        QMessageBox::StandardButtons boutons;
        QWidget* parent;
    };
    std::vector<Message> messages;
    std::deque<QMessageBox::StandardButton> reponses;
    QMessageBox::StandardButton reponseSinon = QMessageBox::NoButton;

    struct DemandeNom {
        QString titre;
        QString suggestion;
        QString filtres;
    };
    std::vector<DemandeNom> demandesNoms;
    std::deque<QString> noms;

    std::function<int(QDialog&)> repond;
    std::function<bool(QPrinter&, QWidget*)> imprime;
    std::function<bool(QPrinter&, QWidget*)> miseEnPage;

    // The texts of the messages told so far.
    QStringList Textes() const
    {
        QStringList l;
        for (const auto& m : messages)
            l << m.texte;
        return l;
    }

    int Dialogue(QDialog& d) override
    {
        if (!repond)
            return InterlocuteurQt().Dialogue(d);
        // A copy: the answer may script the dialogs this one opens in turn.
        const auto reponse = repond;
        return reponse(d);
    }

    QMessageBox::StandardButton Message(QWidget* parent, QMessageBox::Icon icone, const QString& titre,
                                        const QString& texte, QMessageBox::StandardButtons boutons,
                                        QMessageBox::StandardButton defaut) override
    {
        messages.push_back({icone, titre, texte, boutons, parent});
        if (!reponses.empty()) {
            const auto r = reponses.front();
            reponses.pop_front();
            return r;
        }
        if (reponseSinon != QMessageBox::NoButton)
            return reponseSinon;
        if (defaut != QMessageBox::NoButton)
            return defaut;
        for (unsigned b = QMessageBox::FirstButton; b <= QMessageBox::LastButton; b <<= 1) {
            if (boutons.testFlag(QMessageBox::StandardButton(b)))
                return QMessageBox::StandardButton(b);
        }
        return QMessageBox::Ok;
    }

    QString NomAOuvrir(QWidget*, const QString& titre, const QString& filtres) override
    {
        demandesNoms.push_back({titre, QString(), filtres});
        return Prochain();
    }
    QString NomAEnregistrer(QWidget*, const QString& titre, const QString& suggestion, const QString& filtres,
                            const QString&) override
    {
        demandesNoms.push_back({titre, suggestion, filtres});
        return Prochain();
    }
    bool DialogueImpression(QPrinter& p, QWidget* parent) override
    {
        return imprime ? imprime(p, parent) : InterlocuteurQt().DialogueImpression(p, parent);
    }
    bool DialogueMiseEnPage(QPrinter& p, QWidget* parent) override
    {
        return miseEnPage ? miseEnPage(p, parent) : InterlocuteurQt().DialogueMiseEnPage(p, parent);
    }

private:
    QString Prochain()
    {
        if (noms.empty())
            return QString();
        QString n = noms.front();
        noms.pop_front();
        return n;
    }
};
