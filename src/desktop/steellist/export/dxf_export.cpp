// Writing the graphic lists of a document as one DXF drawing: the lists are drawn again with the DXF drawing
// as their sink, each picture a block in its own cell of a grid of pages.

#include <QFile>
#include <QFileInfo>

#include "document/kolt_doc.h"
#include "export/dxf_context.h"
#include "print/page_geometry.h"
#include "reader/record_fields.h"
#include "settings/module_settings.h"
#include "settings/options.h"

namespace {

constexpr int commaInNameMessage = 221;
constexpr int convertDiameterSigns = 1;
constexpr double dxfLineSpacing = 1.5;

/// The DXF mode and the page's usable height for the time of an export; both are given back on every way out.
class DxfExportScope {
  public:
    explicit DxfExportScope(const DxfParameters& parameters) : page_(koltPage()), usableHeight_(page_.g_UsableHeight) {
        page_.g_UsableHeight = parameters.bottomMargin + parameters.topMargin + parameters.distanceY;
        // The line and text heights stay as the cells set them until the next report starts.
        page_.g_LineHeight = int(parameters.textHeight1 * dxfLineSpacing);
        page_.g_CharHeight = int(parameters.textHeight2 * dxfLineSpacing);
        koltDxf().g_DxfMode = 1;
    }
    ~DxfExportScope() {
        koltDxf().g_DxfMode = 0;
        page_.g_UsableHeight = usableHeight_;
    }
    DxfExportScope(const DxfExportScope&) = delete;
    DxfExportScope& operator=(const DxfExportScope&) = delete;

  private:
    PageGeometry& page_;
    int usableHeight_;
};

}  // namespace

void CKoltDoc::DxfWriteHeader() {
    koltDxf().DxfWriteHeader();
}

void CKoltDoc::DxfBeginBlock(int continueFlag) {
    koltDxf().DxfBeginBlock(continueFlag, m_SegmentName, koltPage());
}

void CKoltDoc::DxfEndBlockAndInsert() {
    koltDxf().DxfEndBlockAndInsert();
}

QString CKoltDoc::DxfFileName() {
    QString folder = filesFolder();
    QString base = m_SteelListBaseName;
    if (m_ProjectTotal) {
        // A project total has no steel list: its drawing goes beside its report.
        const QFileInfo report(m_strProjectReportFile);
        folder = m_strProjectReportFile.isEmpty() ? QString() : report.path() + QLatin1Char('/');
        base = m_strProjectReportFile.isEmpty() ? QString() : report.completeBaseName();
    }
    if (base.isEmpty())
        return {};
    if (base.contains(QLatin1Char(','))) {
        kolt::fields::showMessage(commaInNameMessage);
        base.replace(QLatin1Char(','), QLatin1Char('_'));
    }
    return folder + base + QStringLiteral(".dxf");
}

void CKoltDoc::ExportDxf() {
    const QString file = DxfFileName();
    if (file.isEmpty())
        return;
    RemoveFileBeside(file);
    DxfContext& dxf = koltDxf();
    dxf.parameters = DxfParameters::fromSettings(koltModuleSettings().dxf);
    {
        const DxfExportScope scope(dxf.parameters);
        dxf.g_DxfBlockCount.fill(0);
        DxfWriteHeader();
        PageGeometry& page = koltPage();
        page.g_CurrentY = -dxf.parameters.topMargin;
        page.g_PageBottom = page.g_CurrentY - page.g_UsableHeight;

        if (m_Options.m_Schneideskizze)
            OutputMeshCutSketch();
        const KoltModuleOptions& module = koltModuleOptions();
        if (m_Options.m_Biegeliste > 0)
            OutputBendingList();
        if (module.g_SummeBiegeListe > 0) {
            OutputSummaryBendingList(QString());
            OutputCountTable();
        }
        if (module.g_SummeBiegeListe2 & 1)
            OutputWeightTable(QString());
        if (koltDiameterSummary().show > 0)
            OutputProjectTotalByDiameter();
        // A list that left its last picture open still gets it inserted.
        DxfEndBlockAndInsert();
    }
    WriteByteLines(file, 1, dxf.fileLines(), convertDiameterSigns, EmptyLines::kept);
}
