// The drawing primitives of the graphic lists. They draw on one canvas with two sinks: the report's picture,
// which records the entries while recording is on, and the DXF drawing, which takes every text and line while
// an export runs. The lists draw the same way for both; the DXF mode alone picks the sink.

#include "print/display_list.h"

#include <algorithm>
#include <cmath>

#include "document/kolt_doc.h"
#include "export/dxf_context.h"
#include "print/core_settings.h"
#include "print/page_geometry.h"
#include "qvx/q/c_api.h"
#include "settings/module_settings.h"

using kolt::runningHeadSetting;

namespace {

QPointF dxfPoint(const DxfContext& dxf, int x, int y) {
    return {(x + dxf.g_DxfOffsetX) * dxf.g_DxfScale, (y + dxf.g_DxfOffsetY) * dxf.g_DxfScale};
}

/// The vertical alignment of a text whose point is its top.
constexpr int topAligned = 1;
/// The height of a text's glyphs, descenders included, in character heights.
constexpr double glyphBoxHeight = 1.2;

bool drawingIntoDxf() {
    return koltDxf().g_DxfMode == 1;
}

}  // namespace

void DrawingState::widen(int x, int y) {
    xmin = std::min(xmin, float(x));
    xmax = std::max(xmax, float(x));
    ymin = std::min(ymin, float(y));
    ymax = std::max(ymax, float(y));
}

void DrawingState::resetExtents(int usableWidth) {
    xmin = 0;
    xmax = float(usableWidth - 2);
    ymin = 1e20f;
    ymax = -1e20f;
}

void CKoltDoc::setCurrentEntry(int type, int value1, int value2) {
    m_Drawing.current.type = type;
    m_Drawing.current.value1 = value1;
    m_Drawing.current.value2 = value2;
    m_Drawing.current.text = m_TextBuffer;
}

bool CKoltDoc::recordingPicture() const {
    return m_RecordingSwitch && !drawingIntoDxf();
}

void CKoltDoc::recordCurrentEntry() {
    if (recordingPicture())
        m_Drawing.entries.push_back(m_Drawing.current);
}

void CKoltDoc::DrawText(int x, int y) {
    setCurrentEntry(PictureEntry::text, x, y);
    m_Drawing.widen(x, y);
    if (recordingPicture()) {
        m_Drawing.entries.push_back(m_Drawing.current);
        m_Drawing.texts.push_back(m_TextBuffer);
    }
    const int width = int(m_TextBuffer.size()) * koltPage().g_CharWidth;
    int end = x;
    switch (m_AlignHorizontal) {
    case 1: end = x + width; break;
    case 2: end = x + width / 2; break;
    case 3: end = x - width; break;
    default: break;
    }
    m_Drawing.current.value1 = end;
    m_Drawing.widen(end, y);
    // A text hung from its point lies below it: the picture reaches down to the foot of its descenders, so that
    // its last line stands inside the picture's frame.
    if (m_AlignVertical == topAligned)
        m_Drawing.widen(x, y - int(std::ceil(m_TextHeight * glyphBoxHeight)));
    if (drawingIntoDxf()) {
        DxfContext& dxf = koltDxf();
        const QPointF point = dxfPoint(dxf, x, y);
        dxf.g_DxfPointX = point.x();
        dxf.g_DxfPointY = point.y();
        dxf.writeText(m_TextBuffer);
    }
}

void CKoltDoc::PlotTo(int kind, int x, int y) {
    setCurrentEntry(kind, x, y);
    m_Drawing.widen(x, y);
    recordCurrentEntry();
    if (!drawingIntoDxf())
        return;
    DxfContext& dxf = koltDxf();
    const QPointF point = dxfPoint(dxf, x, y);
    if (kind != PictureEntry::move)
        dxf.writeLine(dxf.g_DxfPointX, dxf.g_DxfPointY, point.x(), point.y());
    dxf.g_DxfPointX = point.x();
    dxf.g_DxfPointY = point.y();
}

void CKoltDoc::SetTextAlignment(int horizontal, int vertical) {
    if (m_AlignRecording && !drawingIntoDxf()) {
        setCurrentEntry(PictureEntry::alignment, horizontal, vertical);
        m_Drawing.entries.push_back(m_Drawing.current);
    }
    m_AlignHorizontal = horizontal;
    m_AlignVertical = vertical;
    if (!drawingIntoDxf())
        return;
    DxfContext& dxf = koltDxf();
    if (horizontal >= 1 && horizontal <= 3)
        dxf.g_DxfHJust = horizontal - 1;
    if (vertical == 1)
        dxf.g_DxfVJust = 3;
    else if (vertical == 5)
        dxf.g_DxfVJust = 1;
    else if (vertical == 4)
        dxf.g_DxfVJust = 0;
}

void CKoltDoc::GetTextAlignment(int& horizontal, int& vertical) const {
    horizontal = m_AlignHorizontal;
    vertical = m_AlignVertical;
}

void CKoltDoc::SetTextSize(int sizeClass) {
    const PageGeometry& page = koltPage();
    DxfContext& dxf = koltDxf();
    const double dxfHeight1 = dxf.parameters.textHeight1;
    const double dxfHeight2 = dxf.parameters.textHeight2;
    int height = m_TextHeight;
    switch (sizeClass) {
    case 1:
        height = page.g_LineHeight;
        dxf.g_DxfTextHeight = dxf.g_DxfScale * dxfHeight1;
        break;
    case 2:
        height = page.g_CharHeight;
        dxf.g_DxfTextHeight = dxf.g_DxfScale * dxfHeight2;
        break;
    case 3:
        height = page.g_TextHeight3;
        dxf.g_DxfTextHeight = dxf.g_DxfScale * dxfHeight2 * page.textFactor3;
        break;
    case 4:
        height = page.g_TextHeight4;
        dxf.g_DxfTextHeight = dxf.g_DxfScale * dxfHeight2 * page.textFactor4;
        break;
    default: break;
    }
    m_TextHeight = height;
    setCurrentEntry(PictureEntry::textSize, height, m_Drawing.current.value2);
    recordCurrentEntry();
}

void CKoltDoc::SetLineWidth(bool picture) {
    const KoltModuleSettings& settings = koltModuleSettings();
    setCurrentEntry(PictureEntry::lineWidth, picture ? settings.g_PictureLineWidth : settings.g_TableLineWidth, 0);
    recordCurrentEntry();
}

void CKoltDoc::DrawHorizontalLine(int y) {
    DxfContext& dxf = koltDxf();
    const int layer = dxf.g_DxfLayer;
    dxf.g_DxfLayer = DxfLayer::table;
    SetLineWidth(false);
    PlotTo(PictureEntry::move, 0, y);
    PlotTo(PictureEntry::draw, koltPage().g_TableWidth, y);
    dxf.g_DxfLayer = layer;
}

void CKoltDoc::ResetDrawingOrigin() {
    if (drawingIntoDxf())
        return;
    PageGeometry& page = koltPage();
    page.g_CurrentY = 0;
    page.g_PictureY = 0;
    page.g_PageBottom = qvx_q_get_param(runningHeadSetting) * page.g_LineHeight - page.g_UsableHeight;
}

void CKoltDoc::GetTextExtent(int& width, int& height) const {
    width = int(m_TextBuffer.size()) * koltPage().g_CharWidth;
    height = koltPage().g_CharHeight;
}

void CKoltDoc::SetTextDirection(double radians) {
    constexpr double entryUnits = 10000.0;
    setCurrentEntry(PictureEntry::textAngle, int(radians * entryUnits), 0);
    recordCurrentEntry();
    // DXF texts turn in whole tenths of a degree.
    koltDxf().g_DxfTextAngle = std::trunc(radians * 180.0 / M_PI * 10.0) / 10.0;
}
