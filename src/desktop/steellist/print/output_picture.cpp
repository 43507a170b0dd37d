// A picture of the graphic lists: the recorded entries replayed into the report as one picture.

#include <algorithm>
#include <cmath>

#include "document/kolt_doc.h"
#include "pgrview/picture_geometry.h"
#include "pgrview/rpq_node.h"
#include "print/display_list.h"
#include "print/page_geometry.h"
#include "print/print_calls.h"
#include "qvx/q/gks_c_api.h"
#include "qvx/report/c_api.h"
#include "reader/tokens.h"
#include "settings/module_settings.h"

namespace {

constexpr int pictureTransformation = 2;
constexpr int nameEscape = -13;
constexpr std::size_t polylineCapacity = 400;
/// Kept free below a picture bounded to a room, tenths of a millimetre: the browser rounds its size to millimetres.
constexpr int roomMargin = 10;

class ReportPictureOutput final : public PictureOutput {
  public:
    void updateWorkstation(int unit) override { gks_update_ws(unit, 1); }
    void clearWorkstation(int unit) override { gks_clear_ws(unit, 1); }
    void selectTransformation(int transformation) override { gks_select_xform(transformation); }
    void setWindow(int transformation, float xmin, float xmax, float ymin, float ymax) override {
        gks_set_window(transformation, xmin, xmax, ymin, ymax);
    }
    void setViewport(int transformation, float xmin, float xmax, float ymin, float ymax) override {
        gks_set_viewport(transformation, xmin, xmax, ymin, ymax);
    }
    void setWorkstationWindow(int unit, float xmin, float xmax, float ymin, float ymax) override {
        gks_set_ws_window(unit, xmin, xmax, ymin, ymax);
    }
    void setWorkstationViewport(int unit, float xmin, float xmax, float ymin, float ymax) override {
        gks_set_ws_viewport(unit, xmin, xmax, ymin, ymax);
    }
    void setLineWidth(float factor) override { gks_set_line_width(factor); }
    void polyline(const std::vector<QPointF>& points) override {
        std::vector<QVX_Point3d> corners;
        corners.reserve(points.size());
        for (const QPointF& point : points) corners.push_back({float(point.x()), float(point.y()), 0});
        const QVX_GksPointList list{int(corners.size()), corners.data()};
        gks_polyline(&list);
    }
    void text(QPointF at, const QString& text) override {
        const QVX_Point3d position{float(at.x()), float(at.y()), 0};
        gks_text(&position, kolt::controlsAsBlanks(text).toUtf8().constData());
    }
    void nameText(const QString& text) override {
        qvx_prt_temp_clear();
        kolt::prtTempText(0, text);
        gks_escape(nameEscape, 0, nullptr);
        qvx_prt_temp_clear();
    }
    void setCharHeight(float height) override { gks_set_char_height(height); }
    void setCharUp(float x, float y) override {
        const float up[2] = {x, y};
        gks_set_char_up(up);
    }
    void setTextAlignment(int horizontal, int vertical) override {
        const int alignment[2] = {horizontal, vertical};
        gks_set_text_align(alignment);
    }
};

/// Replays the entries: polylines, texts and their attributes.
class PictureReplay {
  public:
    PictureReplay(PictureOutput& output, const QStringList& texts) : output_(output), texts_(texts) {}

    void play(const LISTE_PGR& entry) {
        const QPointF point(entry.value1, entry.value2);
        switch (entry.type) {
        case PictureEntry::move:
            flush();
            line_.push_back(point);
            break;
        case PictureEntry::draw:
            // A polyline longer than the picture's point buffer goes out in pieces that share their ends.
            if (line_.size() == polylineCapacity) {
                const QPointF last = line_.back();
                flush();
                line_.push_back(last);
            }
            line_.push_back(point);
            break;
        case PictureEntry::lineWidth:
            flush();
            output_.setLineWidth(float(entry.value1));
            break;
        case PictureEntry::text: drawText(point); break;
        case PictureEntry::textSize: output_.setCharHeight(float(entry.value1)); break;
        case PictureEntry::textAngle: {
            const double angle = entry.value1 * -0.0001;
            output_.setCharUp(float(std::sin(angle)), float(std::cos(angle)));
            break;
        }
        case PictureEntry::alignment: align(entry.value1, entry.value2); break;
        default: break;
        }
    }

    void finish() { flush(); }

  private:
    void flush() {
        if (line_.size() > 1)
            output_.polyline(line_);
        line_.clear();
    }

    void drawText(QPointF at) {
        const QString text = textCount_ < texts_.size() ? texts_[textCount_] : QString();
        output_.text(at, text);
        if (textCount_++ == 0)
            output_.nameText(text);
    }

    void align(int horizontal, int vertical) {
        if (horizontal >= 1 && horizontal <= 3)
            horizontal_ = horizontal;
        if (vertical == 1 || vertical == 4 || vertical == 5)
            vertical_ = vertical;
        output_.setTextAlignment(horizontal_, vertical_);
    }

    PictureOutput& output_;
    const QStringList& texts_;
    std::vector<QPointF> line_;
    int textCount_ = 0;
    int horizontal_ = 1;  // left, top until a picture sets others
    int vertical_ = 1;
};

/// The factor by which a picture `width` x `height` (tenths of a millimetre) is declared smaller so that, turned and
/// fitted to the usable area of `page` as the browser does, it is no higher than `room`; 1 without a room, where it
/// fits, where it stands upright (it then moves to the next page whole, as pictures do) and where it would shrink to
/// under half of its fitted height. Its turned side is bounded itself, so the factor holds whatever share of the
/// page the browser leaves for pictures.
double factorForRoom(float width, float height, int room, const PageGeometry& page) {
    constexpr double leastShare = 0.5;
    if (room <= 0)
        return 1;
    RpqNode picture;
    picture.flags |= RpqFlag::picture;
    picture.width = int(std::ceil(width / 10));
    picture.height = int(std::ceil(height / 10));
    const QSizeF shown = fittedSize(picture, page.g_UsableWidth / 10.0, page.g_UsableHeight / 10.0, FitMode::text);
    const double bound = (room - roomMargin) / 10.0;
    if (!picture.is(RpqFlag::turnedToFit) || shown.height() <= bound || bound < leastShare * shown.height())
        return 1;
    return std::min(1.0, bound / picture.width);
}

}  // namespace

std::unique_ptr<PictureOutput> reportPictureOutput() {
    return std::make_unique<ReportPictureOutput>();
}

void CKoltDoc::OutputPicture() {
    DrawingState& drawing = m_Drawing;
    PageGeometry& page = koltPage();
    if (m_ReportOutput == 1 && m_RecordingSwitch && !drawing.entries.empty())
        sendPicture();
    drawing.texts.clear();
    drawing.entries.clear();
    drawing.heightRoom = 0;
    drawing.resetExtents(page.g_UsableWidth);
}

void CKoltDoc::sendPicture() {
    DrawingState& drawing = m_Drawing;
    PictureOutput& output = *drawing.output;
    PageGeometry& page = koltPage();
    const int unit = m_ReportUnit;
    output.updateWorkstation(unit);
    output.clearWorkstation(unit);
    output.selectTransformation(pictureTransformation);
    drawing.ymin -= 2;
    drawing.ymax += 2;
    const float width = drawing.xmax - drawing.xmin;
    const float height = drawing.ymax - drawing.ymin;
    if (!(width > 0) || !(height > 0))
        return;
    output.setWindow(pictureTransformation, drawing.xmin, drawing.xmax, drawing.ymin, drawing.ymax);
    const double factor = factorForRoom(width, height, drawing.heightRoom, page);
    // A picture declared smaller to fill the room below the text above it fills its page, turned: what follows it
    // starts a new page, and is fitted to that page's room, not to the room its rows would have left upright.
    page.g_PictureY = factor < 1 ? page.g_PageBottom : page.g_PictureY - int(height) - page.g_LineHeight;
    page.g_CurrentY = page.g_PictureY;
    const float vx = width > height ? 1 : width / height;
    const float vy = width > height ? height / width : 1;
    output.setViewport(pictureTransformation, 0, vx, 0, vy);
    const float declared = float(factor) / 10000;
    output.setWorkstationWindow(unit, 0, width * declared, 0, height * declared);
    output.setWorkstationViewport(unit, 0, vx, 0, vy);
    output.selectTransformation(pictureTransformation);
    output.setLineWidth(float(koltModuleSettings().g_PictureLineWidth));
    PictureReplay replay(output, drawing.texts);
    for (const LISTE_PGR& entry : drawing.entries) replay.play(entry);
    replay.finish();
    output.updateWorkstation(unit);
}
