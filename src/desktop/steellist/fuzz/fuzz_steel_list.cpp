// Feeds arbitrary bytes to the steel-list module as a list file: the plug-in opens it as the report browser
// does (the list read, its report written) and closes it (the files beside the list written), and a sound list
// has the bytes subtracted from it as its difference list. Every message box is answered as a user would; a
// damaged list may be refused, but never crash the module or leave its tables inconsistent.

#include <cstdio>
#include <cstdlib>

#include <QApplication>
#include <QDir>
#include <QString>

#include "catalogue/kolt_tab.h"
#include "document/kolt_doc.h"
#include "fuzz_support.h"
#include "qt_fuzz_support.h"
#include "plugin/kolt_globals.h"
#include "plugin/kolt_module_plugin.h"
#include "qvx/t/user_dialogs.h"
#include "reader/klt_reader.h"
#include "reader/line_reader.h"
#include "settings/options.h"
#include "settings/string_table.h"

namespace {

/// Accepts every message, chooses no file and takes every proposed choice.
class AnsweringDialogs final : public QVX_T_UserDialogs {
  public:
    Answer message(const QString&, Buttons) override { return Accepted; }
    QStringList chooseFiles(const QVX_T_FileRequest&) override { return {}; }
    int choose(const QVX_T_ChoiceRequest& request) override { return request.proposed; }
};

const QString catalogueFolder = QStringLiteral(QVX_RUN_DIR "/data/steellist/");
/// A sound list of every kind of entry; the module reads lists as UTF-16LE.
const QString soundList = QStringLiteral(
    "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nP 1 2 12 10\nBGFM X1 - - 1 2 3 4 5\nBGKO 0 0 0\nBGKO 1 0 0\n"
    "P 5 6 12 3\nBGFM C1 - - 1 2 3\nVAX 2 3 r\nVAXL 2 3.5 2.5 3.5 0.1\nVAXA 4 Long 4 2.8 3.8 0.2\n"
    "P 6 5 10 3 LFM\nVERB A G Coupler C1\nM M1 4 Q188A 2.30 5.00\nBGFM A1 - - 5\nA DS1 40 DS25 0.012\n"
    "EBT E1 8 Stk Anker Stahl\nMEMB 2 Wall\nP 7 4 16 2\n");

void fail_unless(bool sound, const char* what) {
    if (!sound) {
        std::fprintf(stderr, "steel-list fuzz: %s\n", what);
        std::abort();
    }
}

QString folder() {
    return QString::fromStdString(qvx::fuzz::process_folder().string());
}

/// The module's settings as a user's profile below the process's folder, over the shipped catalogues.
void setUpModule() {
    const QString root = folder();
    QDir(root).mkpath("profile");
    QDir(root).mkpath("temp");
    QDir(root).mkpath("list");
    qputenv("TEMP", (root + "/temp").toUtf8());
    QVX_KoltGlobals* globals = QVX_KoltGlobals::instance();
    globals->moduleIni = root + "/KOLT.INI";
    globals->localDataFolder = root + "/profile/";
    globals->programFolder = root + "/program/";
    globals->supportFolders = QStringList{catalogueFolder};
    globals->language = QStringLiteral("english");
    koltModuleOptions() = KoltModuleOptions{};
    setCurrentStringTable(KoltStringTable::load(koltLibraryPath(koltOwnSlot)));
}

/// The shipped catalogue, which the plug-in's open may have replaced by the one its profile names.
void useShippedCatalogue(CKoltDoc& list) {
    QVX_CKoltTab::setIniFileNames(catalogueFolder + "DIN_1045.INI", catalogueFolder + "DIN.INI");
    list.LoadCatalogueTables();
}

void checkTables(const CKoltDoc& list) {
    for (const SM_POS& position : list.m_BarPositions) {
        fail_unless(position.shapeIndex < static_cast<int>(list.m_Shapes.size()), "a bar names a shape not read");
        fail_unless(position.firstRemark < static_cast<int>(list.m_Remarks.size()), "a bar names a remark not read");
    }
    for (const VERB_ELEM& element : list.m_Connectors) {
        fail_unless(element.count >= 0, "a connecting element counts less than none");
    }
}

void openAndClose(KOLT_ModulePlugin& plugin, const QString& path) {
    if (plugin.openFile(path)) {
        plugin.closeFile(path);
    }
}

void subtract(const QString& path) {
    CKoltDoc list;
    list.m_strDocFolder = folder() + "/list/";
    useShippedCatalogue(list);
    list.m_aLanguageTexts.assign(11, QStringLiteral("Difference"));
    const bool read = KltReader(list).read(kolt::LineReader(soundList));
    fail_unless(read, "the sound list is refused");
    list.m_DifferenceFile = path;
    list.SubtractDifferenceList();
    checkTables(list);
    list.SumWeightsBySteelGrade();
    list.MarkOverlengthPositions();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qvx::fuzz::make_application<QApplication>(argc, argv);
    static AnsweringDialogs dialogs;
    qvx_t_setUserDialogs(&dialogs);
    setUpModule();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static KOLT_ModulePlugin* const plugin = KOLT_ModulePlugin::create();
    const auto bytes = qvx::fuzz::text_of(data, size);
    const QString list = qvx::fuzz::write_qt_file(qvx::fuzz::process_folder() / "list" / "plan.klt", bytes);
    const QString old = qvx::fuzz::write_qt_file(qvx::fuzz::process_folder() / "list" / "old.klt", bytes);
    QVX_KoltGlobals::instance()->batchFlag = size % 2;
    openAndClose(*plugin, list);
    subtract(old);
    return 0;
}
