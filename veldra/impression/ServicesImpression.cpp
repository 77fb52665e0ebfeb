/*
 * Shares one printer between printing, page setup, preview and PDF export, and runs a print with a
 * progress window and an error report. Each operation builds an ImpressionEnCours on the shared
 * counter for as long as it runs, and the shared printer is only replaced while that counter is
 * zero. Imprime asks the Interlocuteur for the print dialog, then drives APXPrintOut with a
 * progress callback that can cancel. After printing to a file, it checks the file's ending and
 * removes an incomplete file. The preview's print button goes back through Imprime and then
 * redraws the preview.
 */
#include "impression/ServicesImpression.h"

#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QProgressDialog>
#include <new>

#include "Interlocuteur.h"
#include "impression/APXPrintOut.h"
#include "impression/Imprimable.h"
#include "impression/PreviewWindow.h"
#include "impression/TextesImpression.h"

namespace ti = textes::impression;

namespace {

// A PDF file that was written to its end: the writer's last words are the
// end-of-file marker. A full disk or a vanished file leaves it short.
bool FichierComplet(const QString& chemin)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const qint64 taille = f.size();
    if (taille < 5)
        return false;
    // Only the last 64 bytes at most are read: for a 1000-byte file, reading starts at 936. A file
    // under 5 bytes cannot hold "%%EOF".
    f.seek(taille - std::min<qint64>(taille, 64));
    return f.readAll().contains("%%EOF");
}

// Removes an incomplete output file. Only a plain file goes: a device or a
// link named as the output stays.
void RetireFichier(const QString& chemin)
{
    const QFileInfo info(chemin);
    // isFile follows links, so the separate link test is what keeps a link named as the output.
    if (info.isFile() && !info.isSymLink())
        QFile::remove(chemin);
}

// "device on port" of the progress window: the printer, or the PDF file.
QString Peripherique(const QPrinter& imprimante)
{
    // A printer with an output file name writes a PDF; the label then names "PDF" and the path.
    if (!imprimante.outputFileName().isEmpty())
        return QString(ti::PERIPHERIQUE_SUR).arg(QStringLiteral("PDF"), imprimante.outputFileName());
    return imprimante.printerName();
}

} // namespace

std::unique_ptr<QPrinter> NouvelleImprimante()
{
    auto imprimante = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // Without a usable system printer, output falls back to the PDF format.
    if (!imprimante->isValid())
        imprimante->setOutputFormat(QPrinter::PdfFormat);
    return imprimante;
}

ServicesImpression::ServicesImpression(int& compteur, Interlocuteur& i) : compteur(compteur), interlocuteur(i) {}

ServicesImpression::~ServicesImpression() = default;

QPrinter& ServicesImpression::Imprimante()
{
    // The printer is created on first use. An invalid one is remade only while the counter is
    // zero.
    if (!imprimante || (!imprimante->isValid() && compteur == 0))
        imprimante = NouvelleImprimante();
    return *imprimante;
}

bool ServicesImpression::RemplaceImprimante()
{
    // Refused, with false, while the counter is not zero.
    if (compteur != 0)
        return false;
    imprimante = NouvelleImprimante();
    return true;
}

bool ServicesImpression::Actif(bool fenetreActive)
{
    // The printing commands need an active window and a valid printer; asking may create the
    // printer.
    return fenetreActive && Imprimante().isValid();
}

bool ServicesImpression::Imprime(QWidget* fenetre, Imprimable& imprimable)
{
    QPrinter& pr = Imprimante();
    const QString titre = imprimable.Titre();
    // The job's name, which the print dialog also proposes as the PDF
    // file's name: the title without its folders.
    pr.setDocName(QFileInfo(titre).fileName());
    // Every print starts from all pages, whatever range the last dialog left.
    pr.setPrintRange(QPrinter::AllPages);
    ImpressionEnCours enCours(compteur);
    // A refused dialog returns false with no message.
    if (!interlocuteur.DialogueImpression(pr, fenetre))
        return false;

    QProgressDialog progression(fenetre);
    progression.setWindowTitle(ti::LEGENDE_PROGRESSION);
    progression.setLabelText(QString(ti::EN_COURS) + '\n' + QString(ti::DOCUMENT_SUR).arg(titre) + '\n'
                             + Peripherique(pr));
    progression.setCancelButtonText(ti::ABANDON);
    progression.setWindowModality(Qt::WindowModal);
    // With auto close and auto reset off, reaching the maximum between copies neither hides nor
    // resets the window; it stays until the reset below.
    progression.setAutoClose(false);
    progression.setAutoReset(false);
    const APXPrintOut::Suivi suivi = [&progression](int feuille, int feuilles) {
        progression.setMaximum(feuilles);
        progression.setValue(feuille);
        return !progression.wasCanceled();
    };

    const QString fichier = pr.outputFileName();
    // When the printer makes its own copies, the printout is asked for one. Otherwise it repeats
    // them itself: 3 copies on a printer without support give copies = 3.
    const int copies = pr.supportsMultipleCopies() ? 1 : pr.copyCount();
    APXPrintOut printout(titre, imprimable);
    QString raison;
    try {
        switch (printout.Imprime(pr, suivi, copies, pr.collateCopies())) {
        case APXPrintOut::Resultat::Imprime:
            // A completed print whose file lacks its end marker counts as out of space, and the
            // file is removed.
            if (!fichier.isEmpty() && !FichierComplet(fichier)) {
                raison = ti::PLUS_D_ESPACE;
                RetireFichier(fichier);
            }
            break;
        case APXPrintOut::Resultat::Annule:
            raison = ti::ANNULATION;
            // A file with part of the pages is no document: it goes.
            if (!fichier.isEmpty())
                RetireFichier(fichier);
            break;
        case APXPrintOut::Resultat::Erreur:
            raison = ti::ERREUR;
            break;
        }
    } catch (const std::bad_alloc&) {
        raison = ti::PLUS_DE_MEMOIRE;
    }
    // The progress window is hidden before any error box appears.
    progression.reset();
    if (raison.isEmpty())
        return true;
    interlocuteur.Erreur(fenetre, ti::LEGENDE_ERREUR, QString(ti::NON_IMPRIMABLE).arg(titre, raison));
    return false;
}

bool ServicesImpression::ConfigureImpression(QWidget* fenetre)
{
    return interlocuteur.DialogueMiseEnPage(Imprimante(), fenetre);
}

void ServicesImpression::Apercu(QWidget* fenetre, Imprimable& imprimable)
{
    QPrinter& pr = Imprimante();
    ImpressionEnCours enCours(compteur);
    APXPrintOut printout(ti::APERCU, imprimable);
    // Opened over the top-level window of the caller.
    PreviewWindow apercu(pr, printout, fenetre ? fenetre->window() : nullptr);
    // Reprints the same window through the full print dialog. Settings may have changed there, so
    // a successful print redraws the preview.
    apercu.SurImpression([this, &apercu, &imprimable] {
        if (Imprime(&apercu, imprimable))
            apercu.Actualise();
    });
    interlocuteur.Dialogue(apercu);
}

bool ServicesImpression::ImprimeVersPdf(Imprimable& imprimable, const QString& chemin)
{
    if (chemin.isEmpty())
        return false;
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    // The shared member is tested directly, so an export never creates the shared printer: it
    // copies the shared printer's page layout when there is one, else uses A4.
    if (imprimante)
        pdf.setPageLayout(imprimante->pageLayout());
    else
        pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setOutputFileName(chemin);
    pdf.setDocName(imprimable.Titre());
    pdf.setCreator(QStringLiteral("Veldra"));
    ImpressionEnCours enCours(compteur);
    APXPrintOut printout(imprimable.Titre(), imprimable);
    // Success needs both the printout's result and the end-of-file marker in the written file.
    return printout.Imprime(pdf) == APXPrintOut::Resultat::Imprime && FichierComplet(chemin);
}
