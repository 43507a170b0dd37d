#pragma once
// The geometry of picture pages: a picture node's size and paper, how a picture is fitted into an area (turned
// where that uses the area better), and where a picture lies in a window at a zoom. All of it works on plain
// numbers and nodes, never on a widget, so it is the same for the views, printing and export.
//
// Lengths are millimetres unless a name says pixels.

#include <QPageSize>
#include <QRect>
#include <QSizeF>
#include <QString>

class RpqNode;

/// The picture's width and height in mm, scaled by its scale (per mille) when that is above 0.
int pictureWidthMM(const RpqNode& picture);
int pictureHeightMM(const RpqNode& picture);
/// A picture page whose paper is wider than high.
bool isLandscape(const RpqNode& picture);
/// The paper of the node's page style code; A4 for codes without a paper of their own.
QPageSize::PageSizeId paperSize(const RpqNode& picture);
/// "A4", "A0" to "A6", else the translated "Custom".
QString paperName(const RpqNode& picture);

/// Whether a picture is fitted for the graphic pages or for the text pages.
enum class FitMode { graphic, text };
/// The picture's size fitted into `width` x `height`, its aspect kept. A picture wider than high is turned
/// when the area is higher than wide and the picture would not fit across (from 99 % of its width for graphic
/// pages, 90 % for text pages); turning marks the node (`RpqFlag::turnedToFit`). A graphic rotation of 90 or
/// 270 always exchanges the sides on graphic pages; on text pages a turned or user-rotated node keeps its turn.
QSizeF fittedSize(RpqNode& picture, double width, double height, FitMode mode);

/// The first picture of a module or chapter group; null for other nodes and an empty list.
RpqNode* firstPicture(RpqNode* entry);
/// The picture after this one in its top-level entry's list; null at the end or outside the list.
RpqNode* nextPicture(RpqNode* picture);

/// What fitting a picture into a window depends on.
struct PictureWindow {
    double widthMM = 0;   ///< the picture's size, before its graphic rotation
    double heightMM = 0;
    int rotation = 0;     ///< the graphic rotation in degrees
    int viewportWidth = 0;  ///< pixels
    int viewportHeight = 0;
    double zoomFactor = 1.0;
    QRect previous;  ///< the last picture rectangle; empty before the first layout
    int horizontalValue = 0;
    int horizontalMaximum = 0;
    int verticalValue = 0;
    int verticalMaximum = 0;
};
/// The picture rectangle in the viewport in pixels: the picture fitted whole at 100 %, scaled by the zoom,
/// centred at the first layout and later placed where the scroll bars stand. Empty for a picture without
/// width or height, which is then not drawn.
QRect pictureRect(const PictureWindow& window);

/// A scroll bar's settings for content of `content` pixels in a view of `page` pixels.
struct ScrollRange {
    int maximum = 0;
    int value = 0;
    int pageStep = 1;
    int singleStep = 1;
};
/// The bar for the content, keeping the relative position of the old value (the middle without a range).
ScrollRange scrollRange(int content, int page, int oldValue, int oldMaximum);
