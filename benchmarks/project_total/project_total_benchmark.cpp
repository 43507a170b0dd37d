// The project total of a database of 500 drawings with one steel list each, built and printed, beside a bare
// loop that makes the same project-database calls and keeps nothing: the merges of mount parts and connecting
// elements sort each run once, and the settings are read once per database, not once per drawing.

#include <qvx/bench/no_dialogs.h>
#include <qvx/bench/scratch_folder.h>
#include <qvx/bench/side_by_side.h>
#include <qvx/project/com_db.h>

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "catalogue/kolt_tab.h"
#include "document/kolt_doc.h"
#include "plugin/kolt_globals.h"
#include "qvx/q/c_api.h"
#include "qvx/q/printer.h"
#include "qvx/q/run_data.h"
#include "settings/string_table.h"

namespace {

constexpr int drawings = 500;

std::unique_ptr<QVX_CProjectDB> newDatabase() {
    qvx_linkProject();
    return std::unique_ptr<QVX_CProjectDB>(QVX_CProjectDB::createProjectDB());
}

void require(bool done) {
    if (!done) {
        qvx::bench::fail("project total: the benchmark database could not be written");
    }
}

/// What closing 500 steel lists would have written: each drawing with one plan and one steel list of two
/// grades, a mesh row and spacers, one connecting element and one mount part, the mount parts shared by
/// every tenth drawing.
void fillDatabase(const QString& path) {
    const auto database = newDatabase();
    require(database && database->Create(path));
    QVX_CProjectData head;
    head.setNumber("Tower");
    require(database->setProjectData(head));
    const QString folder = path.left(path.lastIndexOf('/') + 1);
    for (int index = 0; index < drawings; ++index) {
        QVX_CDrawingData drawing;
        const QString name = QString("d%1").arg(index, 3, 10, QChar('0'));
        drawing.setDwgFilename(folder + name);
        drawing.setPlanBez(QString("P-%1").arg(index));
        drawing.setBaut_1("Floor slab");
        drawing.setHandle("0");
        require(database->setDrawingData(drawing));
        const int drawingId = database->getDwgId(name);
        const int steelList = database->setKOLTName(drawingId, name, QString());
        for (const auto& [type, material] : {std::pair{QVX_CRCData::RCBarSteel, "BST 500 SA"},
                                             {QVX_CRCData::RCBarSteel, "BST 500 SB"},
                                             {QVX_CRCData::RCMeshSteel, "BST 500 MA"},
                                             {QVX_CRCData::RCSpacers, "Dist."}}) {
            QVX_CRCData row;
            row.setType(type);
            row.setMaterial(material);
            row.setWeight(100.0 + index);
            row.setQuantity(3);
            require(database->setRCData(steelList, row));
        }
        QVX_CConDevData device;
        device.setType(QVX_CConDevData::ConDevKindG);
        device.setPosition(QString("G_%1B500BCoupler").arg(12 + index % 5));
        device.setDescription("Coupler");
        device.setMaterial("B500B");
        require(database->setConDevRev(steelList, database->setConDevData(device), 2));
        QVX_CEbtData part;
        part.setPosition(QString("E%1").arg(index % (drawings / 10)));
        part.setUnit("Stk");
        part.setDescription("Anchor");
        part.setQuantity(4);
        require(database->setEbtRef(database->setEbtData(part), database->getPlanId(drawingId, "0"), part));
    }
    database->Close();
}

/// The project total of the database, built and printed.
void projectTotal() {
    CKoltDoc document;
    document.ReadSummaryFile();
    document.PrintProjectTotal();
    if (document.m_ProjectIndex.size() != std::size_t(drawings))
        qvx::bench::fail("project total: " + std::to_string(document.m_ProjectIndex.size()) + " drawings totalled");
}

/// The same project-database calls, nothing kept.
void bareCalls(const QString& path) {
    const auto database = newDatabase();
    require(database && database->Open(path));
    QVX_CProjectData head;
    database->getProjectData(head);
    QStringList names;
    database->getDwgNames(names);
    std::size_t rows = 0;
    for (const QString& name : names) {
        const int drawing = database->getDwgId(name);
        QStringList handles;
        database->getLayoutHandles(drawing, handles);
        QVX_CDrawingData record;
        database->getDrawingData(database->getPlanId(drawing, handles.value(0)), record);
        QStringList lists;
        database->getKOLTNames(drawing, lists);
        for (const QString& list : lists) {
            const int steelList = database->getKOLTID(drawing, list);
            for (const QVX_CRCData::RCtype type :
                 {QVX_CRCData::RCBarSteel, QVX_CRCData::RCMeshSteel, QVX_CRCData::RCSpacers}) {
                std::vector<QVX_CRCData> found;
                database->getRCDataArray(steelList, type, found);
                rows += found.size();
            }
            for (const QString& handle : handles) {
                std::vector<QVX_CEbtData> parts;
                database->getEbtArray(database->getPlanId(drawing, handle), parts);
                rows += parts.size();
            }
            for (const QVX_CConDevData::ConDevType kind :
                 {QVX_CConDevData::ConDevKindM, QVX_CConDevData::ConDevKindG, QVX_CConDevData::ConDevKindA}) {
                std::vector<QVX_CConDevData> devices;
                database->getConDevRef(steelList, kind, devices);
                rows += devices.size();
            }
        }
    }
    database->Close();
    if (rows == 0)
        qvx::bench::fail("project-database calls: no rows read");
}

/// The module's settings and language files in `folder`, written once as the first steel list would.
void prepareModule(const std::filesystem::path& folder) {
    QVX_KoltGlobals* globals = QVX_KoltGlobals::instance();
    globals->localDataFolder = QString::fromStdString(folder.string()) + "/";
    globals->programFolder = globals->localDataFolder;
    globals->moduleIni = globals->localDataFolder + "KOLT.INI";
    globals->language = QStringLiteral("english");
    setCurrentStringTable(KoltStringTable::load(koltLibraryPath(koltOwnSlot)));
    const std::filesystem::path catalogue = qvx::q::run_data_folder() / "steellist";
    QVX_CKoltTab::setIniFileNames(QString::fromStdString((catalogue / "DIN_1045.INI").string()),
                                  QString::fromStdString((catalogue / "DIN.INI").string()));
    CKoltDoc().ReadModuleSettings();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const qvx::bench::NoDialogs dialogs;
    const qvx::bench::ScratchFolder scratch("project-total");
    if (!scratch.made()) {
        qvx::bench::fail("project total: no temporary folder for the project database");
    }
    prepareModule(scratch.path());
    const QString database = QString::fromStdString((scratch.path() / "proj.mdb").string());
    fillDatabase(database);
    QVX_KoltGlobals::instance()->currentProjectFile = database;
    // The printed lines go nowhere, on pages without end.
    qvx::q::set_line_sink([](std::string_view) {});
    qvx_q_set_param(200, 9999);
    const auto total = qvx::bench::compare(
        "the project total of 500 drawings vs the same project-database calls", [] { projectTotal(); },
        [&] { bareCalls(database); }, 7);
    return qvx::bench::report(total, {2.0}) ? 0 : 1;
}
