#pragma once
// Where the printed lists put things on the page. All lengths are whole tenths of a millimetre; y is 0 at the
// top of the page body, below the running head, and negative downwards. Every document of the module shares
// one page: the last report started sets it.

#include <QRectF>

/// The page as the report's printer and layout give it.
struct PageMeasures {
    int columns = 0;          ///< characters of a line in the usable area
    int lines = 0;            ///< lines of a page in the usable area
    double lineHeightMM = 0;  ///< height of a text line
    QRectF area;              ///< the usable area, millimetres
    int pointSize = 0;        ///< of the printer font
};

struct PageGeometry {
    int g_CharsPerLine = 0;
    int g_LinesPerPage = 0;
    int g_LineHeight = 0;
    int g_LineUnit = 0;  ///< the line height in the proportion of the usable area
    int g_CharHeight = 0;
    int g_CharWidth = 0;
    float g_ColumnScale = 0;
    int g_UsableWidth = 0;
    int g_UsableHeight = 0;
    int g_TextHeight3 = 0;
    int g_TextHeight4 = 0;
    float textFactor3 = 1;  ///< the report's size factors behind g_TextHeight3 and g_TextHeight4
    float textFactor4 = 1;

    // The drawing position.
    int g_CurrentY = 0;    ///< y of the next line or table row
    int g_PictureY = 0;    ///< y below the last picture
    int g_PageBottom = 0;  ///< lowest y of the page body
    int g_TableWidth = 0;  ///< width of the table being drawn
};

PageGeometry& koltPage();

/// The width a character of the tables' text (text size 2) takes on the printed page: the advance of the report's
/// fixed-pitch font at the text's height. `g_CharWidth`, which the extents of a picture count, is wider, so a
/// column fitted to it would be needlessly wide.
int printedCharWidth(const PageGeometry& page);
/// The advance of a character printed at text height `height`, as `printedCharWidth` measures it.
int charWidthAt(int height);

/// The width that holds a text of `characters` characters of width `charWidth` with one character of room beside
/// it, so that it never touches the text of the next column.
int widthHolding(int characters, int charWidth);

/// Sets the page values of `page` from `measures` and the two text-size factors of the options; the drawing
/// position is left as it is.
void applyPageMeasures(PageGeometry& page, const PageMeasures& measures, float sizeFactor1, float sizeFactor2);
