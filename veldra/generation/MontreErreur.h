#pragma once

#include <vector>

class QWidget;
class SGrafcet;
class veldraWindowView;

// Shows the elements an entry of the generation dialog is about in the view
// that generated: the view goes to selection mode and selects them as a drag
// over their anchors would, scrolls so that the first one (all of them when
// they fit) is in the window, and takes the focus, its window brought
// forward. Elements no longer in the chart (it was edited since the
// generation) are left out; when none is left, nothing changes but a beep,
// and false is returned. `devant`, when given, is a window that must not hide
// what is shown (the generation dialog the click came from): when it covers
// the first element, it moves aside, beside the element, staying on screen.
bool MontreErreur(veldraWindowView& vue, const std::vector<SGrafcet*>& elements, QWidget* devant = nullptr);
