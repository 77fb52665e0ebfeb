/*
 * Shows the components of the document's current POpera as screen and paper lists, under a header
 * built from the document's card and name. A left click on a listed line opens a TComposant dialog
 * on that component. The constructor opens the document before anything reads doc->Pop(). Designe
 * maps a click point to a category and rank through ListeEcran and LignesEcran. mousePressEvent
 * reads the record, lets the dialog edit it and writes it back. closeEvent leaves the decision to
 * close to doc->Close().
 */
#include "nomenclature/TNomView.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include "ConversionTexte.h"
#include "conteneurs/POpera.h"
#include "nomenclature/TComposant.h"
#include "nomenclature/TNomDoc.h"

using namespace nomenclature;

TNomView::TNomView(std::unique_ptr<TNomDoc> d, QWidget* parent)
    : FenetreNomenclature(parent), doc(std::move(d))
{
    setObjectName(QString::fromLatin1(NOM_VUE));
    // Opened before the first listing below, which reads doc->Pop().
    doc->Open(0, nullptr);
    const int lignes = static_cast<int>(LignesEcran(ListeEcran()).size());
    // The range is twice the number of screen lines: 15 lines give 0 to 30.
    verticalScrollBar()->setRange(0, 2 * lignes);
}

TNomView::~TNomView() = default;

EnTete TNomView::Entete() const
{
    char carte = doc->LCarte();
    std::string nom = doc->LNomPop();
    // When a POpera is present, its name for this card replaces the document's LNomPop; the zeroed
    // 20-byte buffer is read back as a C string.
    if (const POpera* pop = doc->Pop()) {
        char tampon[20] = {};
        pop->LNomPop(carte, tampon);
        nom = tampon;
    }
    return {NomCarte(static_cast<unsigned char>(carte)), VersQString(nom)};
}

Liste TNomView::ListeEcran() const
{
    if (const POpera* pop = doc->Pop())
        return ListeDe(*pop, OrdreCibleEcran());
    // With no POpera, an empty list still goes through Reordonne, so the screen order applies even
    // then.
    return Reordonne({}, OrdreCibleEcran());
}

Liste TNomView::ListePapier() const
{
    if (const POpera* pop = doc->Pop())
        return ListeDe(*pop, OrdreCiblePapier());
    return Reordonne({}, OrdreCiblePapier());
}

StyleEcran TNomView::Style() const
{
    return {QColor(0, 0, 255), {{3, 1}, {2, 1}, {10, 1}}, {3, 1}};
}

QString TNomView::TitrePapier() const { return QString::fromUtf8(TITRE_CIBLE); }

bool TNomView::Designe(QPoint point, Categorie& categorie, short& rang) const
{
    const POpera* pop = doc->Pop();
    // With no POpera, or a protected one (LProtege nonzero), no line is designated, so a click
    // edits nothing.
    if (!pop || pop->LProtege() != 0)
        return false;
    const int y = point.y() + Decalage().y();
    if (y < 0)
        return false;
    const int ligne = y / HauteurLigne();
    if (ligne < PREMIERE_LIGNE)
        return false;
    const Liste liste = ListeEcran();
    const auto lignes = LignesEcran(liste);
    const auto i = static_cast<std::size_t>(ligne - PREMIERE_LIGNE);
    // Lines past the end of the list, and lines with a negative rang, name no component.
    if (i >= lignes.size() || lignes[i].rang < 0)
        return false;
    // rubrique indexes the same list that LignesEcran was built from, so the two must come from
    // one ListeEcran call.
    categorie = liste[static_cast<std::size_t>(lignes[i].rubrique)].categorie;
    rang = static_cast<short>(lignes[i].rang);
    return true;
}

void TNomView::mousePressEvent(QMouseEvent* e)
{
    FenetreNomenclature::mousePressEvent(e);
    if (e->button() != Qt::LeftButton)
        return;
    // A left press is accepted even when it designates nothing.
    e->accept();
    Categorie c;
    short rang = 0;
    if (!Designe(e->position().toPoint(), c, rang))
        return;
    POpera* pop = doc->Pop();
    composant record{};
    pop->LComposant(rang, c.nature, c.sens, record);
    TComposant dialogue(doc->LInterlocuteur(), this, &record);
    // Only a result of 1 writes the record back, marks the document modified and repaints; any
    // other result leaves the POpera as it was.
    if (dialogue.Execute() != 1)
        return;
    pop->MComposant(rang, c.nature, c.sens, record);
    doc->Modifie();
    viewport()->update();
}

void TNomView::mouseReleaseEvent(QMouseEvent* e)
{
    // The press did the work; its release belongs to the view as well.
    e->setAccepted(e->button() == Qt::LeftButton);
}

void TNomView::closeEvent(QCloseEvent* e)
{
    // A failed save keeps the view, and the edits, open.
    if (doc->Close())
        e->accept();
    else
        e->ignore();
}
