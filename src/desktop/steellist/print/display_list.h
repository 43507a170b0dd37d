#pragma once
// The display list of the graphic lists: the primitives record entries, and each picture replays them into
// the report through the graphic calls.

#include <QPointF>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

/// One display-list entry; the kinds are those of `PictureEntry`.
struct LISTE_PGR {
    int type = 0;
    int value1 = 0;
    int value2 = 0;
    QString text;  ///< a copy of the current entry's text; the replay does not use it
};

/// The kinds of display-list entries.
namespace PictureEntry {
constexpr int move = 0;       ///< ends the polyline, starts a new one at (x, y)
constexpr int draw = 1;       ///< adds (x, y) to the polyline
constexpr int lineWidth = 2;  ///< ends the polyline; value1 the line width
constexpr int text = 11;      ///< the next text of the text list at (x, y)
constexpr int textSize = 12;  ///< value1 the text height
constexpr int textAngle = 13; ///< value1 the angle in 1/10000 radian
constexpr int alignment = 14; ///< horizontal (1 left, 2 centre, 3 right), vertical (1 top, 4 base, 5 bottom)
}  // namespace PictureEntry

/// The graphic calls through which a picture reaches the report.
class PictureOutput {
  public:
    virtual ~PictureOutput() = default;
    virtual void updateWorkstation(int unit) = 0;
    virtual void clearWorkstation(int unit) = 0;
    virtual void selectTransformation(int transformation) = 0;
    virtual void setWindow(int transformation, float xmin, float xmax, float ymin, float ymax) = 0;
    virtual void setViewport(int transformation, float xmin, float xmax, float ymin, float ymax) = 0;
    virtual void setWorkstationWindow(int unit, float xmin, float xmax, float ymin, float ymax) = 0;
    virtual void setWorkstationViewport(int unit, float xmin, float xmax, float ymin, float ymax) = 0;
    virtual void setLineWidth(float factor) = 0;
    virtual void polyline(const std::vector<QPointF>& points) = 0;
    virtual void text(QPointF at, const QString& text) = 0;
    /// Hands the picture's first text to the report as the picture's name (escape -13).
    virtual void nameText(const QString& text) = 0;
    virtual void setCharHeight(float height) = 0;
    virtual void setCharUp(float x, float y) = 0;
    virtual void setTextAlignment(int horizontal, int vertical) = 0;
};

/// Takes every graphic call and draws nothing: for a run that wants the lists without their pictures, and the
/// base of an output that keeps only some of the calls.
class NoPictureOutput : public PictureOutput {
  public:
    void updateWorkstation(int) override {}
    void clearWorkstation(int) override {}
    void selectTransformation(int) override {}
    void setWindow(int, float, float, float, float) override {}
    void setViewport(int, float, float, float, float) override {}
    void setWorkstationWindow(int, float, float, float, float) override {}
    void setWorkstationViewport(int, float, float, float, float) override {}
    void setLineWidth(float) override {}
    void polyline(const std::vector<QPointF>&) override {}
    void text(QPointF, const QString&) override {}
    void nameText(const QString&) override {}
    void setCharHeight(float) override {}
    void setCharUp(float, float) override {}
    void setTextAlignment(int, int) override {}
};

/// The graphic calls of the report library.
std::unique_ptr<PictureOutput> reportPictureOutput();

/// The drawing state of one document; the report switches and the alignment are the document's own.
struct DrawingState {
    LISTE_PGR current;               ///< the entry last set by a primitive
    std::vector<LISTE_PGR> entries;  ///< recorded since the last picture
    QStringList texts;               ///< one per text entry, in order
    float xmin = 0, xmax = 0, ymin = 1e20f, ymax = -1e20f;
    int printSwitch = 0;  ///< 1: FormatLength also prints what it formats
    /// The room below the text above the next picture on its page, tenths of a millimetre. A picture the browser
    /// turns to fit it to the page is declared smaller where it would not fit there. 0: no bound; each picture
    /// sent clears it.
    int heightRoom = 0;
    /// Where pictures go; the report library's calls unless a test replaces them.
    std::shared_ptr<PictureOutput> output = reportPictureOutput();

    void widen(int x, int y);
    /// The extents of a fresh picture: the usable width, and no height.
    void resetExtents(int usableWidth);
};
