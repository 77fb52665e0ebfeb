// The equation edit control: its face and its text limit.
#include "TEditEqua.h"

#include "GardeTexte.h"

#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QRawFont>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

#include <limits>

namespace {

// Types each character as a key press carrying that text, as a keyboard or
// an input method delivers it (QTest::keyClicks only handles Latin-1).
void Tape(QWidget* w, const QString& texte)
{
    for (QChar c : texte) {
        if (c.unicode() < 0x80)
            QTest::keyClicks(w, QString(c));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

} // namespace

// Comes first in the program: the control must register the font itself.
TEST(TEditEqua, FirstUserOfTheFaceShowsTheSymbolGlyphs)
{
    TEditEqua edit(nullptr, 101, 256);
    EXPECT_EQ(edit.Identifiant(), 101);

    const QFontInfo info(edit.font());
    EXPECT_EQ(info.family(), QStringLiteral("VELDRA"));
    EXPECT_EQ(info.weight(), QFont::Normal);
    EXPECT_FALSE(info.italic());

    // The codes and their display characters draw our arrows and overbar.
    const QRawFont brute = QRawFont::fromFont(edit.font());
    ASSERT_TRUE(brute.isValid());
    EXPECT_EQ(brute.familyName(), QStringLiteral("VELDRA"));
    for (auto [code, affiche] : {std::pair{0xAD, 0x2191}, {0xAE, 0x2193}, {0xAF, 0x203E}}) {
        const auto glyphes = brute.glyphIndexesForString(QString(QChar(code)) + QChar(affiche));
        ASSERT_EQ(glyphes.size(), 2);
        EXPECT_NE(glyphes[0], 0u) << std::hex << code;
        EXPECT_EQ(glyphes[0], glyphes[1]) << std::hex << code;
    }

    // A second control registers nothing new and gets the same face.
    TEditEqua autre(nullptr, 102, 10);
    EXPECT_EQ(QFontInfo(autre.font()).family(), QStringLiteral("VELDRA"));
}

TEST(TEditEqua, SetupKeepsTheInheritedSizeAndIsRepeatable)
{
    QWidget parent;
    QFont grand = parent.font();
    grand.setPointSize(31);
    grand.setBold(true);
    parent.setFont(grand);
    TEditEqua edit(&parent, 1, 20);
    edit.SetupWindow();
    EXPECT_EQ(edit.font().pointSize(), 31);
    EXPECT_EQ(edit.font().weight(), QFont::Normal);
    EXPECT_EQ(QFontInfo(edit.font()).family(), QStringLiteral("VELDRA"));
}

TEST(TEditEqua, TypingStopsAtTheLimitMinusOne)
{
    const QString arrows = QStringLiteral("\u2191\u2193\u203E");
    const struct
    {
        unsigned int limite;
        QString tape;
        QString attendu;
    } cas[] = {
        {6, QStringLiteral("abcdefgh"), QStringLiteral("abcde")},
        {2, QStringLiteral("ab"), QStringLiteral("a")},
        {1, QStringLiteral("ab"), QString()},
        // The equation characters count as one character each and arrive as
        // typed.
        {3, arrows + QStringLiteral("a"), arrows.left(2)},
        {10, QStringLiteral("\u203Ea.\u2191b"), QStringLiteral("\u203Ea.\u2191b")},
        // No limit of its own, and no wrap-around for the largest limit.
        {0, QString(300, QLatin1Char('x')), QString(300, QLatin1Char('x'))},
        {std::numeric_limits<unsigned int>::max(), QStringLiteral("abc"), QStringLiteral("abc")},
    };
    for (const auto& c : cas) {
        TEditEqua edit(nullptr, 101, c.limite);
        Tape(&edit, c.tape);
        EXPECT_EQ(edit.text(), c.attendu) << "limit " << c.limite;
        // The owner inserting text obeys the same limit.
        edit.clear();
        edit.insert(c.tape);
        EXPECT_EQ(edit.text(), c.attendu) << "limit " << c.limite << ", inserted";
    }
}

// Which characters a chart's text refuses, and what the user is told.
TEST(GardeTexte, FindsTheFirstCharacterAChartCannotHoldAndSaysWhy)
{
    const struct {
        QString texte, deja, refuse;
    } cas[] = {
        {QStringLiteral("dcy.a0"), {}, {}},
        // The code page beyond Latin-1, and the codes' arrows and overline.
        {QString::fromUtf8("€œŒŸ‰ éà"), {}, {}},
        {QString::fromUtf8("↑a.↓b+‾c"), {}, {}},
        {QString::fromUtf8("abłő"), {}, QString::fromUtf8("ł")},
        // A character outside the basic plane is named whole.
        {QString::fromUtf8("a😀"), {}, QString::fromUtf8("😀")},
        // The bytes of these three are the equation codes.
        {QString::fromUtf8("a®"), {}, QString::fromUtf8("®")},
        {QString::fromUtf8("\u00AD"), {}, QString::fromUtf8("\u00AD")},
        // What was there already is let through.
        {QString::fromUtf8("ab\uFFFDł"), QString::fromUtf8("\uFFFD"), QString::fromUtf8("ł")},
        {QString::fromUtf8("ab\uFFFD"), QString::fromUtf8("x\uFFFD"), {}},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(CaractereRefuse(c.texte, c.deja), c.refuse) << c.texte.toStdString();
    }
    EXPECT_EQ(MessageRefus(QString::fromUtf8("ł")),
              QString::fromUtf8("« ł » (U+0142) ne peut pas s'écrire dans un grafcet : ses textes n'ont que les "
                                "caractères de Windows-1252 (ceux du français, €, œ…). Rien n'a été inséré."));
    EXPECT_TRUE(MessageRefus(QString::fromUtf8("😀"), false).startsWith(QString::fromUtf8("« 😀 » (U+1F600)")));
    EXPECT_TRUE(MessageRefus(QString::fromUtf8("😀"), false).endsWith(QStringLiteral("Remplacez-le pour valider.")));
    EXPECT_TRUE(MessageRefus(QString::fromUtf8("®")).contains(QStringLiteral("fronts et à la négation")));
}

// Typed or pasted, a character a chart cannot hold does not reach the
// control, which beeps and says why in a tooltip at the caret.
TEST(TEditEqua, RefusesWhatAChartCannotHoldAndSaysWhy)
{
    TEditEqua edit(nullptr, 101, 256);
    edit.show();
    auto* garde = qobject_cast<const GardeTexte*>(edit.validator());
    ASSERT_NE(garde, nullptr);
    QSignalSpy refus(garde, &GardeTexte::Refuse);
    Tape(&edit, QString::fromUtf8("a\u2191ł€"));
    EXPECT_EQ(edit.text(), QString::fromUtf8("a\u2191€"));
    ASSERT_EQ(refus.size(), 1);
    EXPECT_EQ(refus.at(0).at(0).toString(), QString::fromUtf8("ł"));
    EXPECT_EQ(QToolTip::text(), MessageRefus(QString::fromUtf8("ł")));

    QApplication::clipboard()->setText(QString::fromUtf8("b😀c"));
    edit.paste();
    EXPECT_EQ(edit.text(), QString::fromUtf8("a\u2191€"));
    ASSERT_EQ(refus.size(), 2);
    EXPECT_EQ(QToolTip::text(), MessageRefus(QString::fromUtf8("😀")));
    QApplication::clipboard()->setText(QStringLiteral("bc"));
    edit.paste();
    EXPECT_EQ(edit.text(), QString::fromUtf8("a\u2191€bc"));
}
