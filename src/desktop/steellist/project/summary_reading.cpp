// Opening a project total: the plans of a summary file, or every drawing of one project database.

#include <QFileInfo>

#include "document/kolt_doc.h"
#include "plugin/kolt_globals.h"
#include "project/summary_file.h"
#include "reader/record_fields.h"

namespace {

constexpr int errorText = 227;
constexpr int openingText = 228;

}  // namespace

// Clears what an earlier reading left before the suffix, in any case, picks the way: "X.MDB" goes
// as "x.mdb" does. A file of another suffix totals nothing.
void CKoltDoc::ReadSummaryFile() {
    LoadCatalogueTables();
    m_RecordingSwitch = 1;
    m_Reinforcement.clear();
    m_ProjectIndex.clear();
    m_MountParts.clear();
    m_Connectors.clear();
    m_SumDimRows.clear();
    m_TotalDatabases.clear();
    const QString file = QVX_KoltGlobals::instance()->currentProjectFile;
    const QString suffix = QFileInfo(file).suffix().toLower();
    if (suffix == QLatin1String("mdb")) {
        m_BuiltFromDatabase = true;
        BuildProjectTotal(file);
    } else if (suffix == QLatin1String("sum")) {
        m_BuiltFromDatabase = false;
        buildSummaryFileTotals(file);
    }
}

void CKoltDoc::buildSummaryFileTotals(const QString& file) {
    using Kind = kolt::SummaryRecord::Kind;
    const auto records = kolt::readSummaryRecords(file);
    // A blank file gives an empty list rather than none, so it passes without a message and totals
    // nothing.
    if (!records) {
        kolt::fields::showMessage(errorText, " " + koltString(openingText) + ": " + file);
        return;
    }
    // True while m_Plans holds plans read for `database` that are not totalled yet.
    bool pending = false;
    QString database;
    for (const kolt::SummaryRecord& record : *records) {
        switch (record.kind) {
        case Kind::database:
            // Plans follow their database, so it is totalled only once the next one begins; one
            // without plans is passed over.
            if (pending)
                BuildProjectTotal(database);
            database = record.text;
            m_Plans.clear();
            pending = false;
            break;
        case Kind::plan:
            m_Plans.push_back(PLANV{record.plan.count, record.plan.planNumber, record.plan.steelListName,
                                    record.plan.drawingName.toLower(), 1});
            pending = true;
            break;
        // A head record given twice keeps its last value.
        case Kind::projectTitle: m_ProjectTexts[0] = record.text; break;
        case Kind::clientName: m_OwnerTexts[0] = record.text; break;
        case Kind::projectNumber: m_ProjectNumber = record.text; break;
        }
    }
    // Of MDB a, PLNR, MDB b, PLNR, the loop totals a on reaching b; b has no successor and is
    // totalled here.
    if (pending)
        BuildProjectTotal(database);
}
