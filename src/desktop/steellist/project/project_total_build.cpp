// Building a project total: the rows of every plan taken from what its closed steel lists wrote into the
// project database, the diameter summaries, and the mount parts and connecting elements merged by position.

#include <qvx/project/project_db.h>

#include <QFileInfo>
#include <set>

#include "document/kolt_doc.h"
#include "plugin/file_lookup.h"
#include "plugin/ini_access.h"
#include "plugin/kolt_globals.h"
#include "print/mark_keys.h"
#include "print/text_cells.h"
#include "project/project_db_link.h"
#include "qvx/t/user_dialogs.h"
#include "reader/record_fields.h"
#include "reader/shell_sort.h"
#include "reader/value_limits.h"
#include "settings/module_settings.h"
#include "settings/string_table.h"

namespace {

constexpr int barTypeNotFound = 230;
constexpr int unusableStoredValue = 270;
constexpr int connectorsBeyondATotal = 271;
constexpr int noWeightsByDiameter = 283;
constexpr int planNotHeld = 287;
constexpr int plansNotHeld = 288;
constexpr int databaseUnreadable = 289;
constexpr int databaseNotThere = 174;
constexpr std::size_t mountPartMarks = 3;
/// Appended to the sort key of a plan's whole-drawing row, so that it follows the plan's segment rows.
const QString afterSegments = QStringLiteral("zzzzzzzzzz");

/// The connecting-element kinds of the database, in the order they are read, with the list's kind of each.
constexpr struct {
    QVX_CConDevData::ConDevType type;
    int kind;
} deviceKinds[] = {{QVX_CConDevData::ConDevKindM, 2}, {QVX_CConDevData::ConDevKindG, 1}, {QVX_CConDevData::ConDevKindA, 3}};

/// Whether `check` passes a value stored for `plan`; when it throws, the user is told that the value is left out.
template <class Check>
bool usableStored(const Check& check, const QString& plan) {
    try {
        check();
        return true;
    } catch (const kolt::UnusableValue& unusable) {
        // One arg() for both, so that a "%1" in the plan's name is not filled in.
        qvx_t_userDialogs().message(koltMessage(unusableStoredValue, QString::fromStdString(unusable.what()), plan),
                                    QVX_T_UserDialogs::Ok);
        return false;
    }
}

/// A steel list of `plan` as the user is told of it: the plan, followed by " --" and the segment for a segment's
/// list, as the total prints it.
QString steelListOf(const QString& plan, const QString& segment) {
    return segment.isEmpty() ? plan : plan + QStringLiteral(" --") + segment;
}

bool usableWeightRow(const QVX_CRCData& stored, const QString& plan) {
    return usableStored([&] { kolt::requireUsableWeightRow(stored.getWeight(), stored.getQuantity()); }, plan);
}

QString afterLastSeparator(const QString& path) {
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

/// Sorts `items` by `sortKey` and merges neighbours of equal `mergeKey`, adding each to the first with `add`;
/// the merged items keep the other fields of the first of them.
template <class Item, class Key, class Add>
std::vector<Item> sortedAndMerged(std::vector<Item> items, Key sortKey, Key mergeKey, const Add& add) {
    kolt::shellSort(items, [&](const Item& a, const Item& b) { return a.*sortKey > b.*sortKey; });
    std::vector<Item> merged;
    for (Item& item : items) {
        if (!merged.empty() && merged.back().*mergeKey == item.*mergeKey)
            add(merged.back(), item);
        else
            merged.push_back(std::move(item));
    }
    return merged;
}

std::vector<EINBAUTEIL> mergedMountParts(std::vector<EINBAUTEIL> parts, QString EINBAUTEIL::*sortKey) {
    return sortedAndMerged(std::move(parts), sortKey, &EINBAUTEIL::position,
                           [](EINBAUTEIL& into, const EINBAUTEIL& part) { into.quantity += part.quantity; });
}

/// The connecting elements merged by key; one whose pieces add up beyond what a total holds is left out, and the
/// user is told so.
std::vector<VERB_ELEM> mergedConnectors(std::vector<VERB_ELEM> elements) {
    std::set<QString> beyondATotal;
    std::vector<VERB_ELEM> merged = sortedAndMerged(
        std::move(elements), &VERB_ELEM::key, &VERB_ELEM::key, [&](VERB_ELEM& into, const VERB_ELEM& element) {
            const long long pieces = static_cast<long long>(into.count) + element.count;
            if (pieces > kolt::mostTotalPieces || pieces < -kolt::mostTotalPieces)
                beyondATotal.insert(into.key);
            else
                into.count = static_cast<int>(pieces);
        });
    std::erase_if(merged, [&](const VERB_ELEM& element) {
        if (!beyondATotal.contains(element.key))
            return false;
        qvx_t_userDialogs().message(
            koltMessage(connectorsBeyondATotal, element.description, QString::number(kolt::mostTotalPieces)),
            QVX_T_UserDialogs::Ok);
        return true;
    });
    return merged;
}

}  // namespace

/// What one drawing adds to a project total while it is built.
struct CKoltDoc::DrawingTotal {
    int id = -1;
    QStringList handles;
    QString fileName;              ///< the drawing's name without its folder
    QString componentLines[2];     ///< of the drawing's first plan
    INDEX_2001c row;               ///< the row being filled; name, lines and sort key carry over between lists
    std::size_t firstReinforcement = 0;
    std::vector<EINBAUTEIL> mountParts;
    std::vector<VERB_ELEM> connectors;
};

void CKoltDoc::BuildProjectTotal(const QString& databasePath) {
    m_DiameterTemplate = SUM_DIM{QString(), QStringLiteral("-"), {}};
    m_DiameterTemplate.weights.assign(m_BarTypes.size(), 0.0);
    // A total only reads: a database its summary file names that is gone is one that cannot be read, not a new one.
    CProjectDbLink link(databasePath, CProjectDbLink::MissingDatabase::leaveClosed);
    if (link.IsOpen())
        m_TotalDatabases.push_back(link.GetDBName());
    rereadProjectTotalSettings();
    const MarkKeyLayout keys = ComputeColumnGroupWidth(koltModuleSettings().positionMarks[mountPartMarks]);
    std::vector<EINBAUTEIL> runParts;
    std::vector<VERB_ELEM> runConnectors;
    const std::size_t indexRows = m_ProjectIndex.size(), reinforcement = m_Reinforcement.size(),
                      diameterRows = m_SumDimRows.size();
    m_TotalReadFailed = false;
    const auto add = [&](const QString& drawing, int copies) {
        DrawingTotal total;
        if (!addDrawingToTotal(link, drawing, copies, keys, total))
            return;
        for (EINBAUTEIL& part : mergedMountParts(std::move(total.mountParts), &EINBAUTEIL::text2))
            runParts.push_back(std::move(part));
        for (VERB_ELEM& element : mergedConnectors(std::move(total.connectors)))
            runConnectors.push_back(std::move(element));
    };
    // A file that is no project database, a damaged one or one another program holds answers no drawing list;
    // the user is told, where an empty database leaves an empty total.
    QStringList names;
    const bool readable = link.IsOpen() && link.database().getDwgNames(names);
    if (readable && m_BuiltFromDatabase) {
        takeProjectHead(link);
        for (const QString& name : names)
            add(name, 1);
    } else if (readable) {
        for (std::size_t plan = 0; plan < m_Plans.size(); ++plan) {
            if (m_Plans[plan].pending == 0)
                continue;
            m_CurrentPlan = plan;
            // The reader took the drawing in lower case, which the database would not match beyond ASCII letters.
            const QString& drawing = m_Plans[plan].drawingName;
            add(storedDrawing(names, drawing, drawing).value_or(drawing), m_Plans[plan].count);
        }
        if (!m_TotalReadFailed)
            nameMissingPlans(link.GetDBName());
    }
    // A database that fails a read part way, damaged or taken by another program, adds nothing, as one that cannot
    // be read at all: a part of its plans would pass for its total.
    if (m_TotalReadFailed) {
        m_ProjectIndex.resize(indexRows);
        m_Reinforcement.resize(reinforcement);
        m_SumDimRows.resize(diameterRows);
        runParts.clear();
        runConnectors.clear();
    }
    // Plans read before any database record of the summary file have no database to be missing from. A database
    // moved away is told so, not taken for a damaged one.
    if ((!readable || m_TotalReadFailed) && !databasePath.isEmpty()) {
        const int reason = !link.IsOpen() && !QFileInfo::exists(databasePath) ? databaseNotThere : databaseUnreadable;
        qvx_t_userDialogs().message(koltMessage(reason, databasePath), QVX_T_UserDialogs::Ok);
    }
    finishProjectTotalRun(std::move(runParts), std::move(runConnectors));
}

bool CKoltDoc::readFrom(bool read) {
    m_TotalReadFailed = m_TotalReadFailed || !read;
    return read;
}

void CKoltDoc::rereadProjectTotalSettings() {
    const KoltIniSession session;
    const QString chosenFile = m_strLanguageFile, chosenLanguage = m_strLanguage;
    KoltIniLesen();
    const QString ini = QVX_KoltGlobals::instance()->moduleIni;
    const QString languageSection = QStringLiteral("Language");
    const QString language =
        readIniValue(languageSection, QStringLiteral("aktuelleSprache/currentLanguage"), QStringLiteral("@"), ini, 255);
    // The file the module INI names, where it is there. Otherwise the file chosen as the total opened stays: one
    // just made and not yet on the disk, or none in a run without a string table, which the user was told once.
    const QString stored = QVX_KoltGlobals::instance()->getIniDirectory() +
                           readIniValue(languageSection, QStringLiteral("aktuelleSprachDatei/currentLanguageFile"),
                                        QStringLiteral("@"), ini, 255);
    if (const QString found = lookUpFile(stored); found.isEmpty()) {
        m_strLanguageFile = chosenFile;
        m_strLanguage = chosenLanguage;
    } else if (language != QLatin1String("@")) {
        m_strLanguage = language;
        m_strLanguageFile = found;
    }
    m_Minimums.connectionText = 0;
    ReadLanguageIni();
}

void CKoltDoc::takeProjectHead(CProjectDbLink& link) {
    QVX_CProjectData head;
    if (!link.database().getProjectData(head) || head.getNumber().isEmpty())
        return;
    m_ProjectNumber = head.getNumber();
    m_ProjectTexts[0] = head.getDescription();
    m_OwnerTexts[0] = head.getOwner();
}

bool CKoltDoc::addDrawingToTotal(CProjectDbLink& link, const QString& drawing, int copies, const MarkKeyLayout& keys,
                                 DrawingTotal& total) {
    QVX_CProjectDB& database = link.database();
    total.fileName = afterLastSeparator(drawing);
    total.id = link.getDwgId(drawing);
    // A drawing the database does not hold has no id, and nothing of it can be read.
    if (total.id < 0 || !readFrom(database.getLayoutHandles(total.id, total.handles)))
        return false;
    // A drawing without plans has no plan record to take its texts from.
    if (total.handles.isEmpty())
        return false;
    QVX_CDrawingData record;
    if (!readFrom(database.getDrawingData(link.getPlanId(total.id, total.handles.first()), record)))
        return false;
    total.row.drawingId = total.id;
    total.row.name = record.getPlanBez();
    total.row.sortKey = total.row.name.toLower();
    total.componentLines[0] = total.row.line1 = record.getBaut_1();
    total.componentLines[1] = total.row.line2 = record.getBaut_2();
    total.firstReinforcement = m_Reinforcement.size();
    QStringList steelLists;
    if (!readFrom(link.getKOLTNames(total.id, steelLists)))
        return false;
    if (steelLists.isEmpty()) {
        if (!m_BuiltFromDatabase && m_Plans[m_CurrentPlan].drawingName != m_Plans[m_CurrentPlan].steelListName)
            return false;
        collectMountParts(link, total, copies, keys, MountPartFilter{});
        if (!m_BuiltFromDatabase)
            m_Plans[m_CurrentPlan].pending = 0;
        total.row.copies = copies;
        m_ProjectIndex.push_back(total.row);
        return true;
    }
    addSteelListsToTotal(link, steelLists, copies, keys, total);
    return true;
}

void CKoltDoc::addSteelListsToTotal(CProjectDbLink& link, const QStringList& steelLists, int copies,
                                    const MarkKeyLayout& keys, DrawingTotal& total) {
    INDEX_2001c& row = total.row;
    bool wholeDrawing = false;
    std::optional<INDEX_2001c> heldBack;
    for (const QString& steelList : steelLists) {
        const std::optional<int> listCopies = m_BuiltFromDatabase ? copies : takePlanOf(steelList);
        if (!listCopies)
            continue;
        row.firstRow = -1;
        row.rowCount = 0;
        row.segment = false;
        row.mountPartFlag = 0;
        const QString name = afterLastSeparator(steelList);
        QString segment;
        if (name.compare(total.fileName, Qt::CaseInsensitive) == 0) {
            row.line1 = total.componentLines[0];
            row.line2 = total.componentLines[1];
            wholeDrawing = true;
        } else if (name.size() > total.fileName.size()) {
            segment = name.mid(total.fileName.size() + 1);
            row.line1 = segment;
            row.line2.clear();
            row.sortKey += segment;
            row.segment = true;
        }
        const int id = link.getKOLTID(total.id, steelList);
        addBarRows(link, id, *listCopies, segment, row);
        addReinforcementRows(link, id, QVX_CRCData::RCMeshSteel, *listCopies, segment, row);
        addReinforcementRows(link, id, QVX_CRCData::RCSpacers, *listCopies, segment, row);
        collectMountParts(link, total, *listCopies, keys, MountPartFilter{true, row.segment ? &segment : nullptr});
        collectConnectors(link, id, *listCopies, segment, total);
        row.copies = *listCopies;
        if (row.rowCount > 0 && row.segment)
            m_ProjectIndex.push_back(row);
        else if (row.rowCount > 0)
            heldBack = row;
    }
    if (wholeDrawing)
        leaveSegmentsOutOfTotals(total);
    if (!heldBack)
        return;
    if (steelLists.size() > 1)
        heldBack->sortKey = heldBack->name.toLower() + afterSegments;
    heldBack->segment = false;
    m_ProjectIndex.push_back(*heldBack);
}

void CKoltDoc::nameMissingPlans(const QString& database) const {
    std::vector<const PLANV*> missing;
    for (const PLANV& plan : m_Plans)
        if (plan.pending != 0)
            missing.push_back(&plan);
    const auto label = [](const PLANV& plan) { return plan.planNumber.isEmpty() ? plan.drawingName : plan.planNumber; };
    if (missing.size() == 1) {
        const PLANV& plan = *missing.front();
        qvx_t_userDialogs().message(
            koltMessage(planNotHeld, database, plan.steelListName, plan.drawingName, label(plan)),
            QVX_T_UserDialogs::Ok);
    } else if (!missing.empty()) {
        QStringList labels;
        for (const PLANV* plan : missing)
            labels << label(*plan);
        qvx_t_userDialogs().message(koltMessage(plansNotHeld, database, labels.join(QStringLiteral(", "))),
                                    QVX_T_UserDialogs::Ok);
    }
}

std::optional<int> CKoltDoc::takePlanOf(const QString& steelList) {
    for (std::size_t plan = m_CurrentPlan; plan < m_Plans.size(); ++plan) {
        if (m_Plans[plan].pending == 1 && m_Plans[plan].steelListName == steelList) {
            m_Plans[plan].pending = 0;
            return m_Plans[plan].count;
        }
    }
    return std::nullopt;
}

void CKoltDoc::addBarRows(CProjectDbLink& link, int steelList, int copies, const QString& segment, INDEX_2001c& row) {
    std::vector<QVX_CRCData> rows;
    if (!readFrom(link.database().getRCDataArray(steelList, QVX_CRCData::RCBarSteel, rows)))
        return;
    SUM_DIM diameters = m_DiameterTemplate;
    diameters.label = row.name;
    bool gradeWeights = false, barTypeWeights = false;
    const QString list = steelListOf(row.name, segment);
    for (const QVX_CRCData& stored : rows) {
        if (!usableWeightRow(stored, list))
            continue;
        if (diameters.grade == QLatin1String("-"))
            diameters.grade = stored.getMaterial();
        if (stored.getSegment().isEmpty()) {
            gradeWeights = true;
            appendReinforcement(stored, copies, segment, row);
            continue;
        }
        barTypeWeights = true;
        const auto type = std::find_if(m_BarTypes.begin(), m_BarTypes.end(),
                                       [&](const STAB_TYP& bar) { return bar.m_Text == stored.getSegment(); });
        if (type == m_BarTypes.end())
            kolt::fields::showMessage(barTypeNotFound, QStringLiteral(":") + stored.getSegment());
        if (stored.getMaterial() != diameters.grade) {
            m_SumDimRows.push_back(diameters);
            diameters = m_DiameterTemplate;
            diameters.label = row.name;
            diameters.grade = stored.getMaterial();
        }
        if (type != m_BarTypes.end())
            diameters.weights[std::size_t(type - m_BarTypes.begin())] =
                stored.getWeight() * static_cast<int>(stored.getQuantity()) * copies;
    }
    // A list closed without its bar types' weights gives no row of zeros by diameter; the user is told that its
    // steel is missing there, since its grade's weight cannot be split by diameter.
    if (gradeWeights && !barTypeWeights) {
        if (koltDiameterSummary().show > 0)
            qvx_t_userDialogs().message(koltMessage(noWeightsByDiameter, list), QVX_T_UserDialogs::Ok);
        return;
    }
    m_SumDimRows.push_back(diameters);
}

void CKoltDoc::addReinforcementRows(CProjectDbLink& link, int steelList, int type, int copies,
                                    const QString& segment, INDEX_2001c& row) {
    std::vector<QVX_CRCData> rows;
    if (!readFrom(link.database().getRCDataArray(steelList, static_cast<QVX_CRCData::RCtype>(type), rows)))
        return;
    const QString list = steelListOf(row.name, segment);
    for (const QVX_CRCData& stored : rows)
        if (usableWeightRow(stored, list))
            appendReinforcement(stored, copies, segment, row);
}

void CKoltDoc::appendReinforcement(const QVX_CRCData& stored, int copies, const QString& segment,
                                   INDEX_2001c& row) {
    BEWEHRUNG reinforcement;
    reinforcement.kind = static_cast<int>(stored.getType());
    reinforcement.count = static_cast<int>(stored.getQuantity()) * copies;
    reinforcement.weight = stored.getWeight();
    reinforcement.material = stored.getMaterial();
    reinforcement.text = row.segment ? segment : QString();
    if (row.firstRow < 0)
        row.firstRow = static_cast<int>(m_Reinforcement.size());
    ++row.rowCount;
    m_Reinforcement.push_back(reinforcement);
}

void CKoltDoc::collectMountParts(CProjectDbLink& link, DrawingTotal& total, int copies, const MarkKeyLayout& keys,
                                 const MountPartFilter& filter) {
    for (const QString& handle : total.handles) {
        std::vector<QVX_CEbtData> parts;
        if (!readFrom(link.database().getEbtArray(link.getPlanId(total.id, handle), parts)))
            return;
        for (const QVX_CEbtData& stored : parts) {
            const double quantity = stored.getQuantity() * copies;
            if (!usableStored([&] { kolt::requireTotalQuantity(quantity); }, total.row.name))
                continue;
            if (filter.ofSteelList && (quantity <= 0 || (filter.segment && stored.getAppendix() != *filter.segment)))
                continue;
            EINBAUTEIL part;
            part.quantity = quantity;
            part.position = stored.getPosition();
            part.text2 = formatColumnValue(part.position, keys);
            part.unit = stored.getUnit();
            part.description = stored.getDescription();
            kolt::replaceDiameterCode(part.description);
            part.material = stored.getMaterial();
            if (filter.ofSteelList)
                part.appendix = stored.getAppendix();
            total.mountParts.push_back(std::move(part));
            total.row.mountPartFlag = 1;
        }
    }
}

void CKoltDoc::collectConnectors(CProjectDbLink& link, int steelList, int copies, const QString& segment,
                                 DrawingTotal& total) {
    const QString list = steelListOf(total.row.name, segment);
    for (const auto& [type, kind] : deviceKinds) {
        std::vector<QVX_CConDevData> devices;
        if (!readFrom(link.database().getConDevRef(steelList, type, devices)))
            return;
        for (const QVX_CConDevData& stored : devices) {
            const long long pieces = static_cast<long long>(stored.getQuantity()) * copies;
            if (pieces <= 0 || !usableStored([&] { kolt::requireTotalCount(pieces); }, list))
                continue;
            const int count = static_cast<int>(pieces);
            VERB_ELEM element;
            element.count = count;
            element.kind = kind;
            element.key = stored.getPosition();
            element.description = stored.getDescription();
            element.material = stored.getMaterial();
            element.orderNumber = stored.getBestellnummer();
            element.text4 = total.row.segment ? segment : QString();
            total.connectors.push_back(std::move(element));
            total.row.connectorFlag = 1;
        }
    }
}

void CKoltDoc::leaveSegmentsOutOfTotals(DrawingTotal& total) {
    for (std::size_t at = total.firstReinforcement; at < m_Reinforcement.size(); ++at) {
        if (!m_Reinforcement[at].text.isEmpty())
            m_Reinforcement[at].totalsFlag = 0;
    }
    for (EINBAUTEIL& part : total.mountParts) {
        if (!part.appendix.isEmpty())
            part.quantity = 0;
    }
    for (VERB_ELEM& element : total.connectors) {
        if (!element.text4.isEmpty())
            element.count = 0;
    }
}

void CKoltDoc::finishProjectTotalRun(std::vector<EINBAUTEIL> parts, std::vector<VERB_ELEM> connectors) {
    // Positions sort as texts here, so "10" comes before "9".
    for (EINBAUTEIL& part : mergedMountParts(std::move(parts), &EINBAUTEIL::position))
        m_MountParts.push_back(std::move(part));
    for (VERB_ELEM& element : mergedConnectors(std::move(connectors))) {
        m_Minimums.connectionText = std::max(m_Minimums.connectionText, kolt::shownWidth(element.description));
        m_Connectors.push_back(std::move(element));
    }
    ReadLanguageIni();
}
