// The entry control's corrections of a time code: a field pulled back into its range and
// the index bounds, and the field whose unit carries a step past a field's end.
#pragma once

#include "timecode/timecode_math.h"

namespace zev {

// Corrects the member that field nField shows, and no other, so that it lies within the
// field's range and the frame index within nLowerBd..nUpperBd (as far as that member can
// bring it). True when the field must be shown again; false when the text typed may stand:
// nothing needed correcting, or, below the lower bound, a single digit 1-9 typed (bTyping)
// whose tens digit may still be completed into the range of the two bounds' values of the
// field (which are then stored already). A field number outside the shown members changes
// nothing and answers false.
bool CorrectField(TimeCodeFields& fields, int nField, int nEdits, int nFramesPerSecond,
                  int nLowerBd, int nUpperBd, bool bTyping);

// The field, from nFromField toward the frames, whose unit a step from nIndex toward
// nBound (up when bUp) can take without passing it; -1 when nIndex stands at or beyond the
// bound already, or no field's unit fits.
int CarryField(int nIndex, int nFromField, int nEdits, int nFramesPerSecond, int nBound, bool bUp);

} // namespace zev
