// The drawing primitives of the graphic lists: each sets the current entry, records it while recording is on,
// and in a DXF export writes the matching entity.

#include "print/display_list.h"

#include <algorithm>
#include <cmath>

#include "document/kolt_doc.h"
#include "print/core_settings.h"
#include "print/dxf_state.h"
#include "print/page_geometry.h"
#include "qvx/q/c_api.h"
#include "settings/module_settings.h"

using kolt::runningHeadSetting;

namespace {

QPointF dxfPoint(const DxfState& dxf, int x, int y) {
    return {(x + dxf.g_DxfOffsetX) * dxf.g_DxfScale, (y + dxf.g_DxfOffsetY) * dxf.g_DxfScale};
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

void CKoltDoc::recordCurrentEntry() {
    if (m_RecordingSwitch)
        m_Drawing.entries.push_back(m_Drawing.current);
}

void CKoltDoc::DrawText(int x, int y) {
    setCurrentEntry(PictureEntry::text, x, y);
    m_Drawing.widen(x, y);
    if (m_RecordingSwitch) {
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
    DxfState& dxf = koltDxf();
    if (dxf.g_DxfMode == 1) {
        const QPointF point = dxfPoint(dxf, x, y);
        dxf.g_DxfPointX = point.x();
        dxf.g_DxfPointY = point.y();
        if (dxf.writeText)
            dxf.writeText(dxf, m_TextBuffer);
    }
}

void CKoltDoc::PlotTo(int kind, int x, int y) {
    setCurrentEntry(kind, x, y);
    m_Drawing.widen(x, y);
    recordCurrentEntry();
    DxfState& dxf = koltDxf();
    if (dxf.g_DxfMode != 1)
        return;
    const QPointF point = dxfPoint(dxf, x, y);
    if (kind != PictureEntry::move && dxf.writeLine)
        dxf.writeLine(dxf, dxf.g_DxfPointX, dxf.g_DxfPointY, point.x(), point.y());
    dxf.g_DxfPointX = point.x();
    dxf.g_DxfPointY = point.y();
}

void CKoltDoc::SetTextAlignment(int horizontal, int vertical) {
    if (m_AlignRecording) {
        setCurrentEntry(PictureEntry::alignment, horizontal, vertical);
        m_Drawing.entries.push_back(m_Drawing.current);
    }
    m_AlignHorizontal = horizontal;
    m_AlignVertical = vertical;
    DxfState& dxf = koltDxf();
    if (dxf.g_DxfMode != 1)
        return;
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
    DxfState& dxf = koltDxf();
    int height = m_TextHeight;
    switch (sizeClass) {
    case 1:
        height = page.g_LineHeight;
        dxf.g_DxfTextHeight = dxf.g_DxfScale * dxf.textHeight1;
        break;
    case 2:
        height = page.g_CharHeight;
        dxf.g_DxfTextHeight = dxf.g_DxfScale * dxf.textHeight2;
        break;
    case 3:
        height = page.g_TextHeight3;
        dxf.g_DxfTextHeight = dxf.g_DxfScale * dxf.textHeight2 * page.textFactor3;
        break;
    case 4:
        height = page.g_TextHeight4;
        dxf.g_DxfTextHeight = dxf.g_DxfScale * dxf.textHeight2 * page.textFactor4;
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
    DxfState& dxf = koltDxf();
    const int layer = dxf.g_DxfLayer;
    dxf.g_DxfLayer = dxfTableLayer;
    SetLineWidth(false);
    PlotTo(PictureEntry::move, 0, y);
    PlotTo(PictureEntry::draw, koltPage().g_TableWidth, y);
    dxf.g_DxfLayer = layer;
}

void CKoltDoc::ResetDrawingOrigin() {
    if (koltDxf().g_DxfMode == 1)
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
