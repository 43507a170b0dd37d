// Closing a steel-list document: the DXF drawing of its graphic lists, the list files beside the steel list,
// their copies for the drawing program in the temporary folder, and the totals in the project database.

#include "document/kolt_doc.h"
#include "document/text_files.h"
#include "plugin/kolt_globals.h"
#include "settings/options.h"

namespace {

constexpr int convertDiameterSigns = 1;

}  // namespace

void CKoltDoc::OnCloseDocument() {
    takeSettingsInForce();
    if (m_Options.m_DxfErzeugen)
        ExportDxf();
    if (!m_ProjectTotal) {
        writeListFiles();
        writeProjectDatabase();
    }
    koltTrace(QStringLiteral("Ende Schreiben MDB"));
    CDocument::OnCloseDocument();
}

QString CKoltDoc::filesFolder() const {
    return folderAsRead(m_strDocFolder, m_strReadFolder);
}

void CKoltDoc::writeListFiles() {
    CheckProjectFolder();
    const QString base = filesFolder() + m_SteelListBaseName;
    const KoltModuleOptions& options = koltModuleOptions();
    WriteByteLines(base + QStringLiteral(".abs"), m_Options.m_BewehrungsdatenBVBS, m_aBvbsLines, 0);
    WriteTextLines(base + QStringLiteral(".lst"), 1, m_Output.steelListText, 0);
    WriteTextLines(base + QStringLiteral(".tx0"), options.g_StahllisteSpeichern, m_Output.barSchedule,
                   convertDiameterSigns);
    WriteTextLines(base + QStringLiteral(".tx1"), options.g_MattenlisteSpeichern, m_Output.meshList,
                   convertDiameterSigns);
    DeleteTempTextFiles(3);
    const QString temp = koltTempFolder();
    if (temp.isEmpty())
        return;
    WriteTempTextLines(temp + QStringLiteral("/kolt.tx0"), options.g_StahllisteSpeichern, m_Output.barSchedule);
    WriteTempTextLines(temp + QStringLiteral("/kolt.tx1"), options.g_MattenlisteSpeichern, m_Output.meshList);
}
