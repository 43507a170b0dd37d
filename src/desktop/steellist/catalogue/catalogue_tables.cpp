// The document's side of the catalogue: choosing its files at every open, copying its types into the
// document's tables, and the bar-type table of the printed lists.

#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <optional>

#include "catalogue/kolt_tab.h"
#include "document/kolt_doc.h"
#include "document/text_files.h"
#include "plugin/kolt_globals.h"
#include "qvx/q/profile.h"
#include "qvx/t/user_dialogs.h"
#include "reader/numbers.h"
#include "reader/shell_sort.h"
#include "reader/unread_list.h"
#include "settings/options.h"
#include "settings/string_table.h"

namespace {

const QString defaultNormIni = QStringLiteral("DIN_1045.INI");
const QString defaultFallBack = QStringLiteral("DIN.INI");
/// String of the message on a catalogue that names no version.
constexpr int catalogueWithoutVersion = 246;
/// The least width of the diameter column where a bar has a fractional diameter: four places and a blank.
constexpr int fractionalDiameterWidth = 5;

/// The fallback of a norm INI: "EC2_DE.INI" falls back to "EC2.INI"; a name whose last "_" stands before its
/// third character is its own fallback. Only the file's own name counts, so a norm named by its path keeps its
/// folder and a "_" of a folder ("my_codes/EC2.INI") leads to no catalogue outside it.
QString NormIniFallbackName(const QString& name) {
    const int fileStart = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\')) + 1;
    const int underscore = name.lastIndexOf(u'_');
    if (underscore < fileStart + 2)
        return name;
    return name.left(underscore) + ".INI";
}

/// Why the catalogue file at `path` is not read, in the system's words: this user may not read it, or it is larger
/// than any settings file the reader takes. Nothing where it is read.
std::optional<QString> unreadableReason(const QString& path) {
    if (::access(QFile::encodeName(path).constData(), R_OK) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    if (QFileInfo(path).size() > qint64(qvx::q::largest_profile_bytes))
        return QString::fromLocal8Bit(std::strerror(EFBIG));
    return std::nullopt;
}

/// Tells the user of a catalogue file that cannot be read, and of a norm catalogue that names no version: the lists
/// then weigh the bars that the file would have given at almost nothing. A file that cannot be read is named as
/// such, not as one without a version or without the entries it holds.
void tellCatalogueProblems(const QVX_CKoltTabBase& catalogue) {
    const QString norm = QVX_CKoltTab::iniName();
    const QString fallBack = QVX_CKoltTab::fallBackName();
    if (catalogue.getVersion() < 0) {
        if (const std::optional<QString> reason = unreadableReason(norm))
            showFileProblem(kolt::controlsAsBlanks(norm), *reason);
        else
            qvx_t_userDialogs().message(koltString(catalogueWithoutVersion) + ": " + kolt::controlsAsBlanks(norm),
                                        QVX_T_UserDialogs::Ok);
    }
    if (fallBack.isEmpty() || fallBack == norm)
        return;
    if (const std::optional<QString> reason = unreadableReason(fallBack))
        showFileProblem(kolt::controlsAsBlanks(fallBack), *reason);
}

}  // namespace

bool CKoltDoc::ChooseNormIni() {
    const QVX_KoltGlobals* globals = QVX_KoltGlobals::instance();
    const QString chosen = globals != nullptr ? globals->normIniName : QString();
    const QString normName = chosen.isEmpty() ? defaultNormIni : chosen;
    const QString fallBackName = chosen.isEmpty() ? defaultFallBack : NormIniFallbackName(chosen);
    QString normPath;
    QString fallBackPath;
    // A catalogue that stands under its name as no file to be read is passed over as a missing one, and named.
    const auto find = [this](const QString& name, QString& path) {
        if (FindDataFile(name, path))
            return;
        path.clear();
        if (const auto unreadable = FindUnreadableDataFile(name))
            kolt::showListNotRead(unreadable->first, unreadable->second);
    };
    find(normName, normPath);
    if (fallBackName != normName)
        find(fallBackName, fallBackPath);
    else if (!FindDataFile(fallBackName, fallBackPath))
        fallBackPath.clear();
    if (normPath.isEmpty()) {
        if (fallBackPath.isEmpty()) {
            qvx_t_userDialogs().message(QStringLiteral("keine Norm-ini gefunden"), QVX_T_UserDialogs::Ok);
            return false;
        }
        normPath = fallBackPath;
    }
    QVX_CKoltTab::setIniFileNames(normPath, fallBackPath);
    return true;
}

bool CKoltDoc::LoadCatalogueTables() {
    const QVX_CKoltTab& catalogue = *QVX_CKoltTab::instance();
    tellCatalogueProblems(catalogue);
    LoadMeshTypes(catalogue);
    LoadBarTypes(catalogue);
    LoadSpacerTypes(catalogue);
    return true;
}

void CKoltDoc::LoadMeshTypes(const QVX_CKoltTabBase& catalogue) {
    for (int i = 0; i < catalogue.getMeshTypeCount(); ++i) {
        const QVX_MeshInfo& info = catalogue.meshType(i);
        MATTEN_TYP type;
        type.m_Name = info.name;
        type.m_Gewicht = static_cast<float>(info.value3);
        type.m_Laenge = static_cast<float>(info.value1);
        type.m_Breite = static_cast<float>(info.value2);
        type.m_Durchmesser = static_cast<float>(info.pair9);
        type.m_Durchmesser2 = static_cast<float>(info.pair10);
        type.m_Sorte = QStringLiteral("-");
        type.m_NamenLaenge = static_cast<int>(info.name.size());
        m_MeshTypes.push_back(type);
        m_CatalogueMeshTypes.push_back(type);
    }
}

void CKoltDoc::LoadBarTypes(const QVX_CKoltTabBase& catalogue) {
    for (int i = 0; i < catalogue.getBarTypeCount(); ++i) {
        STAB_TYP type;
        // Rounded to tenths: 11.95 becomes 12.0, 11.94 becomes 11.9.
        const double tenths = std::trunc(catalogue.getBarTypeDiameter(i) * 10 + 0.50001);
        type.m_Durchmesser = static_cast<float>(tenths) / 10.0f;
        type.m_Gewicht = static_cast<float>(catalogue.getBarTypeWeight(i));
        type.m_Sorte = QStringLiteral("-");
        type.m_Text = catalogue.getBarTypeName(i);
        m_BarTypes.push_back(type);
        m_CatalogueBarTypes.push_back(type);
    }
}

void CKoltDoc::LoadSpacerTypes(const QVX_CKoltTabBase& catalogue) {
    for (int i = 0; i < catalogue.getSpacerCount(); ++i)
        m_SpacerTypes.push_back({catalogue.getSpacerLabel(i), static_cast<float>(catalogue.getSpacerValue(i)), 0});
}

void CKoltDoc::PrepareBarTypeTable() {
    const KoltModuleOptions& module = koltModuleOptions();
    const bool everyType = module.g_alleDurchmesser + module.g_alleDurchmesser2 > 0;
    // The types a print leaves out are kept aside, so that a later print asking for every diameter lists them
    // again; one that the table has meanwhile gained again stays there alone.
    std::vector<STAB_TYP> candidates = std::move(m_BarTypes);
    for (STAB_TYP& aside : m_UnlistedBarTypes)
        if (std::none_of(candidates.begin(), candidates.end(), [&](const STAB_TYP& type) {
                return type.m_Durchmesser == aside.m_Durchmesser && type.m_Sorte == aside.m_Sorte;
            }))
            candidates.push_back(std::move(aside));
    m_UnlistedBarTypes.clear();
    std::vector<STAB_TYP> listed;
    for (STAB_TYP& type : candidates) {
        const bool kept = (type.m_Aktiv & 1) && (type.m_Benutzt == 1 || everyType);
        (kept ? listed : m_UnlistedBarTypes).push_back(std::move(type));
    }
    kolt::shellSort(listed, [](const STAB_TYP& a, const STAB_TYP& b) { return a.m_Durchmesser > b.m_Durchmesser; });
    m_BarTypes = std::move(listed);
    for (int t = 0; t < static_cast<int>(m_BarTypes.size()); ++t) {
        const STAB_TYP& type = m_BarTypes[static_cast<std::size_t>(t)];
        for (SM_POS& position : m_BarPositions)
            if (position.diameter == type.m_Durchmesser && position.grade == type.m_Sorte)
                position.typeIndex = t;
    }
    MeasureBarPositions();
}

void CKoltDoc::MeasureBarPositions() {
    m_Minimums.diameterText = 0;
    m_BarTextWidth = 0;
    for (const SM_POS& position : m_BarPositions) {
        // A fractional diameter, right-aligned, keeps a blank from the count before it: "12.5" takes five places and
        // one written with more decimals, such as "12.05", as many more.
        if (position.diameter > std::trunc(position.diameter))
            m_Minimums.diameterText = std::max({m_Minimums.diameterText, fractionalDiameterWidth,
                                                static_cast<int>(kolt::distinctDecimal(position.diameter).size()) + 1});
        if (position.typeIndex >= 0 && position.typeIndex < static_cast<int>(m_BarTypes.size()))
            m_BarTextWidth = std::max(
                m_BarTextWidth,
                static_cast<int>(m_BarTypes[static_cast<std::size_t>(position.typeIndex)].m_Text.trimmed().size()));
    }
}
