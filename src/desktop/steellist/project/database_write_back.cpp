// Closing a steel list into its project database: the project head, the drawing and this steel list's
// totals, replacing what an earlier close of the same steel list wrote.

#include <qvx/project/database_transaction.h>
#include <qvx/project/project_db.h>

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <functional>
#include <limits>
#include <optional>

#include "document/kolt_doc.h"
#include "plugin/file_lookup.h"
#include "plugin/kolt_globals.h"
#include "print/print_calls.h"
#include "project/project_db_link.h"
#include "reader/numbers.h"
#include "reader/record_fields.h"
#include "settings/module_settings.h"

namespace {

constexpr int fileProblem = 226;
constexpr int errorWord = 227;
/// Bit of "MattenBruttoGewicht/MeshGrossWeight": the database gets the meshes' gross weight.
constexpr int grossMeshWeightToDatabase = 4;
constexpr int spacerGroup = 2;
constexpr int captionLimit = 255;

/// A database call failed; the write-back stops there.
struct WriteFailed {};

void require(bool succeeded) {
    if (!succeeded)
        throw WriteFailed{};
}

int requireId(int id) {
    require(id >= 0);
    return id;
}

QString forwardSlashes(QString path) {
    return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}


/// The database kind of a connecting element's kind (1 thread, 2 collar, 3 anchor).
QVX_CConDevData::ConDevType deviceType(int kind) {
    switch (kind) {
    case 1: return QVX_CConDevData::ConDevKindG;
    case 3: return QVX_CConDevData::ConDevKindA;
    default: return QVX_CConDevData::ConDevKindM;
    }
}

QVX_CRCData weightRow(QVX_CRCData::RCtype type, const QString& material, double weight, int multiplier,
                      const QString& segment = QString()) {
    QVX_CRCData row;
    row.setType(type);
    row.setMaterial(material);
    row.setWeight(weight);
    row.setQuantity(multiplier);
    row.setSegment(segment);
    return row;
}

/// Whether `stored`, a list an earlier close stored under its whole folder, names it as the folder of another list of
/// the file name `fileName` below the project folder `project`: one that lies a folder or more below where a list
/// of `key` lies, in folders named as those that end `stored` before the key.
bool storedForAListBelow(const QString& stored, const QString& key, const QString& project, const QString& fileName) {
    const QString keyFolder = key.left(key.lastIndexOf(QLatin1Char('/')) + 1);
    const QStringList before = stored.chopped(key.size() + 1).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString below;
    for (auto folder = before.crbegin(); folder != before.crend(); ++folder) {
        below.prepend(*folder + QLatin1Char('/'));
        if (!lookUpFile(project + below + keyFolder + fileName).isEmpty())
            return true;
    }
    return false;
}

/// The stored list a close of `key` replaces: the list of this very name, else one whose name differs only in case
/// (in any letters, where the database tells apart all but the plain Latin ones), else the one earlier closes stored
/// under the list's whole folder `wholeFolderKey`, else one stored so before the project folder moved, which names
/// the folder it had then, where `anotherLists` does not tell it another list's. The lists of other names keep their
/// totals.
QStringList::const_iterator storedSteelList(const QStringList& steelLists, const QString& key,
                                            const QString& wholeFolderKey,
                                            const std::function<bool(const QString&)>& anotherLists) {
    for (const QString& name : {key, wholeFolderKey}) {
        auto chosen = std::find(steelLists.cbegin(), steelLists.cend(), name);
        if (chosen == steelLists.cend())
            chosen = std::find_if(steelLists.cbegin(), steelLists.cend(), [&](const QString& listName) {
                return listName.compare(name, Qt::CaseInsensitive) == 0;
            });
        if (chosen != steelLists.cend())
            return chosen;
    }
    // A list of this name in a folder below the list's, which reached the drawing by its name, ends in the key too:
    // "/old/p/t/s/a" as well as "/old/p/s/a" for "s/a". Where a list stands in "t/s" below the project now, the first
    // is its; the project may have been named in more ways than one, so the length of the names cannot tell. Of the
    // others, the list's own lay nearest the folder the project had then.
    auto chosen = steelLists.cend();
    for (auto at = steelLists.cbegin(); at != steelLists.cend(); ++at)
        if (QDir::isAbsolutePath(*at) && at->endsWith(QLatin1Char('/') + key, Qt::CaseInsensitive) &&
            (chosen == steelLists.cend() || at->size() < chosen->size()) && !anotherLists(*at))
            chosen = at;
    return chosen;
}

}  // namespace

QString CKoltDoc::projectDatabasePath() const {
    const QString commandLine = forwardSlashes(QVX_KoltGlobals::instance()->projectDatabase);
    if (!commandLine.isEmpty())
        return commandLine.contains(QLatin1Char('/')) ? commandLine : filesFolder() + commandLine;
    if (m_strProjectDbName.isEmpty())
        return {};
    const QString folder =
        m_strProjectFolder.isEmpty() ? filesFolder() : folderAsRead(m_strProjectFolder, m_strReadProjectFolder);
    return folder + m_strProjectDbName + QStringLiteral(".mdb");
}

QStringList CKoltDoc::databaseFolders() const {
    QStringList folders{filesFolder()};
    QString above = GetParentFolder(m_strDocFolder);
    for (const QString& read : m_ReadFoldersAbove) {
        if (above.isEmpty())
            break;
        folders << folderAsRead(above, read);
        above = GetParentFolder(above);
    }
    return folders;
}

// The list's name is measured from a database found by name, as every close before measured it; the folder read,
// its links followed, only from a database found by the folder read.
QString CKoltDoc::folderInProject(const QString& databaseFolder) const {
    const QString project = reachedFolder(databaseFolder), reached = reachedFolder(m_strDocFolder);
    if (project.isEmpty() || !reached.startsWith(project))
        return m_strDocFolder;
    const QString below = reached.mid(project.size());
    return m_strDocFolder.mid(databaseFolder.size()).compare(below, Qt::CaseInsensitive) == 0 ? m_strDocFolder
                                                                                              : databaseFolder + below;
}

QString CKoltDoc::drawingFolder(const QString& database) const {
    const QString databaseFolder = database.left(database.lastIndexOf(QLatin1Char('/')) + 1);
    return m_strDocFolder.startsWith(databaseFolder, Qt::CaseInsensitive) ? folderInProject(databaseFolder)
                                                                          : filesFolder();
}

QString CKoltDoc::steelListFolder(const QString& database) const {
    if (!m_strProjectFolder.isEmpty())
        return m_strProjectSubFolder;
    const QString databaseFolder = database.left(database.lastIndexOf(QLatin1Char('/')) + 1);
    if (m_strDocFolder.startsWith(databaseFolder, Qt::CaseInsensitive))
        return folderInProject(databaseFolder).mid(databaseFolder.size());
    if (filesFolder().startsWith(databaseFolder, Qt::CaseInsensitive))
        return filesFolder().mid(databaseFolder.size());
    return {};
}

QString CKoltDoc::steelListName() const {
    return m_SegmentName.isEmpty() ? m_DrawingName : m_DrawingName + QLatin1Char('_') + m_SegmentName;
}

void CKoltDoc::writeProjectDatabase() {
    const QString path = projectDatabasePath();
    if (path.isEmpty())
        return;
    koltTrace(QStringLiteral("MDB-Path:") + path);
    const bool inListsFolders =
        QVX_KoltGlobals::instance()->projectDatabase.isEmpty() && m_strProjectFolder.isEmpty();
    CProjectDbLink link(path, inListsFolders ? databaseFolders() : QStringList());
    if (!link.IsOpen()) {
        if (link.OpenFailed())
            showDatabaseFailure(path);
        return;
    }
    koltTrace(QStringLiteral("QVX_CRCData: 1"));
    try {
        require(link.database().isValid());
        // All of the close or none, so that a failure or a kill part way keeps the totals of the close before.
        qvx::project::DatabaseTransaction transaction(link.database());
        require(transaction.begun());
        writeProjectHead(link);
        koltTrace(QStringLiteral("Projektdaten erfolgreich in MDB geschrieben"));
        const auto [drawing, steelList] = writeDrawing(link, steelListFolder(link.GetDBName()) + steelListName());
        writeWeightRows(link, steelList);
        if (!QVX_KoltGlobals::instance()->projectDatabase.isEmpty())
            writeMountParts(link, drawing);
        writeConnectingElements(link, steelList);
        require(transaction.commit());
    } catch (const WriteFailed&) {
        showDatabaseFailure(path);
    }
}

void CKoltDoc::showDatabaseFailure(const QString& path) const {
    kolt::fields::showMessage(fileProblem, QStringLiteral(": ") + path + QStringLiteral(", ") + koltString(errorWord));
}

void CKoltDoc::writeProjectHead(CProjectDbLink& link) const {
    QVX_CProjectData head;
    link.database().getProjectData(head);  // a new database has no head yet
    if (head.getNumber().isEmpty()) {
        head.setNumber(m_strProjectDbName);
        head.setDescription(m_ProjectTexts[0]);
        head.setOwner(m_OwnerTexts[0]);
    } else if (QVX_KoltGlobals::instance()->batchFlag == 0) {
        head.setDescription(m_ProjectTexts[0]);
        head.setOwner(m_OwnerTexts[0]);
    }
    require(link.database().setProjectData(head));
}

QString CKoltDoc::drawingByName(const QString& database, const QString& key) const {
    const QString databaseFolder = database.left(database.lastIndexOf(QLatin1Char('/')) + 1);
    const bool anotherListsDrawing = key.compare(m_DrawingName, Qt::CaseInsensitive) != 0 &&
                                     !lookUpFile(databaseFolder + m_DrawingName + QStringLiteral(".klt")).isEmpty();
    return anotherListsDrawing ? key : m_DrawingName;
}

std::pair<int, int> CKoltDoc::writeDrawing(CProjectDbLink& link, const QString& steelListKey) const {
    QVX_CProjectDB& database = link.database();
    QStringList names;
    require(database.getDwgNames(names));
    const QString file = drawingFolder(link.GetDBName()) + m_DrawingName;
    const QString key = MakeDrawingKey(file, link.GetDBName());
    if (const std::optional<QString> stored = storedDrawing(names, key, drawingByName(link.GetDBName(), key))) {
        const QString& name = *stored;
        const int drawing = requireId(link.getDwgId(name));
        refreshDrawing(link, drawing, name, file);
        QStringList steelLists;
        require(link.getKOLTNames(drawing, steelLists));
        const QString project = link.GetDBName().left(link.GetDBName().lastIndexOf(QLatin1Char('/')) + 1);
        const QString fileName = QFileInfo(m_strListFile).fileName();
        const auto chosen = storedSteelList(
            steelLists, steelListKey, m_strDocFolder + steelListName(),
            [&](const QString& stored) { return storedForAListBelow(stored, steelListKey, project, fileName); });
        if (chosen == steelLists.cend())
            return {drawing, requireId(link.setKOLTName(drawing, steelListKey))};
        const int steelList = requireId(link.getKOLTID(drawing, *chosen));
        require(database.deleteRCData(steelList));
        require(database.deleteConDevRef(steelList));
        return {drawing, steelList};
    }
    QVX_CDrawingData record;
    record.setDwgFilename(file);
    fillDrawingTexts(record);
    record.setHandle(QStringLiteral("0"));
    require(database.setDrawingData(record));
    const int drawing = requireId(link.getDwgId(file));
    return {drawing, requireId(link.setKOLTName(drawing, steelListKey))};
}

void CKoltDoc::refreshDrawing(CProjectDbLink& link, int drawing, const QString& name, const QString& file) const {
    QStringList handles;
    // A drawing without plans has no record to refresh.
    if (!link.database().getLayoutHandles(drawing, handles) || handles.isEmpty())
        return;
    QVX_CDrawingData record;
    record.setDwgFilename(name);
    require(link.database().getDrawingData(requireId(link.getPlanId(drawing, handles.first())), record));
    // The plan is stored under the drawing its file name gives against the database's name. A file name stored
    // while the project was reached under another name (a link to its folder, a folder since renamed or copied)
    // would make a second drawing holding a copy of the plan, so it takes the name this close finds the drawing by.
    const QString database = link.GetDBName();
    const QString stored = record.getDwgFilename();
    const auto keysTo = [&](const QString& path) { return storedDrawing({name}, MakeDrawingKey(path, database), {}); };
    if (!keysTo(stored) && keysTo(file)) {
        const QString suffix = QFileInfo(stored).suffix();
        record.setDwgFilename(suffix.isEmpty() ? file : file + QLatin1Char('.') + suffix);
    }
    fillDrawingTexts(record);
    require(link.database().setDrawingData(record));
}

void CKoltDoc::fillDrawingTexts(QVX_CDrawingData& record) const {
    record.setDatum(m_Date);
    record.setBaut_1(m_ComponentTexts[0]);
    record.setBaut_2(m_ComponentTexts[1]);
    record.setPlanBez(m_PlanNumber);
}

void CKoltDoc::writeWeightRows(CProjectDbLink& link, int steelList) {
    QVX_CProjectDB& database = link.database();
    const bool grossMeshes = (m_Options.m_MattenBruttoGewicht & grossMeshWeightToDatabase) != 0;
    for (const MATERIAL_TYP& grade : m_SteelGrades) {
        if (grade.kind != 1)
            continue;
        const std::vector<QVX_CRCData> byDiameter = barRowsByDiameter(grade.name);
        // The grade's own row is the sum of its rows by diameter, as the printed total is the sum of the printed
        // ones; a list that printed no schedule would otherwise weigh the typed lengths beside rows of printed ones.
        // Added as binary fractions, 11.1 + 37.13 is 48.230000000000004, so the sum is stored at the rows' place.
        double sum = 0;
        for (const QVX_CRCData& row : byDiameter) sum += row.getWeight();
        const double weight = kolt::leadingDouble(FormatNumber(12, sum));
        require(database.setRCData(steelList, weightRow(QVX_CRCData::RCBarSteel, grade.name, weight,
                                                         m_PlanMultiplier)));
        for (const QVX_CRCData& row : byDiameter) require(database.setRCData(steelList, row));
    }
    for (std::size_t at = 0; at < m_SteelGrades.size(); ++at) {
        if (m_SteelGrades[at].kind != 2)
            continue;
        // The gross weight is known only once the meshes are cut, which a printed list need not have done. Either
        // is a sum of binary fractions, so it is stored at the grams its parts are weighed to.
        const double sum = grossMeshes ? ComputeMeshGrossWeight(int(at)) : m_SteelGrades[at].weight;
        const double weight = kolt::roundedHalfUp(sum, 3);
        require(database.setRCData(steelList, weightRow(QVX_CRCData::RCMeshSteel, m_SteelGrades[at].name, weight,
                                                         m_PlanMultiplier)));
    }
    if (m_SpacerWeight > 0)
        require(database.setRCData(steelList, weightRow(QVX_CRCData::RCSpacers, spacerCaption(), m_SpacerWeight,
                                                         m_PlanMultiplier)));
}

std::vector<QVX_CRCData> CKoltDoc::barRowsByDiameter(const QString& grade) {
    // The bar types' weights are kept whether or not this list shows the diameter summary or prints its bar
    // schedule: a project total may show them later, and a list without them would be left out of its sums. A
    // grade named apart by a text, as bars over a length are, weighs its own bars by the types they use.
    const std::vector<double> lengths = printedBarLengths(grade);
    const std::vector<bool> used = barTypesOfGrade(grade);
    std::vector<QVX_CRCData> rows;
    for (std::size_t t = 0; t < m_BarTypes.size(); ++t) {
        const STAB_TYP& type = m_BarTypes[t];
        if (type.m_Sorte != grade && !used[t])
            continue;
        const double metres = lengths[t] / m_Options.m_Einheitenfaktor;
        const double weight = kolt::leadingDouble(FormatNumber(12, metres * kolt::writtenDecimal(type.m_Gewicht)));
        rows.push_back(weightRow(QVX_CRCData::RCBarSteel, grade, weight, m_PlanMultiplier, type.m_Text));
    }
    return rows;
}

QString CKoltDoc::spacerCaption() const {
    // The caption as the printed list lays it out, which is how the project total finds it again.
    kolt::prtTempClear();
    kolt::prtTempText(0, m_SumProjColumns[spacerGroup].firstLine);
    return kolt::prtTempGetLine(captionLimit);
}

void CKoltDoc::writeMountParts(CProjectDbLink& link, int drawing) const {
    QVX_CProjectDB& database = link.database();
    // The database keeps one part for a position, and one quantity in a plan for each of its appendices: the parts
    // of the list that it stores so add up.
    struct Use {
        int part;
        QVX_CEbtData record;
    };
    std::vector<Use> uses;
    for (const EINBAUTEIL& part : m_MountParts) {
        QVX_CEbtData record;
        record.setPosition(part.position);
        record.setUnit(part.unit);
        record.setDescription(part.description);
        record.setMaterial(part.material);
        record.setHandle(part.handle.isEmpty() ? QStringLiteral("0") : part.handle);
        record.setAppendix(part.appendix);
        record.setPartProp(0, part.partProperty);
        const int stored = requireId(database.setEbtData(record));
        if (part.selected != 1)
            continue;
        // A segment's list uses its parts under its segment. The whole drawing's list uses them for the drawing, apart
        // from its segments' lists in the same plan, whatever segment its lines name: a project total counts those of
        // a drawing with such a list, and leaves its segments' out.
        if (m_SegmentName.isEmpty())
            record.setAppendix(QString());
        const double quantity = m_PlanMultiplier * part.quantity;
        const auto same = std::find_if(uses.begin(), uses.end(), [&](const Use& use) {
            return use.part == stored && use.record.getAppendix() == record.getAppendix();
        });
        if (same != uses.end()) {
            same->record.setQuantity(same->record.getQuantity() + quantity);
            continue;
        }
        record.setQuantity(quantity);
        uses.push_back({stored, record});
    }
    QStringList handles;
    // A drawing without plans has no uses to keep.
    if (!database.getLayoutHandles(drawing, handles)) {
        require(uses.empty());
        return;
    }
    std::vector<QVX_CEbtData> listed;
    for (const Use& use : uses) listed.push_back(use.record);
    for (const QString& handle : handles) {
        const int plan = requireId(link.getPlanId(drawing, handle));
        dropUnlistedMountParts(database, plan, listed);
        for (const Use& use : uses) require(database.setEbtRef(use.part, plan, use.record));
    }
}

void CKoltDoc::dropUnlistedMountParts(QVX_CProjectDB& database, int plan,
                                      const std::vector<QVX_CEbtData>& listed) const {
    // The uses of a plan under this list's appendix are this list's: the segment's name, or none for the whole
    // drawing. Those of parts it no longer lists go, and the uses of other appendices stay as they were.
    std::vector<QVX_CEbtData> stored;
    require(database.getEbtArray(plan, stored));
    const auto ownUse = [&](const QVX_CEbtData& use) { return use.getAppendix() == m_SegmentName; };
    for (const QVX_CEbtData& use : stored) {
        const bool stillListed = std::any_of(listed.begin(), listed.end(), [&](const QVX_CEbtData& part) {
            return part.getPosition() == use.getPosition();
        });
        if (!ownUse(use) || stillListed)
            continue;
        const int part = requireId(database.getEbtId(use.getPosition()));
        // The server removes a part's uses in a plan under every appendix at once: the others are put back.
        require(database.removeEbtRefData(plan, part));
        for (const QVX_CEbtData& other : stored)
            if (other.getPosition() == use.getPosition() && !ownUse(other))
                require(database.setEbtRef(part, plan, other));
    }
}

void CKoltDoc::writeConnectingElements(CProjectDbLink& link, int steelList) const {
    QVX_CProjectDB& database = link.database();
    // The database keeps one device for elements the list keeps apart (at either end of a bar, of other order
    // numbers), and one quantity for each device a list uses: theirs add up.
    std::vector<std::pair<int, long long>> used;
    for (const VERB_ELEM& element : m_Connectors) {
        // An element that a subtracted list took down to nothing is no longer used.
        if (element.count <= 0)
            continue;
        QVX_CConDevData record;
        record.setPosition(kolt::firstCharacter(connectionLegend(element.kind)) + element.key + element.description);
        record.setType(deviceType(element.kind));
        record.setDescription(element.description);
        record.setMaterial(element.material);
        record.setBestellnummer(element.orderNumber);
        record.setQuantity(element.count);
        const int device = requireId(database.setConDevData(record));
        const auto same = std::find_if(used.begin(), used.end(), [device](const auto& u) { return u.first == device; });
        const long long quantity = static_cast<long long>(element.count) * m_PlanMultiplier;
        if (same == used.end())
            used.emplace_back(device, quantity);
        else
            same->second += quantity;
    }
    for (const auto& [device, quantity] : used) {
        // A sum past what the database stores fails the close rather than store another number.
        require(quantity <= std::numeric_limits<int>::max());
        require(database.setConDevRev(steelList, device, static_cast<int>(quantity)));
    }
}
