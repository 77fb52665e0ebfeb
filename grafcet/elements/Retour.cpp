/*
 * A return link from its anchor (x, y) to an end held in rect.right and rect.bottom. Deplace moves
 * all of it unless modif is 1, when only the start moves and modif is reset; DeplaceFin moves only
 * the end.
 */
#include "elements/Retour.h"

Retour::Retour(short px, short py) : SGrafcet(RETOUR, px, py, px, px + 40, py + 6) {}

Retour::Retour(TPoint a) : Retour(static_cast<short>(a.x), static_cast<short>(a.y)) {}

Retour::Retour(TPoint a, const TRect& r) : SGrafcet(RETOUR, a, r) {}

Retour::Retour(TPoint debut, TPoint coin, TPoint fin)
    : SGrafcet(RETOUR, static_cast<short>(debut.x), static_cast<short>(debut.y), coin.x, fin.x,
               fin.y)
{
}

Retour::Retour(const Retour* autre) : SGrafcet(autre) {}

Retour& Retour::operator=(const Retour* autre)
{
    SGrafcet::operator=(autre);
    return *this;
}


bool Retour::Test(TPoint p)
{
    // The start and the point just below it always hit.
    if ((p.x == x && p.y == y) || (p.x == x && p.y == y + 1))
        return true;
    // Both vertical bounds are exclusive.
    if (!(rect.bottom < p.y && p.y < rect.top))
        return false;
    // The band reaches 5 past rect.left on the side away from the end: left 100, right 140 accepts
    // x from 95 to 139.
    if (rect.left < rect.right)
        return rect.left - 5 <= p.x && p.x < rect.right;
    if (rect.left > rect.right)
        return rect.right < p.x && p.x <= rect.left + 5;
    return false;
}

void Retour::Deplace(short dx, short dy)
{
    if (modif != 1) {
        SGrafcet::Deplace(dx, dy);
        return;
    }
    // Only the start follows the chain it leaves; the column and the target stay.
    x = static_cast<short>(x + dx);
    y = static_cast<short>(y + dy);
    rect.top += dy;
    // Reset, so a later Deplace moves the whole link.
    modif = 0;
}

void Retour::DeplaceFin(short dx, short dy)
{
    rect.right += dx;
    rect.bottom += dy;
}
