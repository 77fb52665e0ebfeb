#include "Interlocuteur.h"

#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPushButton>

int InterlocuteurQt::Dialogue(QDialog& dialogue) { return dialogue.exec() == QDialog::Accepted ? 1 : 2; }

QMessageBox::StandardButton InterlocuteurQt::Message(QWidget* parent, QMessageBox::Icon icone, const QString& titre,
                                                     const QString& texte, QMessageBox::StandardButtons boutons,
                                                     QMessageBox::StandardButton defaut)
{
    // As QMessageBox's own static functions build their box.
    QMessageBox boite(icone, titre, texte, boutons, parent);
    if (defaut != QMessageBox::NoButton)
        boite.setDefaultButton(defaut);
    if (boite.exec() == -1)
        return QMessageBox::Cancel;
    return boite.standardButton(boite.clickedButton());
}

QString InterlocuteurQt::NomAOuvrir(QWidget* parent, const QString& titre, const QString& filtres)
{
    return QFileDialog::getOpenFileName(parent, titre, QString(), filtres);
}

QString InterlocuteurQt::NomAEnregistrer(QWidget* parent, const QString& titre, const QString& suggestion,
                                         const QString& filtres, const QString& suffixe)
{
    QFileDialog dialogue(parent, titre, suggestion, filtres);
    dialogue.setAcceptMode(QFileDialog::AcceptSave);
    dialogue.setDefaultSuffix(suffixe);
    if (filtres.contains(QStringLiteral(";;"))) {
        // The file's format is its name's ending: choosing another type
        // changes the ending of the proposed name to match.
        const QString base = QFileInfo(suggestion).completeBaseName();
        QObject::connect(&dialogue, &QFileDialog::filterSelected, &dialogue, [&dialogue, base](const QString& f) {
            const int i = f.indexOf(QStringLiteral("*."));
            if (i < 0)
                return;
            const QString fin = f.mid(i + 2, 3);
            dialogue.setDefaultSuffix(fin);
            dialogue.selectFile(base + "." + fin);
        });
    }
    return dialogue.exec() == QDialog::Accepted ? dialogue.selectedFiles().value(0) : QString();
}

bool InterlocuteurQt::DialogueImpression(QPrinter& imprimante, QWidget* parent)
{
    QPrintDialog dialogue(&imprimante, parent);
    // No page selection: the pages are those the window has. Printing to a
    // file stays offered, so that a machine without a printer can print to
    // PDF.
    dialogue.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize
                        | QAbstractPrintDialog::PrintCollateCopies);
    return dialogue.exec() == QDialog::Accepted;
}

bool InterlocuteurQt::DialogueMiseEnPage(QPrinter& imprimante, QWidget* parent)
{
    QPageSetupDialog dialogue(&imprimante, parent);
    return dialogue.exec() == QDialog::Accepted;
}
