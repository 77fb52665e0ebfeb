/*
 * Holds a component record, each one taken in through CopieComposant so its texts end in zeros;
 * the rank follows a Composant copy but is never taken from a bare record.
 */
#include "variables/Composant.h"

Composant::Composant() : comp{} {}

Composant::Composant(const composant& c) : comp{}
{
    CopieComposant(comp, c);
}

Composant::Composant(const Composant& autre) : comp{}, rang(autre.rang)
{
    CopieComposant(comp, autre.comp);
}

Composant& Composant::operator=(const Composant& autre)
{
    CopieComposant(comp, autre.comp);
    rang = autre.rang;
    return *this;
}

void Composant::LComposant(composant& out) const
{
    out = comp;
}

void Composant::MComposant(const composant& c)
{
    CopieComposant(comp, c);
}

bool Composant::operator==(const Composant& autre) const
{
    // Only labels count, compared within their 16-byte field.
    return std::strncmp(comp.label, autre.comp.label, sizeof comp.label) == 0;
}
