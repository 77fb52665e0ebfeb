#include "GardeTexte.h"

#include <QLineEdit>

#include "platform/Cp1252.h"

namespace {

// Whether the one character `c` has a byte in a chart's text (the codes'
// arrows and overline included), through the one codec.
bool Ecrivable(const QString& c)
{
    std::string octets;
    return Utf8VersCp1252(c.toStdString(), octets);
}

// The characters of `texte`, a surrogate pair taken as one.
template <class F>
QString Cherche(const QString& texte, F refuse)
{
    for (qsizetype i = 0; i < texte.size();) {
        const qsizetype n = texte.at(i).isHighSurrogate() && i + 1 < texte.size() ? 2 : 1;
        const QString c = texte.mid(i, n);
        if (refuse(c))
            return c;
        i += n;
    }
    return QString();
}

QString Point(const QString& c)
{
    const auto ucs = c.toUcs4();
    return ucs.isEmpty() ? QString() : QStringLiteral("U+%1").arg(ucs.front(), 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace

QString CaractereRefuse(const QString& texte, const QString& deja)
{
    return Cherche(texte, [&deja](const QString& c) { return !Ecrivable(c) && !deja.contains(c); });
}

QString MessageRefus(const QString& caractere, bool aLaSaisie)
{
    // The soft hyphen, the registered sign and the macron have a byte, but
    // that byte is an equation code.
    const char16_t u = caractere.size() == 1 ? caractere.at(0).unicode() : 0;
    const QString raison = u == 0xAD || u == 0xAE || u == 0xAF
                               ? QStringLiteral("son octet y est réservé aux fronts et à la négation")
                               : QStringLiteral("ses textes n'ont que les caractères de Windows-1252 "
                                                "(ceux du français, €, œ…)");
    return QStringLiteral("« %1 » (%2) ne peut pas s'écrire dans un grafcet : %3. %4")
        .arg(caractere, Point(caractere), raison,
             aLaSaisie ? QStringLiteral("Rien n'a été inséré.") : QStringLiteral("Remplacez-le pour valider."));
}

GardeTexte::GardeTexte(QObject* parent) : QValidator(parent) {}

QValidator::State GardeTexte::validate(QString& texte, int&) const
{
    const QString c = CaractereRefuse(texte, QStringLiteral("\uFFFD"));
    if (c.isEmpty())
        return Acceptable;
    emit Refuse(c);
    return Invalid;
}

GardeTexte* GardeTexte::Garde(QLineEdit* edit)
{
    auto* garde = new GardeTexte(edit);
    edit->setValidator(garde);
    return garde;
}
