#pragma once
// The picture of one bending-list row: the bar's outline with a label on every segment, the projections of
// inclined legs, angle marks and bend angles, the mandrel symbol, the connecting elements and the notes of some
// shapes. Labels are placed first, then the picture is laid below the row and drawn.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "bending/bending_geometry.h"
#include "bending/bending_list.h"
#include "bending/shape_labels.h"

class CKoltDoc;

namespace kolt {

/// What a row hands to its picture.
struct PictureRequest {
    int listKind = 1;          ///< 1 bars, 2 meshes
    float mandrelRadius = 0;   ///< display units at scale 1; 0 none
    int position = 0;
    int specialPoint = none;
    bool mandrelWanted = false;  ///< the mandrel cell was written
    QString mandrelText;
    float barDiameter = 0;  ///< mm; 0 for meshes
};

/// A line of the table of a spiral, a round spiral or a round stirrup, placed against the table's right edge.
struct NoteCell {
    int x = 0;     ///< display units from the table's right edge: the text's left end, or its right end
    int line = 0;  ///< from the table's first line down
    QString text;
    int alignHorizontal = 3;  ///< 1 left at `x`, 3 right at `x`
};

/// The table that shape `shape` prints with its picture, empty for shapes without one.
std::vector<NoteCell> shapeTable(const CKoltDoc& doc, const BIEGEFORM& shape);

/// The width of `cells` as printed, display units: from the left end of the leftmost text to the right edge.
int shapeTableWidth(const std::vector<NoteCell>& cells);

/// Whether the picture column holds `cells` at its right beside the picture, leaving the picture some room; else
/// they stand under the picture.
bool shapeTableBeside(const CKoltDoc& doc, const std::vector<NoteCell>& cells);

/// The lines that the table of the current shape takes under its picture, with the room above it; 0 where it
/// stands beside the picture or the shape has none.
int shapeTableLinesUnder(const CKoltDoc& doc);

/// The lines of the note at the right of the picture column of shape `shape`: the hook lengths of a stirrup
/// without a value row (`valueRow` false), the closing angle of a stirrup; empty for other shapes.
QStringList sideNoteLines(const CKoltDoc& doc, const BIEGEFORM& shape, bool valueRow);

/// The lines of the note of the current shape where the picture, as wide as the column, would run under it and
/// so starts below it; 0 where the note stands clear of the picture or there is none.
int sideNoteLinesOverPicture(const CKoltDoc& doc, bool valueRow);

/// A label's text as the picture shows it, and its size in list units.
struct SegmentLabel {
    QString text;
    int millimetres = 0;
    float width = 0;
    float height = 0;
};

class ShapePicture {
  public:
    ShapePicture(CKoltDoc& doc, const PictureRequest& request);
    /// Draws the picture below the row; the y one line below the table beside the picture of the shapes 30, 31 and
    /// 33, else 0.
    int draw();

  private:
    // Notes beside the picture.
    int drawNotes();
    /// Draws the table of a spiral or a round stirrup beside the picture; the y one line below it.
    int drawTableBeside(int right, int top);
    /// Draws the table under the picture where the column does not hold it beside, and lowers the row below it.
    void drawTableUnder();
    /// Draws `text` at `x`, `y`; the x of its left end.
    int drawNoteText(int x, int y, const QString& text, int alignHorizontal = 3);
    /// Makes the picture smaller where it would run under the table beside it and the column leaves room for
    /// both.
    void keepClearOfTable();

    // Labels.
    void placeSegmentLabels();
    void placeSegmentLabel(int i, bool& firstLabelled);
    void placeProjections(int i, int segment, int side, int ownMillimetres, PlanePoint from, PlanePoint to);
    void placeProjection(const SegmentLabel& label, float x, float y, double angle, int mode);
    void placeSpecialLabels();
    void placeRoundBendRadius();
    void placeDoubleHairpinLabel();
    void placeAngleMarks();
    void placeFreeFormBendAngles();
    void PlaceAngleMark(double degrees, float x, float y, float fx, float fy, int mode);
    SegmentLabel FormatSegmentLabel(float value, int label, int kind, int pointNumber) const;
    bool IsSegmentLabelPlaced(int segment) const;
    void addLabel(float x, float y, double angle, int mode, const QString& text, int alignH, int alignV);
    /// The label number of a projection of `segment`, whose label lies on `side` (1 or -1); -51 for "---",
    /// 0 where the projection shows its value.
    int projectionLetter(int segment, int side, bool horizontal) const;

    // The outline.
    void chooseMandrelVertex();
    void separateOverlappingLegs();
    void moveEdge(int edge, float offset);
    void placePicture();
    void DrawShapeLabels();
    void drawOutline();
    void drawRoundBendLines();
    void drawMandrelSymbol();
    void drawConnections();
    void DrawConnectionSymbol(const ::ConnectionSymbol& symbol);
    void drawMeshBendingAxis();

    // Helpers.
    PlanePoint at(int i) const;  ///< point i with its draw offsets, list units
    float value(int k) const;    ///< segment value k of the shape
    int flag(int k) const;
    int roundBendStart() const;
    void plot(int kind, float x, float y);  ///< display units relative to the picture origin
    void drawAt(float x, float y, const QString& text, int alignH, int alignV);

    CKoltDoc& doc_;
    PictureRequest request_;
    BendingGeometry& geometry_;
    std::vector<BIEGEPUNKT>& points_;
    const BIEGEFORM& shape_;
    int H_;
    float scale_;
    Extents extents_;  ///< display units
    ShapeLabels& labels_;
    double lastAngle_ = 0;  ///< the text direction used last, for bend angles that have none
    int mandrelVertex_ = 0;
    float mandrelRadius_ = 0;
    int originX_ = 0, originY_ = 0;
    std::vector<NoteCell> table_;   ///< of a spiral or a round stirrup
    int tableLayer_ = 0;            ///< the drawing layer the table's texts go on
    std::optional<int> tableLeft_;  ///< the left end of the table beside the picture, display units
    int besideBottom_ = 0;          ///< the y below the notes or table beside the picture; 0 where there are none
};

}  // namespace kolt
