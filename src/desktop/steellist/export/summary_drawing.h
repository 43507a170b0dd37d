#pragma once
// What the summary tables share: the start of a table, a new page, frame lines and placed texts. Coordinates
// are page units, y falling downwards.

#include <QString>
#include <functional>
#include <vector>

class CKoltDoc;
struct MATERIAL_TYP;
struct STAB_TYP;

namespace kolt::summary {

/// Horizontal alignments of a placed text.
enum class Align { left = 1, centre = 2, right = 3 };

/// Empties the picture, switches recording (also of alignments) on, sends nothing pending and switches the
/// print switch off.
void startTable(CKoltDoc& doc);
/// The print library's heading reset and the drawing origin at the top of a page.
void newPage(CKoltDoc& doc);
/// Bounds the table drawn next from `top` down to the room below `top` on its page: a table wide enough for the
/// browser to turn it would otherwise be fitted to the whole page and leave the page head above it alone.
void keepBelow(CKoltDoc& doc, int top);
/// A third of the table text height, the margin of texts from their column borders.
int textMargin();
/// `shipped`, or, where a text of `characters` characters standing `margin` inside one of the column's lines would
/// come nearer to the other line than a blank, the width that holds it so (measured as `widthHolding` does).
int columnWidthFor(int shipped, int characters, int margin);
/// `shipped`, or, where a caption of `characters` characters centred in the column would come nearer to either of its
/// lines than half the text margin, the width that holds it so.
int centredWidthFor(int shipped, int characters);
/// The width a table's frame needs for `title`, printed at text height `height`, centred in it a text margin from
/// either side.
int titleWidthFor(const QString& title, int height);
/// Whether a DXF export is drawing.
bool drawingDxf();

/// `text` at (x, y) with the alignment, on its base line.
void placeText(CKoltDoc& doc, const QString& text, int x, int y, Align align);
/// A frame line on the table layer with the table line width; the layer is given back after it.
void frameLine(CKoltDoc& doc, int x, int top, int bottom);

/// The bar types that a grade's table lists: of its steel grade, listed, and with a straight or machined
/// length or with `allDiameters`. The summary bending list takes the grade's name before the
/// unprocessed-bars mark (`matchBaseGrade`), the weight table the whole name.
std::vector<const STAB_TYP*> gradeBarTypes(const CKoltDoc& doc, const MATERIAL_TYP& grade, bool matchBaseGrade,
                                           bool allDiameters);

/// Whether `forEachBarGrade` with the same arguments finds a grade to draw.
bool anyBarGrade(CKoltDoc& doc, int gradeIndex, bool matchBaseGrade, bool allDiameters);

/// Calls `draw` for each bar steel grade, or only for grade `gradeIndex` when it is not -1, that lists bar types,
/// with those types (as `gradeBarTypes` gives them). For every grade, each first takes back the sums its own
/// tables left in the bar types (`CKoltDoc::TakeBackBarTypeSums`).
void forEachBarGrade(CKoltDoc& doc, int gradeIndex, bool matchBaseGrade, bool allDiameters,
                     const std::function<void(const MATERIAL_TYP&, const std::vector<const STAB_TYP*>&)>& draw);

/// The weight of `length` metres (or millimetres, or inches, as the length was printed) of `type`.
double printedLengthWeight(const CKoltDoc& doc, const STAB_TYP& type, double length);

/// The unit the tables print lengths in, as `FormatLength` formats them: "inch" in inch mode, else the "mm" text of
/// the summary bending list's section in millimetre mode and its "m" text otherwise.
QString lengthUnit(const CKoltDoc& doc);

}  // namespace kolt::summary
