/*
 * Turns a command's index into a toolbar icon by picking one of four XPM pictures compiled in as
 * string arrays and having Qt parse it into a pixmap.
 */
#include "plugin/action_icons.h"

#include <QPixmap>

namespace {

// Every picture: "." transparent, "r" red, "k" black.
#define KOLT_ICON_COLOURS "16 16 3 1", ". c None", "r c #D01010", "k c #000000"

/// Three small boxes, each followed by a line.
const char* const settingsIcon[] = {
    KOLT_ICON_COLOURS,
    "................", "rrrr............", "r..r.kkkkkkkkkk.", "r..r............", "rrrr............",
    "................", "rrrr............", "r..r.kkkkkkkkkk.", "r..r............", "rrrr............",
    "................", "rrrr............", "r..r.kkkkkkkkkk.", "r..r............", "rrrr............",
    "................"};

/// A sum sign beside lines.
const char* const summaryIcon[] = {
    KOLT_ICON_COLOURS,
    "................", "rrrrrr..........", "rr...r...kkkkkk.", ".rr.............", "..rr.....kkkkkk.",
    "...rr...........", "....rr...kkkkkk.", "...rr...........", "..rr.....kkkkkk.", ".rr.............",
    "rr...r...kkkkkk.", "rrrrrr..........", "................", ".........kkkkkk.", "................",
    "................"};

/// A delta sign beside lines.
const char* const differenceIcon[] = {
    KOLT_ICON_COLOURS,
    "................", "................", "...r.....kkkkkk.", "...r............", "..r.r....kkkkkk.",
    "..r.r...........", ".r...r...kkkkkk.", ".r...r..........", "r.....r..kkkkkk.", "r.....r.........",
    "rrrrrrr..kkkkkk.", "................", ".........kkkkkk.", "................", "................",
    "................"};

/// Stacked bars beside lines.
const char* const batchIcon[] = {
    KOLT_ICON_COLOURS,
    "................", "rrrrrrr.........", "rrrrrrr..kkkkkk.", "................", ".rrrrrrr........",
    ".rrrrrrr.kkkkkk.", "................", "..rrrrrrr.......", "..rrrrrrr.kkkkk.", "................",
    "...rrrrrrr......", "...rrrrrrr.kkkk.", "................", "....rrrrrrr.....", "....rrrrrrr.kkk.",
    "................"};

#undef KOLT_ICON_COLOURS

// The position in this table is the index that callers pass, so reordering or inserting a picture
// shifts the icons of the commands after it. A new picture has to be listed here to be reachable;
// the bounds check follows the table's size by itself.
const char* const* const icons[] = {settingsIcon, summaryIcon, differenceIcon, batchIcon};

}  // namespace

QIcon commandIcon(int index) {
    // With four pictures, 0 to 3 pass, while -1 or 4 gives a null icon instead of a read outside
    // the table. The cast keeps the comparison signed.
    if (index < 0 || index >= static_cast<int>(std::size(icons)))
        return {};
    // The pixmap is parsed from the XPM text anew on each call, and QPixmap needs a running
    // QGuiApplication, so this can't serve static initialisation.
    return QIcon(QPixmap(icons[index]));
}
