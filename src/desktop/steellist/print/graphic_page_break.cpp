// The page break of the graphic lists: the picture so far is sent and the list goes on at the top of the next
// page, under the cutting sketch's kept heading or the bending list's table head.

#include "bending/bending_list.h"
#include "document/kolt_doc.h"
#include "export/dxf_context.h"
#include "print/page_geometry.h"

namespace {

/// The list kinds of the bending lists' head text files.
constexpr int barBendingFiles = 6, meshBendingFiles = 7;

}  // namespace

void CKoltDoc::ContinuePictureOnNewPage() {
    const int kind = m_BendingList.listKind;
    const bool bendingList = kind != GraphicListKind::sketch;
    if (bendingList)
        DrawBendingListColumnLines();
    SetTextSize(1);
    SetTextAlignment(1, 1);
    OutputPicture();
    ResetDrawingOrigin();
    if (koltDxf().g_DxfMode == 1) {
        DxfEndBlockAndInsert();
        DxfBeginBlock(0);
    }
    if (bendingList) {
        PrintBendingListHead(m_aListHeadFile[kind == BendingListKind::meshes ? meshBendingFiles : barBendingFiles]);
        return;
    }
    PageGeometry& page = koltPage();
    page.g_CurrentY -= page.g_LineHeight;
    koltDxf().g_DxfLayer = DxfLayer::text;
    m_TextBuffer = m_Sketch.continuationHeading;
    DrawText(0, page.g_CurrentY);
    SetTextSize(2);
}
