#pragma once
// The palette dialogs of the graphics library.

/// Opens the modal dialog of the numbered palettes with palette `index` (0 to 3) shown; OK stores all four.
/// Answers 1 for OK, else 0.
int qvx_glib_palette(int index);
