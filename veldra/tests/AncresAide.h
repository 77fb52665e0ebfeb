#pragma once

#include <QFile>
#include <QSet>
#include <QString>
#include <QTextBlock>
#include <QTextDocument>

// The anchors a help page really offers the help window: those Qt's rich
// text keeps once the page is read, which is what scrolling to an anchor
// looks for, not what the HTML text seems to say.
inline QSet<QString> AncresAide(const QString& chemin)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QTextDocument document;
    document.setHtml(QString::fromUtf8(f.readAll()));
    QSet<QString> ancres;
    // As the text browser looks for them: anchor formats of blocks and fragments.
    auto garde = [&ancres](const QTextCharFormat& f) {
        if (f.isAnchor())
            for (const QString& nom : f.anchorNames())
                ancres.insert(nom);
    };
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        garde(b.charFormat());
        for (auto it = b.begin(); !it.atEnd(); ++it)
            garde(it.fragment().charFormat());
    }
    return ancres;
}
