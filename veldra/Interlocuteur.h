#pragma once

class QDialog;

// How the editor runs what it asks the user: a dialog, run modally, answers
// 1 when it was closed by OK and 2 otherwise. The application gives the
// windows the real one; the tests give a fake one that fills in and
// answers the dialogs without an event loop.
class Interlocuteur {
public:
    virtual ~Interlocuteur() = default;
    virtual int Dialogue(QDialog& dialogue) = 0;
};

// The real one: the dialog's own modal loop.
class InterlocuteurQt : public Interlocuteur {
public:
    int Dialogue(QDialog& dialogue) override;
};
