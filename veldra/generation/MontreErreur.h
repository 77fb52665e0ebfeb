#pragma once

#include <vector>

class SGrafcet;
class veldraWindowView;

// Shows the elements an entry of the generation dialog is about in the view
// that generated: the view goes to selection mode and selects them as a drag
// over their anchors would, scrolls so that the first one (all of them when
// they fit) is in the window, and takes the focus, its window brought
// forward. Elements no longer in the chart (it was edited since the
// generation) are left out; when none is left, nothing changes but a beep,
// and false is returned.
bool MontreErreur(veldraWindowView& vue, const std::vector<SGrafcet*>& elements);
