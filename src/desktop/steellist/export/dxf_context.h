#pragma once
// The DXF drawing of the graphic lists. One export runs at a time, so the module keeps one context. While its
// mode is 1 the drawing primitives send every text and line here instead of into the report's picture; each
// picture becomes a block, inserted once at its own base point, the blocks laid out on a grid of page cells.

#include <QPointF>
#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "export/dxf_lines.h"

struct DxfParameter;
struct PageGeometry;

/// The "DXF_Parameter" values of the module INI. Distances, margins and heights are tenths of a millimetre.
struct DxfParameters {
    std::array<QString, 10> layerNames{"T__KOLT_Biegeform",     "T__KOLT_Tabelle",        "T__KOLT_Text",
                                       "T__KOLT_Masse",         "T__KOLT_Legende",        "T__KOLT_Mattenumriss",
                                       "T__KOLT_Mattenschnitt", "T__KOLT_Mattenposition", "T__KOLT_MattenPosRahmen",
                                       "T__KOLT_Hilfslinie"};  ///< of layers 16 to 25
    std::array<int, 10> pens{2, 3, 2, 1, 7, 2, 1, 3, 1, 1};
    QString styleName = QStringLiteral("MONOTXT8");
    QString fontFile = QStringLiteral("monotxtd.shx");
    double widthFactor = 0.7;
    double textHeight1 = 35;
    double textHeight2 = 25;
    int columns = 4;
    int distanceX = 2100;
    int distanceY = 2970;
    int topMargin = 50;
    int bottomMargin = 50;
    QString insertLayer = QStringLiteral("0");

    /// The values of the module INI as read; a key that is missing keeps its default.
    static DxfParameters fromSettings(const std::vector<DxfParameter>& settings);
};

/// The layers, by their index in the keyword table.
namespace DxfLayer {
constexpr int bendingForm = 16, table = 17, text = 18, measure = 19, legend = 20, meshContour = 21, cut = 22,
              position = 23, positionFrame = 24, helpLine = 25;
}  // namespace DxfLayer

/// The kinds of blocks, which name them.
namespace DxfBlockKind {
constexpr int meshSketch = 1, listMesh = 2, bendingList = 3, summary = 4, projectTotal = 5;
}  // namespace DxfBlockKind

class DxfContext {
  public:
    /// Empties the drawing and starts the grid and the block numbers again, with the parameters as they are.
    void DxfWriteHeader();
    /// Starts the block of the next picture: `continueFlag` 0 in the next grid cell (farther on where the page
    /// drawn in the current cell is wider than the grid's distance), whose drawing position
    /// `page` then restarts at its top; 1 in the current cell at the current height. The name is the kind's
    /// with its running number and "_" and `segmentName` when that is not empty, cut to 29 characters, blanks
    /// and characters that a DXF name cannot hold as "_". A block still open is ended and inserted first.
    void DxfBeginBlock(int continueFlag, const QString& segmentName, PageGeometry& page);
    /// Ends the open block and inserts it at its base point; nothing when none is open.
    void DxfEndBlockAndInsert();

    /// A TEXT entity at the current point, on the current layer.
    void writeText(const QString& text);
    /// A LINE entity on the current layer.
    void writeLine(double x1, double y1, double x2, double y2);

    /// Entry `index` of the keyword table: the section and entity names and "Continuous" (0 to 15), the
    /// layer names as the parameters give them (16 to 25), the block kinds (26 to 30); empty beyond.
    QString DxfKeyword(int index) const;
    /// Appends `code` and keyword `index` to `out`.
    void DxfWriteKeyword(DxfLines& out, int code, int index) const;

    /// The whole file: the header and tables, one section with every block, one with every insertion (and
    /// any entity drawn outside a block), and the end. An open block is to be ended first.
    std::vector<QByteArray> fileLines() const;

    int g_DxfMode = 0;      ///< 1 while the export runs
    double g_DxfScale = 1;  ///< page units to DXF units
    int g_DxfColumn = 0;
    int g_DxfOffsetX = 0, g_DxfOffsetY = 0;  ///< of the current grid cell, page units
    int g_DxfLayer = 0;                      ///< index of the next entity's layer in the keyword table
    double g_DxfPointX = 0, g_DxfPointY = 0;
    double g_DxfTextHeight = 0, g_DxfTextAngle = 0;
    int g_DxfHJust = 0, g_DxfVJust = 0;
    int g_DxfBlockKind = DxfBlockKind::meshSketch;
    std::array<int, 5> g_DxfBlockCount{};
    QString g_DxfBlockName;
    double g_DxfInsertX = 0, g_DxfInsertY = 0;
    DxfParameters parameters;

  private:
    struct Block {
        DxfLines lines;
    };
    /// Starts an entity of keyword `type` on the current layer, in the open block or else among the
    /// insertions.
    DxfLines& beginEntity(int type);
    QString layerName(int index) const;
    void writeTables();
    /// The x of the next cell of the current grid row, in page units.
    int nextColumnX() const;
    /// The y of the next grid row, in page units.
    int nextRowY() const;
    /// The largest x and the least y that the text `content` at the current point reaches, by its alignment,
    /// height and angle, in DXF units.
    QPointF textReach(const QString& content) const;
    /// Takes the point (`x`, `y`) into the extent of the current cell and row when a block is open.
    void drawnAt(double x, double y);

    DxfLines tables_;
    std::vector<Block> blocks_;
    bool blockOpen_ = false;
    /// The largest x drawn in the current grid cell, in DXF units; none before anything is drawn there.
    std::optional<double> cellRight_;
    /// The least y drawn in the current grid row, in DXF units; none before anything is drawn there.
    std::optional<double> rowBottom_;
    DxfLines inserts_;
};

DxfContext& koltDxf();
