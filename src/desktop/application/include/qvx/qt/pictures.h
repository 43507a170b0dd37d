#pragma once
// The small pictures of the desktop libraries, named by id: program symbols (ids 1 to 1000), command
// pictures (ids above 1000), the logo banner and the language flags.
//
// `size` selects the variant: 16 the normal picture, 32 (bit 0x20) the large one where there is one, 256
// (bit 0x100) the logo set, in which id 0 is the 242 x 45 banner and every other id the maker's logo. An
// unknown id gives the maker's logo. Pixmaps and icons come in the standard sizes 16, 24 and 32: a picture
// of another size is drawn at the top left of the next larger standard square, filled with the opaque
// colour 255/0/170; one larger than 32 both ways stays as it is.

#include <QIcon>
#include <QList>
#include <QPixmap>

/// The picture's XPM data, owned by the library.
const char* const* qvx_qt_xpmptr(int id, int size);
/// The picture, from the library's resources where it has one there, in a standard size.
QPixmap qvx_qt_pixmap(int id, int size);
/// The icon of the picture and its large variant, completed to every standard size.
QIcon qvx_qt_icon(int id, int size);
/// A copy of the icon that delivers 16, 24 and 32 pixels, scaling its 32-pixel picture where it has none.
/// An icon without any picture is answered as it is.
QIcon qvx_qt_add_missing_icon_sizes(const QIcon& icon);

/// The flag of a UI language number (20 x 16, or 32 x 20 with size bit 32 where there is one); numbers
/// without a flag give the Hungarian one.
QPixmap qvx_qt_flag(int language, int size);
const char* const* qvx_qt_flagptr(int language, int size);

/// The pixmaps side by side from the left, as high as the first; null for an empty list.
QPixmap qvx_qt_composePixmaps(const QList<QPixmap>& pixmaps);
