/*
 * Text edits that convert letter case as text arrives and keep out characters a chart cannot hold.
 * EditeurEquation is a multi-line edit forced to lower case and held within limite. It checks
 * typed keys, pastes and input-method commits against CaractereRefuse and emits Refuse instead of
 * inserting. EditeurLigne converts case on typing and on every paste path: the shortcut, the
 * context menu and the middle button. It also keeps its selection when focus leaves, so that
 * Insere, called from elsewhere, can replace it.
 */
#include "dialogues/Editeurs.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextCursor>
#include <memory>

#include "ConversionTexte.h"
#include "GardeTexte.h"

QString ConvertitCasse(const QString& texte, Casse casse)
{
    QString r = texte;
    for (auto& c : r) {
        if (!c.isLetter())
            continue;
        const QChar converti = casse == Casse::Minuscules ? c.toLower() : c.toUpper();
        // A letter whose converted form VersOctets turns into "?" is kept as typed rather than
        // becoming unwritable.
        if (converti != c && VersOctets(QString(converti)) != "?")
            c = converti;
    }
    return r;
}

namespace {

// The key event with its text converted, or null when nothing changes.
std::unique_ptr<QKeyEvent> Converti(QKeyEvent* e, Casse casse)
{
    const QString texte = e->text();
    const QString converti = ConvertitCasse(texte, casse);
    // Keys without text, such as arrows, and text already in the right case pass on unchanged.
    if (texte.isEmpty() || converti == texte)
        return nullptr;
    return std::make_unique<QKeyEvent>(e->type(), e->key(), e->modifiers(), e->nativeScanCode(),
                                       e->nativeVirtualKey(), e->nativeModifiers(), converti,
                                       e->isAutoRepeat(), e->count());
}

bool Imprimable(const QString& texte)
{
    return !texte.isEmpty() && texte.at(0).isPrint();
}

} // namespace

// ---- EditeurEquation ----

EditeurEquation::EditeurEquation(QWidget* parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
}

int EditeurEquation::Place() const
{
    const int longueur = toPlainText().size();
    const QTextCursor c = textCursor();
    // The room left once the selection is replaced. Example: limite 80, text 70, 5 selected gives
    // 80 − (70 − 5) = 15.
    return limite - (longueur - (c.selectionEnd() - c.selectionStart()));
}

bool EditeurEquation::Insere(const QString& s)
{
    if (s.size() > Place()) {
        QApplication::beep();
        return false;
    }
    QTextCursor c = textCursor();
    c.insertText(s);
    setTextCursor(c);
    return true;
}

void EditeurEquation::keyPressEvent(QKeyEvent* e)
{
    // Return without Ctrl or Alt is left for the dialog; Ctrl+Return still reaches the edit.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        e->ignore(); // to the dialog's default button
        return;
    }
    const auto converti = Converti(e, Casse::Minuscules);
    QKeyEvent* k = converti ? converti.get() : e;
    // Shortcuts with Ctrl or Alt skip the character check.
    if (!(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        if (const QString refuse = CaractereRefuse(k->text()); !refuse.isEmpty()) {
            e->accept();
            emit Refuse(refuse);
            return;
        }
    }
    // Only printable text is measured against the room, so Backspace and Delete still work when
    // the edit is full.
    if (Imprimable(k->text()) && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        && k->text().size() > Place()) {
        QApplication::beep();
        e->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(k);
    // The base class handled the converted copy, so its accepted state is copied back to the event
    // the caller propagates.
    e->setAccepted(k->isAccepted());
}

void EditeurEquation::insertFromMimeData(const QMimeData* source)
{
    if (!source || !source->hasText())
        return;
    QString texte = ConvertitCasse(source->text(), Casse::Minuscules);
    if (const QString refuse = CaractereRefuse(texte); !refuse.isEmpty()) {
        emit Refuse(refuse);
        return;
    }
    const int place = Place();
    if (texte.size() > place) {
        QApplication::beep();
        // When the text is already over the limit, the room is negative and the paste becomes
        // empty.
        texte.truncate(place > 0 ? place : 0);
    }
    textCursor().insertText(texte);
    ensureCursorVisible();
}

void EditeurEquation::inputMethodEvent(QInputMethodEvent* e)
{
    const QString refuse = CaractereRefuse(e->commitString());
    if (refuse.isEmpty()) {
        QPlainTextEdit::inputMethodEvent(e);
        return;
    }
    // The composition goes on; only what it gives is not taken.
    QInputMethodEvent sansTexte(e->preeditString(), e->attributes());
    QPlainTextEdit::inputMethodEvent(&sansTexte);
    e->accept();
    emit Refuse(refuse);
}

// ---- EditeurLigne ----

EditeurLigne::EditeurLigne(Casse c, QWidget* parent) : QLineEdit(parent), casse(c)
{
    // Dropped text would escape the conversion; the edit takes typing and pasting.
    setAcceptDrops(false);
}

bool EditeurLigne::Insere(const QString& s)
{
    // The selection saved at focus-out is restored only while focus is elsewhere and the selection
    // still lies inside the text. The saved start is then cleared, so it serves once.
    if (!hasFocus() && !hasSelectedText() && debutSelection >= 0
        && debutSelection + longueurSelection <= text().size())
        setSelection(debutSelection, longueurSelection);
    debutSelection = -1;
    // The room left after the selection is replaced, as in EditeurEquation::Place.
    const int place = maxLength() - (text().size() - selectedText().size());
    if (s.size() > place) {
        QApplication::beep();
        return false;
    }
    insert(s);
    return true;
}

void EditeurLigne::Colle(const QString& texte)
{
    if (!isReadOnly())
        insert(ConvertitCasse(texte, casse)); // the line edit cuts at its limit
}

void EditeurLigne::keyPressEvent(QKeyEvent* e)
{
    if (e->matches(QKeySequence::Paste)) {
        Colle(QApplication::clipboard()->text());
        e->accept();
        return;
    }
    const auto converti = Converti(e, casse);
    if (!converti) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    QLineEdit::keyPressEvent(converti.get());
    e->setAccepted(converti->isAccepted());
}

void EditeurLigne::focusInEvent(QFocusEvent* e)
{
    debutSelection = -1;
    QLineEdit::focusInEvent(e);
}

void EditeurLigne::focusOutEvent(QFocusEvent* e)
{
    // The selection is recorded before the base class handles the focus loss.
    debutSelection = hasSelectedText() ? selectionStart() : -1;
    longueurSelection = selectedText().size();
    QLineEdit::focusOutEvent(e);
}

void EditeurLigne::contextMenuEvent(QContextMenuEvent* e)
{
    std::unique_ptr<QMenu> menu(createStandardContextMenu());
    if (auto* coller = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
        // The standard paste handler is cut off so that a menu paste also passes through Colle and
        // its case conversion.
        disconnect(coller, &QAction::triggered, nullptr, nullptr);
        connect(coller, &QAction::triggered, this,
                [this] { Colle(QApplication::clipboard()->text()); });
    }
    menu->exec(e->globalPos());
}

void EditeurLigne::mouseReleaseEvent(QMouseEvent* e)
{
    QClipboard* pressePapiers = QApplication::clipboard();
    if (e->button() == Qt::MiddleButton && pressePapiers->supportsSelection()) {
        // Without the selection, Colle inserts at the cursor instead of replacing the highlighted
        // text.
        deselect();
        Colle(pressePapiers->text(QClipboard::Selection));
        e->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(e);
}
