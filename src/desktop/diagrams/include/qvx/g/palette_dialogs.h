#pragma once
// The palette dialogs of the graphics library.

/// Opens the modal dialog of the numbered palettes with palette `index` (0 to 3) shown; OK stores all four.
/// Answers 1 for OK, else 0.
int qvx_glib_palette(int index);

class QString;
class QWidget;

/// Opens the modal dialog of the named palettes on the palette `*name` (the first one when there is none of
/// that name); OK stores all palettes and writes the chosen palette's name into `*name`. Answers 1 for OK,
/// else 0.
int qvx_glib_palette_ex(QString* name);
int qvx_glib_palette_ex(QString* name, QWidget* parent);
