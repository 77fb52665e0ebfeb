#pragma once

#include "variables/RecordComposant.h"

// A component of an operative part. Two components are the same signal when
// their labels are equal (case matters).
class Composant {
public:
    Composant();
    explicit Composant(const composant& c);
    Composant(const Composant& autre);
    Composant& operator=(const Composant& autre);

    void LComposant(composant& out) const;
    const composant& LComposant() const { return comp; }
    void MComposant(const composant& c);

    bool operator==(const Composant& autre) const;

    // The step rank of a step variable or step timer, which the one-byte
    // field of the record cannot hold beyond 255; -1 for every other
    // component (its `indice` is then the number to use).
    int LRang() const { return rang; }
    void MRang(int r) { rang = r; }

private:
    composant comp;
    int rang = -1;
};
