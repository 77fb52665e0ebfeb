/*
 * Builds the print preview as a dialog: a bar of tool buttons above a QPrintPreviewWidget, which
 * asks for the printout's pages on the shared printer whenever it needs to draw them. The
 * navigation and zoom buttons act on the preview widget and then call MetAJour. MetAJour is also
 * run on previewChanged, so the arrows, the page label and the two checkable fit buttons always
 * follow the widget's own state. The print button does not print here: it only runs the callback
 * given to SurImpression.
 */
#include "impression/PreviewWindow.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "Commandes.h"
#include "Icones.h"
#include "impression/APXPrintOut.h"
#include "impression/TextesImpression.h"

namespace {

enum class Zoom { Arriere, Avant, Largeur, Page };

// The zoom buttons' pictures, drawn in a 24-unit square as the toolbar's
// are: a magnifier with minus or plus, a page between two arrows for the
// width, a page in its frame for the whole page.
QIcon IconeZoom(Zoom genre)
{
    // The 48-pixel image is scaled by 2, so the pictures are drawn in 24 units at double
    // resolution; the pixel ratio set at the end makes the icon count as 24 logical pixels.
    QPixmap image(48, 48);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(2, 2);
    const QColor encre(20, 20, 30);
    p.setPen(QPen(encre, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    switch (genre) {
    case Zoom::Arriere:
    case Zoom::Avant:
        p.setBrush(QColor(230, 240, 255));
        // Lens of radius 7 centred at (10,10); the thick handle starts just outside it, at about
        // 15.5, and runs to the corner.
        p.drawEllipse(QPointF(10, 10), 7, 7);
        p.setPen(QPen(encre, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(15.5, 15.5), QPointF(21, 21));
        p.setPen(QPen(encre, 1.8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(6.5, 10), QPointF(13.5, 10));
        if (genre == Zoom::Avant)
            p.drawLine(QPointF(10, 6.5), QPointF(10, 13.5));
        break;
    case Zoom::Largeur:
        p.setBrush(Qt::white);
        // A page 10 units wide, crossed by a double arrow running from x=1 to x=23.
        p.drawRect(QRectF(7, 3, 10, 18));
        p.drawLine(QPointF(1, 12), QPointF(23, 12));
        p.drawLine(QPointF(1, 12), QPointF(4, 9));
        p.drawLine(QPointF(1, 12), QPointF(4, 15));
        p.drawLine(QPointF(23, 12), QPointF(20, 9));
        p.drawLine(QPointF(23, 12), QPointF(20, 15));
        break;
    case Zoom::Page:
        p.drawRect(QRectF(2, 2, 20, 20));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7.5, 5, 9, 14));
        p.setPen(QPen(encre, 1));
        for (qreal y : {8.0, 11.0, 14.0})
            p.drawLine(QPointF(9.5, y), QPointF(14.5, y));
        break;
    }
    p.end();
    image.setDevicePixelRatio(2);
    return QIcon(image);
}

} // namespace

PreviewWindow::PreviewWindow(QPrinter& imprimante, APXPrintOut& printout, QWidget* parent)
    : QDialog(parent), printout(printout)
{
    setWindowTitle(textes::impression::APERCU);
    setModal(true);

    auto* barre = new QFrame(this);
    barre->setFrameShape(QFrame::StyledPanel);
    QFont policeBarre = font();
    policeBarre.setPointSize(10);
    barre->setFont(policeBarre);
    auto* rangee = new QHBoxLayout(barre);
    rangee->setContentsMargins(4, 2, 4, 2);
    rangee->setSpacing(0);

    const auto bouton = [barre](const char* nom, const QString& indication) {
        auto* b = new QToolButton(barre);
        b->setObjectName(nom);
        b->setToolTip(indication);
        b->setAutoRaise(true);
        return b;
    };
    precedente = bouton(PRECEDENTE, QStringLiteral("Page précédente"));
    precedente->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    suivante = bouton(SUIVANTE, QStringLiteral("Page suivante"));
    suivante->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    textePage = new QLabel(barre);
    textePage->setObjectName(TEXTE_PAGE);
    textePage->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    textePage->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Room for about ten average characters plus the frame on both sides, so the bar does not
    // shift as the number grows; "Page 123" is eight characters.
    textePage->setFixedWidth(textePage->fontMetrics().averageCharWidth() * 10 + 2 * textePage->frameWidth() + 4);
    QToolButton* imprimer = bouton(IMPRIMER, QStringLiteral("Imprimer"));
    imprimer->setIcon(IconeCommande(cmd::IMPRIMER));
    QToolButton* fermer = bouton(FERMER, QString());
    fermer->setText(QStringLiteral("Fermer"));
    QToolButton* arriere = bouton(ZOOM_ARRIERE, QStringLiteral("Zoom arrière (Ctrl+-)"));
    arriere->setIcon(IconeZoom(Zoom::Arriere));
    arriere->setShortcut(QKeySequence::ZoomOut);
    QToolButton* avant = bouton(ZOOM_AVANT, QStringLiteral("Zoom avant (Ctrl++)"));
    avant->setIcon(IconeZoom(Zoom::Avant));
    avant->setShortcut(QKeySequence::ZoomIn);
    largeur = bouton(LARGEUR, QStringLiteral("Ajuster à la largeur de la fenêtre"));
    largeur->setIcon(IconeZoom(Zoom::Largeur));
    pageEntiere = bouton(PAGE_ENTIERE, QStringLiteral("Page entière"));
    pageEntiere->setIcon(IconeZoom(Zoom::Page));
    // Only the fit buttons can be checked. zoomIn and zoomOut put the widget in its custom zoom
    // mode, so after a zoom click MetAJour unchecks both.
    for (QToolButton* b : {largeur, pageEntiere})
        b->setCheckable(true);

    rangee->addWidget(precedente);
    rangee->addWidget(suivante);
    rangee->addSpacing(12);
    rangee->addWidget(textePage);
    rangee->addSpacing(20);
    for (QToolButton* b : {arriere, avant, largeur, pageEntiere})
        rangee->addWidget(b);
    rangee->addSpacing(20);
    rangee->addWidget(imprimer);
    rangee->addSpacing(20);
    rangee->addWidget(fermer);
    rangee->addStretch(1);

    // The preview draws on the same QPrinter the services hold. Each paintRequested is routed to
    // the printout, which paints every page onto the printer the widget passes in.
    apercu = new QPrintPreviewWidget(&imprimante, this);
    apercu->setViewMode(QPrintPreviewWidget::SinglePageView);
    // Starts fitted to the window, so the first MetAJour shows "Page entière" checked.
    apercu->setZoomMode(QPrintPreviewWidget::FitInView);
    apercu->setBackgroundRole(QPalette::Dark);
    connect(apercu, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* p) { this->printout.Imprime(*p); });
    // previewChanged follows each regeneration, for example after Actualise, so the page count
    // used by the arrows is refreshed there.
    connect(apercu, &QPrintPreviewWidget::previewChanged, this, &PreviewWindow::MetAJour);

    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    colonne->addWidget(barre);
    colonne->addWidget(apercu, 1);

    connect(precedente, &QToolButton::clicked, this, &PreviewWindow::Precedente);
    connect(suivante, &QToolButton::clicked, this, &PreviewWindow::Suivante);
    // Without a SurImpression callback, the print button does nothing.
    connect(imprimer, &QToolButton::clicked, this, [this] {
        if (imprimeFenetre)
            imprimeFenetre();
    });
    connect(fermer, &QToolButton::clicked, this, &QDialog::reject);
    connect(avant, &QToolButton::clicked, this, [this] {
        apercu->zoomIn(PAS_ZOOM);
        MetAJour();
    });
    connect(arriere, &QToolButton::clicked, this, [this] {
        apercu->zoomOut(PAS_ZOOM);
        MetAJour();
    });
    connect(largeur, &QToolButton::clicked, this, [this] {
        apercu->fitToWidth();
        MetAJour();
    });
    connect(pageEntiere, &QToolButton::clicked, this, [this] {
        apercu->fitInView();
        MetAJour();
    });

    // 90% of the size of the parent's top-level window; a fixed size when there is no parent.
    if (parent)
        resize(parent->window()->size() * 9 / 10);
    else
        resize(700, 850);
    // This runs before any page has been generated, when the widget may still report page 0 and no
    // pages.
    MetAJour();
}

int PreviewWindow::PageCourante() const { return apercu->currentPage(); }

int PreviewWindow::NombrePages() const { return apercu->pageCount(); }

void PreviewWindow::Actualise() { apercu->updatePreview(); }

void PreviewWindow::Precedente()
{
    // Pages count from 1. At the first page nothing moves, but the bar is still refreshed.
    if (PageCourante() > 1)
        apercu->setCurrentPage(PageCourante() - 1);
    MetAJour();
}

void PreviewWindow::Suivante()
{
    if (PageCourante() < NombrePages())
        apercu->setCurrentPage(PageCourante() + 1);
    MetAJour();
}

void PreviewWindow::MetAJour()
{
    // currentPage can be 0 before the pages exist: the label still reads "Page 1". With no pages,
    // 1 < 0 fails and "next" stays disabled.
    const int page = std::max(1, PageCourante());
    precedente->setEnabled(page > 1);
    suivante->setEnabled(page < NombrePages());
    textePage->setText(QStringLiteral("Page %1").arg(page));
    largeur->setChecked(apercu->zoomMode() == QPrintPreviewWidget::FitToWidth);
    pageEntiere->setChecked(apercu->zoomMode() == QPrintPreviewWidget::FitInView);
}
