/*
 * Edits an equation string in an EditeurEquation. The constructor shows the caller's text, or "1"
 * when it is empty, with "1" selected so typing replaces it. The buttons and the TListac input
 * list insert at the caret through Insere. A Refuse signal shows a message, and any change to the
 * text clears it. MontreConstantes re-reads the constants on every change using `pop`, which only
 * ContexteChange builds. accept stores the result, with an empty text stored as "1".
 */
#include "dialogues/TEquation.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTextCursor>
#include <QVBoxLayout>
#include <algorithm>

#include "ConversionTexte.h"
#include "GardeTexte.h"
#include "conteneurs/POpera.h"
#include "dialogues/Editeurs.h"
#include "dialogues/ImagesCodes.h"
#include "dialogues/TListac.h"
#include "generation/LectureEquation.h"

TEquation::TEquation(QWidget* parent, std::string* e, int /*modele*/)
    : DialogueElement(parent, QStringLiteral("Réceptivité"), 10), equation(e)
{
    auto* l = new QVBoxLayout(this);
    l->setSizeConstraint(QLayout::SetFixedSize);

    auto* groupeEquation = new QGroupBox(QStringLiteral("Equation"), this);
    groupeEquation->setObjectName(QStringLiteral("104"));
    auto* le = new QVBoxLayout(groupeEquation);
    edit = new EditeurEquation(groupeEquation);
    edit->setObjectName(QStringLiteral("101"));
    QFont police = QApplication::font();
    // The families are tried in order, with the application's own family last. Size and style are
    // set here instead of being taken from the application font.
    police.setFamilies({QStringLiteral("Norim Font"), QStringLiteral("VELDRA"),
                        QApplication::font().family()});
    police.setPixelSize(14);
    police.setWeight(QFont::Normal);
    police.setItalic(false);
    police.setUnderline(false);
    police.setStrikeOut(false);
    edit->setFont(police);
    // The height is 26 vertical units plus the frame on both sides.
    edit->setFixedSize(Unites(137), UnitesV(26) + 2 * edit->frameWidth());
    le->addWidget(edit);
    // "m1=10" compares with sixteen while the action "M1=10" stores ten:
    // each constant is said as the target reads it.
    constantes = new QLabel(groupeEquation);
    constantes->setObjectName(QStringLiteral("lectureConstantes"));
    constantes->setTextFormat(Qt::PlainText);
    // The label stays hidden until MontreConstantes finds at least one constant.
    constantes->hide();
    le->addWidget(constantes);
    // Students meet step timers here first: the unit must be plain.
    auto* aide = new QLabel(QStringLiteral("Temporisation : t/x5/3 est vraie quand l'étape 5 "
                                           "est active depuis 3 secondes (durée en secondes)."),
                            groupeEquation);
    aide->setObjectName(QStringLiteral("aideTemporisation"));
    aide->setWordWrap(true);
    aide->setMaximumWidth(Unites(137));
    le->addWidget(aide);
    edit->setToolTip(aide->text());
    l->addWidget(groupeEquation);

    auto* bas = new QHBoxLayout;
    auto* groupeFonction = new QGroupBox(QStringLiteral("Fonction"), this);
    groupeFonction->setObjectName(QStringLiteral("103"));
    auto* lf = new QHBoxLayout(groupeFonction);
    lf->setSpacing(2);
    // Every button of the Fonction group is not auto-default, so Return still reaches OK.
    auto bouton = [&](int id, const QString& texte) {
        auto* b = new QPushButton(texte, groupeFonction);
        b->setObjectName(QString::number(id));
        b->setAutoDefault(false);
        lf->addWidget(b);
        return b;
    };
    auto* plus = bouton(105, QStringLiteral("+"));
    auto* point = bouton(106, QStringLiteral("."));
    for (auto* b : {plus, point})
        b->setFixedWidth(Unites(14) + 8);
    connect(plus, &QPushButton::clicked, this, [this] { Insere(QStringLiteral("+")); });
    connect(point, &QPushButton::clicked, this, [this] { Insere(QStringLiteral(".")); });
    // Each icon button inserts its one-byte code converted by VersQString. The text is captured by
    // value, so each lambda keeps its own.
    const struct {
        int id;
        char code;
        const char* nom;
    } codes[] = {{250, '\xAF', "Négation"}, {251, '\xAD', "Front montant"}, {252, '\xAE', "Front descendant"}};
    for (const auto& c : codes) {
        auto* b = bouton(c.id, QString());
        b->setIcon(ImageCode(c.id));
        b->setIconSize(QSize(32, 32));
        b->setAccessibleName(QString::fromUtf8(c.nom));
        const QString texte = VersQString(std::string(1, c.code));
        connect(b, &QPushButton::clicked, this, [this, texte] { Insere(texte); });
    }
    bas->addWidget(groupeFonction);
    auto* liste = new QPushButton(QStringLiteral("Liste des réceptivités"), this);
    liste->setObjectName(QStringLiteral("102"));
    liste->setAutoDefault(false);
    connect(liste, &QPushButton::clicked, this, &TEquation::ListeNoms);
    bas->addWidget(liste, 0, Qt::AlignBottom);
    l->addLayout(bas);
    AjouteOkAnnuler(l, QStringLiteral("texte.html#receptivite"));
    connect(edit, &EditeurEquation::Refuse, this,
            [this](const QString& caractere) { Signale(MessageRefus(caractere)); });
    // This is connected before the first text goes in, so the initial insertion just clears a
    // message that is not there.
    connect(edit, &QPlainTextEdit::textChanged, this, [this] { EffaceSignal(); });

    origine = equation ? *equation : std::string();
    // An empty equation is shown as "1".
    const std::string montre = origine.empty() ? std::string("1") : origine;
    affiche = VersQString(montre);
    // Typing stops at 255 characters; a longer text from the diagram is shown whole.
    edit->FixeLimite(std::max<int>(255, static_cast<int>(affiche.size())));
    // The limit is at least the text's length, so the whole text fits. `affiche` is then re-read
    // from the edit, so accept compares against exactly what the edit held at the start.
    edit->Insere(affiche);
    affiche = edit->toPlainText();
    if (montre == "1") {
        // The condition that always holds is there to be replaced: typed
        // after, a name would give "1dcy", which still always holds.
        QTextCursor c = edit->textCursor();
        c.select(QTextCursor::Document);
        edit->setTextCursor(c);
    }
    // This is connected only after the first text is in, so the initial insertion does not trigger
    // a reading.
    connect(edit, &QPlainTextEdit::textChanged, this, &TEquation::MontreConstantes);
    edit->setFocus();
}

TEquation::~TEquation() = default;

// The operative part is rebuilt from the current target each time the context changes, and the
// readings are refreshed to match.
void TEquation::ContexteChange()
{
    pop = std::make_unique<POpera>(cible.carte, cible.nomPop, cible.donnees);
    MontreConstantes();
}

// Each constant gives one line. With no operative part yet, or with no constant, the label is
// emptied and hidden.
void TEquation::MontreConstantes()
{
    QStringList lignes;
    if (pop) {
        for (const auto& l : lectureequation::ConstantesLues(VersOctets(edit->toPlainText()), *pop))
            lignes << VersQString(lectureequation::DecritConstante(l));
    }
    constantes->setText(lignes.join(QLatin1Char('\n')));
    constantes->setVisible(!lignes.isEmpty());
}

// Focus goes back to the edit, because clicking a button took it.
void TEquation::Insere(const QString& s)
{
    edit->Insere(s);
    edit->setFocus();
}

// Genre 0 lists the inputs. The picked name goes in at the caret, or not at all when it does not
// fit.
void TEquation::ListeNoms()
{
    std::string nom;
    TListac liste(this, 0, &nom, cible);
    if (Ouvre(liste) == 1 && !nom.empty())
        edit->Insere(VersQString(nom));
    edit->setFocus();
}

void TEquation::accept()
{
    // A refused text keeps the dialog open.
    if (!Ecrivable(edit->toPlainText(), affiche))
        return;
    if (equation) {
        // An empty result is stored as "1".
        std::string texte = TexteRelu(edit->toPlainText(), affiche, origine);
        *equation = texte.empty() ? std::string("1") : texte;
    }
    DialogueElement::accept();
}
