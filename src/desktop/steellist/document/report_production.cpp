// Turning an opened steel list into the report file that the browser shows.

#include "document/kolt_doc.h"
#include "plugin/ini_access.h"
#include "plugin/kolt_globals.h"
#include "plugin/kolt_module_plugin.h"
#include "print/core_settings.h"
#include "print/page_geometry.h"
#include "qvx/q/program.h"
#include "qvx/q/settings.h"
#include "qvx/qt/plain_file.h"
#include "qvx/report/line_printer.h"
#include "qvx/report/workstations.h"
#include "qvx/t/user_dialogs.h"
#include "reader/record_fields.h"
#include "reader/unread_list.h"
#include "settings/checked_option.h"
#include "settings/module_settings.h"

using kolt::reportUnit;
using kolt::linesPerPageSetting;
using kolt::charactersPerLineSetting;
using kolt::reportUnitSetting;
using kolt::programNameSetting;
using kolt::reportTitleText;
using kolt::nameTextsSetting;
using kolt::reportStartText;

namespace {

constexpr int reportFileKind = qvx::report::metafile_output;

// titleText and differenceTitleText are positions in m_aLanguageTexts, read only after a check of
// its size; fileProblem and errorWord are numbers for showMessage and koltString.
constexpr int titleText = 1;
constexpr int fileProblem = 226;
constexpr int errorWord = 227;
constexpr int differenceTitleText = 10;

void setSetting(int number, int value) {
    qvx::q::settings().set_value(number, value);
}

/// Gives the report the title of the language texts.
void setReportTitle(const QString& title) {
    setSetting(nameTextsSetting, 1);
    setSetting(programNameSetting, 2);
    qvx::q::set_program_text(reportTitleText, title.toUtf8().toStdString());
    setSetting(programNameSetting, 1);
}

/// The factor of a bending list's "PosFakt" record, its last one, which holds hundredths.
float positionFactor(const TableLayout& layout) {
    // A last column of width 150 gives 1.5. With one column or none the factor stays 1, which
    // leaves the character height as it is.
    return layout.columns.size() > 1 ? static_cast<float>(layout.columns.back().m_Breite * 0.01) : 1.0f;
}

bool succeeded(qvx::report::WorkstationStatus status) {
    return status == qvx::report::WorkstationStatus::done;
}

/// Runs `print` into the report file open on `unit` and closes it; false when the file could not be activated
/// or written.
bool printAndClose(int unit, const std::function<void()>& print) {
    auto& stations = qvx::report::workstations();
    if (!succeeded(stations.activate(unit))) {
        // The caller has already opened the unit, so it is closed here too, though nothing was
        // printed.
        stations.close(unit);
        return false;
    }
    setSetting(reportUnitSetting, unit);
    qvx::report::start_report_module();
    print();
    // The report is closed on every way out, also when a list printer ended the output early, so that the
    // unit is free for the next report.
    setSetting(reportUnitSetting, -unit);
    // Kept in a variable so that the close below runs even after a failed deactivation; either
    // failure makes the result false.
    const bool deactivated = succeeded(stations.deactivate(unit));
    return succeeded(stations.close(unit)) && deactivated;
}

}  // namespace

// ReadProjectLink must come early: it sets m_ProjectTotal, which picks the branch below, and the
// folder and base name that the report path is built from. A project total leaves before the
// catalogue tables and the list reader are reached.
bool CKoltDoc::OnOpenDocument(const QString& path) {
    koltTrace(QStringLiteral("OnOpenDocument"));
    // When listUnopenedAs already has a reason, the base class is not called; when only the base
    // class fails, there is no reason and the list is shown as missing.
    if (const auto met = kolt::listUnopenedAs(path); met || !CDocument::OnOpenDocument(path)) {
        kolt::showListNotRead(path, met.value_or(QVX_QT_Unopened::missing));
        return false;
    }
    if (!ReadProjectLink(path) || !ChooseNormIni())
        return false;
    m_strListFile = path;
    if (m_ProjectTotal) {
        ReadModuleIni();
        // Held until the settings are kept, which happens here even when the report could not be
        // written; RebuildReport keeps them only after success.
        const bool written = writeProjectTotalReport();
        keepSettingsInForce();
        return written;
    }
    ReadModuleSettings();
    if (!LoadCatalogueTables() || !ReadKltFile(path))
        return false;
    // Only the last extension is replaced: plan.v2.klt gives plan.v2.rpq in the list's folder.
    m_strReportFile = m_strDocFolder + m_SteelListBaseName + QStringLiteral(".rpq");
    // PrepareAfterRead returns 1 on every path, so the result of opening rests on RebuildReport.
    return PrepareAfterRead() && RebuildReport();
}

bool CKoltDoc::writeProjectTotalReport() {
    m_strProjectReportFile = m_strProjectFolder + m_strProjectDbName + QStringLiteral(".rpq");
    m_SortProjects =
        kolt::checkedWholeOption(QStringLiteral("Optionen/Options"), QStringLiteral("SortProjekte/SortProjects"),
                                 QStringLiteral("1"), QVX_KoltGlobals::instance()->moduleIni);
    InitLanguage();
    startPage();
    setReportTitle(m_aLanguageTexts.size() > titleText ? m_aLanguageTexts[titleText] : QString());
    ReadSummaryFile();
    qvx::q::set_program_text(reportStartText, "1");
    return writeReportFile(m_strProjectReportFile, [this] {
        {
            // The inner block ends the capture before the summary by diameter, so the lines of
            // that summary do not go into m_Output.
            const KoltCaptureScope capture(m_Output);
            PrintProjectTotal();
        }
        if (koltDiameterSummary().show > 0) {
            m_ReportOutput = 1;
            m_AlignRecording = 0;
            OutputProjectTotalByDiameter();
        }
    });
}

// The two settings copy values of the page, so the layout has to be set up first.
void CKoltDoc::startPage() {
    InitPageLayout();
    setSetting(linesPerPageSetting, koltPage().g_LinesPerPage);
    setSetting(charactersPerLineSetting, koltPage().g_CharsPerLine);
}

int CKoltDoc::PrepareAfterRead() {
    startPage();
    DeleteTempTextFiles(3);
    ReadListLayouts();
    // The column widths follow the longest marks and the diameters, which are known only now that the list is read.
    MeasureBarPositions();
    buildColumnRecords(m_strLanguageFile);
    ReadOptions();
    MarkOverlengthPositions();
    SumWeightsBySteelGrade();
    return 1;
}

// Hands the printer's status on as a number; writeReportFile takes 0 as opened.
int CKoltDoc::OpenReportFile(int unit, const QString& path, int kind) {
    return static_cast<int>(qvx::report::workstations().open(unit, path.toUtf8().toStdString(), kind));
}

// Returns 1 also when m_RecordingSwitch is 0 and no file is written, so 1 does not prove a new
// report; 0 means that writing failed.
int CKoltDoc::CreateReport() {
    m_ReportOutput = 1;
    m_AlignRecording = 0;
    startPage();
    PageGeometry& page = koltPage();
    page.textFactor3 = positionFactor(m_Layouts[int(LayoutTable::barList)]);
    // Worked out after startPage, from the character height of the page. The cast drops the
    // fraction: a height of 25 with a factor of 0.75 gives 18.
    page.g_TextHeight3 = static_cast<int>(page.g_CharHeight * page.textFactor3);
    page.textFactor4 = positionFactor(m_Layouts[int(LayoutTable::meshList)]);
    page.g_TextHeight4 = static_cast<int>(page.g_CharHeight * page.textFactor4);
    setReportTitle(m_aLanguageTexts.size() > titleText ? m_aLanguageTexts[titleText] : QString());
    SortSpacersByMark();
    BuildMountPartKeys();
    m_Options.m_RecomputeSketch = 1;
    m_Options.m_RebuildReport = 1;
    qvx::q::set_program_text(reportStartText, "1");
    if (m_RecordingSwitch == 0)
        return 1;
    if (!writeReportFile(m_strReportFile, [this] { printReport(); }))
        return 0;
    // The switch is cleared only if m_ReportOutput is still 1 after printing; otherwise the next
    // CreateReport writes the file again.
    if (m_ReportOutput == 1)
        m_RecordingSwitch = 0;
    return 1;
}

bool CKoltDoc::writeReportFile(const QString& path, const std::function<void()>& print) {
    m_ReportUnit = reportUnit;
    const QString problem = QStringLiteral(": ") + path + QStringLiteral(", ") + koltString(errorWord);
    // Asked before the unit is opened, so a refused path never reaches the printer and print is
    // not run.
    if (writesOverSteelList(path)) {
        kolt::fields::showMessage(fileProblem, problem + QStringLiteral(": ") + whyNotWritten(path));
        return false;
    }
    if (OpenReportFile(m_ReportUnit, path, reportFileKind) == 0 && printAndClose(m_ReportUnit, print))
        return true;
    // The printer may give no reason; the message then ends after the error word, without a
    // trailing colon.
    const QString reason = QString::fromStdString(qvx::report::workstations().writer_failure());
    kolt::fields::showMessage(fileProblem, reason.isEmpty() ? problem : problem + QStringLiteral(": ") + reason);
    return false;
}

void CKoltDoc::printReport() {
    // Unlike in the project total, the scope covers everything printed here, the cutting sketch
    // and the bending list included.
    const KoltCaptureScope capture(m_Output);
    // Read first: the bending list marks the records as made.
    const bool makesRecords = m_Options.m_BewehrungsdatenBVBS == 1;
    if (m_Options.m_RebuildReport)
        PrintSteelList();
    if (m_Options.m_Schneideskizze)
        OutputMeshCutSketch();
    if (m_Options.m_Biegeliste > 0)
        OutputBendingList();
    if (makesRecords) {
        nameUnsentPositions();
        nameTextsSentOtherwise();
    }
}

// Sets the recording switch first, because CreateReport would otherwise return without writing.
// After a failure it leaves early: the kept settings stay as they were and the plugin is not told
// to reload.
int CKoltDoc::RebuildReport() {
    KoltModuleOptions& options = koltModuleOptions();
    // A negative value loses its sign before the report is made: -1 becomes 1, and 0 stays 0.
    options.g_StahllisteSpeichern = std::abs(options.g_StahllisteSpeichern);
    options.g_MattenlisteSpeichern = std::abs(options.g_MattenlisteSpeichern);
    m_RecordingSwitch = 1;
    m_Options.m_RebuildReport = 1;
    if (!CreateReport())
        return 0;
    keepSettingsInForce();
    const QVX_KoltGlobals* globals = QVX_KoltGlobals::instance();
    if (globals && globals->plugin)
        globals->plugin->forceReload();
    return 1;
}

// The document's own settings are put in force before the dialog and the reading. Cancelling
// leaves m_DifferenceFile unchanged, and of several chosen files only the first is read.
void CKoltDoc::ChooseDifferenceFile() {
    takeSettingsInForce();
    QVX_T_FileRequest request;
    request.kind = QVX_T_FileRequest::Open;
    request.defaultExtension = QStringLiteral("klt");
    request.filter = QStringLiteral("Stahllisten|*.klt|Alle Dateien|*.*||");
    request.title = m_aLanguageTexts.size() > differenceTitleText ? m_aLanguageTexts[differenceTitleText] : QString();
    const QStringList chosen = qvx_t_userDialogs().chooseFiles(request);
    if (chosen.isEmpty())
        return;
    m_DifferenceFile = chosen.first();
    ReadDifferenceKlt();
}

// The settings lie outside the document, so it keeps a copy for takeSettingsInForce to put back
// before later work.
void CKoltDoc::keepSettingsInForce() {
    m_SettingsInForce = koltSettingsInForce();
}

void CKoltDoc::takeSettingsInForce() {
    // Until a copy has been kept, the settings in force are left alone.
    if (m_SettingsInForce)
        putKoltSettingsInForce(*m_SettingsInForce);
}
