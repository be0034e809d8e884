// The memory screen of the scaled modes as a window onto a sheet twice as wide: the strip moves
// left when the window moves right over the sheet, which costs a pointer a row rather than a copy
// of the whole screen, and the sheet is copied back to its start only when the window reaches its
// end.
#pragma once

#include <allegro.h>

// The sheet under the memory screen, owned by the run that draws on it.
struct ScreenSheet {
  BITMAP* bitmap = nullptr;
  int at = 0;             // the sheet column under the screen's left edge
  long long shifted = 0;  // columns the strip has moved left since the sheet began
};

// Puts the memory screen, which must be paper, onto a sheet of paper. Says why not.
bool StartSheet(ScreenSheet* sheet);

// The stroke's scroll, after its painting of the columns fed in at the right: the same pixels as
// the copy, those columns paper after it. The context is the ScreenSheet, so that it serves as a
// mode's or a recording's scroll hook as it stands.
void MoveSheet(void* sheet, int pixels);

// Frees the screen and its sheet.
void EndSheet(ScreenSheet* sheet);
