/*
 * Dialog that edits the stored port of one card. For code 6 it edits a parallel address written as
 * "$" plus hex; for any other code it edits a serial port "COMn". The constructor offers the fixed
 * choices and selects the value currently held in the settings. Ok parses the selected text back,
 * writes it into a freshly read settings object and saves that object, warning if the save fails.
 */
#include "cible/TConfigurer.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <string>

#include "Interlocuteur.h"
#include "cible/ControlesCible.h"
#include "cible/PortsCarte.h"
#include "platform/Reglages.h"

namespace cc = controlescible;

TConfigurer::TConfigurer(Interlocuteur& i, QWidget* parent, int c, const QString& nomCarte)
    : QDialog(parent), interlocuteur(i), code(c)
{
    setWindowTitle(nomCarte);
    auto* disposition = new QVBoxLayout(this);
    auto* grille = new QGridLayout;
    grille->addWidget(new QLabel(QStringLiteral("Addresse :"), this), 0, 0);
    ports = cc::Liste(this, 101);
    grille->addWidget(ports, 0, 1);
    disposition->addLayout(grille);
    disposition->addStretch();
    auto* ok = cc::AjouteBoutons(this, disposition, false);
    connect(ok, &QPushButton::clicked, this, &TConfigurer::Ok);
    cc::AttacheAide(this, QStringLiteral("cible.html#port"));

    const Reglages reglages;
    QString courant;
    if (code == 6) {
        ports->addItems({QStringLiteral("$378"), QStringLiteral("$278")});
        // Base 16 gives lowercase digits: 0x378 gives "$378", but 0x3BC gives "$3bc", which then
        // matches no entry and is appended below.
        courant = QStringLiteral("$%1").arg(portscarte::AdresseParallele(reglages), 0, 16);
    } else {
        for (int i = 1; i <= 8; ++i)
            ports->addItem(QStringLiteral("COM%1").arg(i));
        // Without a stored port, the first serial port.
        const int port = portscarte::PortSerie(reglages);
        // A stored value of 0 means no port has been chosen yet.
        courant = QStringLiteral("COM%1").arg(port ? port : 1);
    }
    // A stored setting the list does not offer stays selectable, so that OK
    // keeps it rather than writing whatever the list happens to show.
    if (ports->findText(courant) < 0)
        ports->addItem(courant);
    ports->setCurrentIndex(ports->findText(courant));
}

int TConfigurer::Execute() { return interlocuteur.Dialogue(*this); }

void TConfigurer::Ok()
{
    const QString texte = ports->currentText();
    Reglages reglages; // read again: other settings may have changed meanwhile
    if (code == 6) {
        bool lu = false;
        // mid(1) drops the "$", so "$278" parses as 0x278 (632).
        const unsigned adresse = texte.mid(1).toUInt(&lu, 16);
        // On rejected text, Ok returns with the dialog still open and nothing saved.
        if (!texte.startsWith(QLatin1Char('$')) || !lu || adresse == 0 || adresse > 0xFFFF)
            return;
        portscarte::EcritAdresseParallele(reglages, static_cast<unsigned short>(adresse));
    } else {
        // Only the single character after "COM" is read, so "COM3" gives 3.
        if (texte.size() < 4 || !texte.at(3).isDigit())
            return;
        portscarte::EcritPortSerie(reglages, texte.at(3).digitValue());
    }
    std::string erreur;
    // When the save fails, the dialog stays open so the user can retry or cancel.
    if (!reglages.Sauve(&erreur)) {
        interlocuteur.Avertissement(this, QStringLiteral("erreur"),
                          QStringLiteral("Le port n'a pas été enregistré dans les réglages : ")
                              + QString::fromStdString(erreur));
        return;
    }
    accept();
}
