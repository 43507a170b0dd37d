#include "reader/klt_reader.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "export/dxf_context.h"
#include "plugin/file_lookup.h"
#include "plugin/ini_access.h"
#include "plugin/kolt_globals.h"
#include "qvx/project/record_fields.h"
#include "qvx/qt/plain_file.h"
#include "qvx/t/user_dialogs.h"
#include "reader/numbers.h"
#include "reader/record_fields.h"
#include "reader/record_lines.h"
#include "reader/tokens.h"
#include "reader/unread_list.h"
#include "reader/value_limits.h"
#include "settings/string_table.h"

namespace {

/// Where the segment `name` stands in the drawing name `drawing` after the plan number and a separator, as in
/// "4711-d-s1": its last place behind a character that is no letter or digit, -1 where it has none. The first
/// place it stands at would cut "4711-1" of segment "1" to "4". A name that is only a separator and the segment,
/// as "-s1", keeps it: cut, it would name no drawing, and the lists of "-s1" and "_s2" would share one.
int segmentSuffixAt(const QString& drawing, const QString& name) {
    if (name.isEmpty()) return -1;
    for (int at = drawing.lastIndexOf(name); at > 1; at = drawing.lastIndexOf(name, at - 1)) {
        if (!drawing[at - 1].isLetterOrNumber()) return at;
    }
    return -1;
}

using namespace kolt::fields;

constexpr int wrongVersion = 241;
constexpr int noVersion = 242;
constexpr int meshTooLarge = 243;
constexpr int unknownNorm = 145;

/// The newest file format the module reads, and the first whose shape lines give the hook lengths.
const QString newestVersion = QStringLiteral("33.1-1");
const QString newFormatVersion = QStringLiteral("18.2-1");
constexpr float halfPi = 1.5707964f;

QVX_KoltGlobals& globals() { return *QVX_KoltGlobals::instance(); }

struct Norm {
    const char* name;
    const char* barSection;
    const char* meshSection;
    std::vector<int> barBending;
    std::vector<int> meshBending;
    std::vector<int> dimensions;
};

/// The norms of the bending lists, with the columns each shows. The BS mesh list shows the width (17) after
/// the cut length, as DIN and ISO do.
const Norm norms[] = {
    {"DIN", "BiegeListeStabDIN/BendingListBarDIN", "BiegeListeMattDIN/BendingListMeshDIN",
     {1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 2, 3, 4, 17, 5, 6, 7, 8, 9}, {1, 2, 3, 4, 5, 7}},
    {"ISO", "BiegeListeStabISO/BendingListBarISO", "BiegeListeMattISO/BendingListMeshISO",
     {11, 1, 12, 3, 4, 13, 14, 2, 8, 5, 6, 15, 7, 9, 16}, {11, 1, 12, 3, 4, 17, 13, 14, 2, 8, 5, 6, 7, 16},
     {1, 2, 3, 4, 5, 6, 7}},
    {"BS", "BiegeListeStabBS/BendingListBarBS", "BiegeListeMattBS/BendingListMeshBS",
     {11, 1, 23, 13, 14, 2, 4, 6, 7, 16}, {11, 1, 3, 13, 14, 2, 4, 17, 6, 7, 16}, {1, 2, 3, 4, 5}},
};

}  // namespace

const KltReader::Record KltReader::records[] = {
    {"PROG", &KltReader::program},      {"KOPF", &KltReader::head},
    {"SEIT", &KltReader::language},     {"PROJ", &KltReader::project},
    {"PLNR", &KltReader::planNumber},   {"BAUH", &KltReader::owner},
    {"BAUT", &KltReader::component},    {"DAT", &KltReader::date},
    {"BST", &KltReader::barGrade},      {"BSTM", &KltReader::meshGrade},
    {"DIFF", &KltReader::difference},   {"DIMENSION", &KltReader::dimension},
    {"MEMB", &KltReader::member},       {"SEG", &KltReader::segment},
    {"N4S", &KltReader::norm},          {"HANG", &KltReader::hookAngle},
    {"ECHO", &KltReader::echo},         {"SIA", &KltReader::ignored},
    {"KLT-FILE-FORMAT", &KltReader::version}, {"ENDE", &KltReader::end},
    {"P", &KltReader::bar},             {"M", &KltReader::mesh},
    {"A", &KltReader::spacer},          {"EBT", &KltReader::mountPart},
    {"BEM", &KltReader::remark},        {"VERB", &KltReader::connector},
    {"TXA", &KltReader::headText},      {"TXE", &KltReader::tailText},
    {"LILR", &KltReader::listMesh},     {"BGFM", &KltReader::shape},
    {"BGKO", &KltReader::point},        {"BGKW", &KltReader::angles},
    {"VAX", &KltReader::varying},       {"VAXL", &KltReader::variantLine},
    {"VAXA", &KltReader::namedVariant},
};

bool CKoltDoc::ReadKltFile(const QString& path) {
    QVX_QT_Unopened met = QVX_QT_Unopened::missing;
    std::optional<kolt::LineReader> lines = kolt::LineReader::open(path, kolt::TextMode::unicode, &met);
    if (!lines) {
        kolt::showListNotRead(path, met);
        return false;
    }
    return KltReader(*this).read(std::move(*lines));
}

KltReader::KltReader(CKoltDoc& document) : doc_(document) {}

bool KltReader::read(kolt::LineReader lines) {
    doc_.m_Minimums = {};
    doc_.m_DifferenceFile.clear();
    doc_.m_ShapesPresent = false;
    doc_.m_VersionSeen = false;
    // A list without a version record must not take the version of the list read before it.
    globals().fileFormatVersion.clear();
    globals().newFormat = false;
    koltDxf().g_DxfMode = 0;
    koltDxf().g_DxfScale = 1;
    doc_.m_Members.push_back(MEMBER{});
    currentMember_ = static_cast<int>(doc_.m_Members.size()) - 1;
    currentMeshType_ = static_cast<int>(doc_.m_MeshTypes.size()) - 1;
    getIniTestFlag();
    indexTables();
    lines_ = std::move(lines);
    const auto refused = [this](const kolt::UnusableValue& unusable) {
        kolt::showUnusableValue(unusable, kolt::RefusedList::steelList, lines_->lineNumber(), line_);
        return false;
    };
    while (!stopped_) {
        const std::optional<QString> line = lines_->line();
        if (!line) break;
        line_ = *line;
        kolt::fields::nameLineCutAtCarriageReturn(lines_->textAfterCarriageReturn(), lines_->lineNumber());
        try {
            if (!line->isEmpty() && !readLine(*line))
                return false;
        } catch (const kolt::UnusableValue& unusable) {
            return refused(unusable);
        }
    }
    try {
        requireAllRepeatedVariants();
    } catch (const kolt::UnusableValue& unusable) {
        return refused(unusable);
    }
    return finish();
}

bool KltReader::readLine(const QString& line) {
    QString fields = programSeen_ ? line : line.toUpper();
    const QString key = token(fields).toUpper();
    if (!programSeen_) {
        if (key != QLatin1String("PROG"))
            return true;
        nameKeyCutAtNul(line);
        return program(fields);
    }
    static const std::unordered_map<QString, Handler> handlers = [] {
        std::unordered_map<QString, Handler> byKey;
        for (const Record& record : records) byKey.emplace(QString::fromLatin1(record.key), record.handler);
        return byKey;
    }();
    // Also a key that no line has: NUL "P" is left out as a line of no key, where a bar was written.
    nameKeyCutAtNul(line);
    const auto handler = handlers.find(key);
    if (handler == handlers.end()) {
        kolt::fields::nameKeyWithControl(key, line, lines_->lineNumber());
        return true;
    }
    return (this->*handler->second)(fields);
}

void KltReader::nameKeyCutAtNul(const QString& line) const {
    // "P" NUL "Q" is read as a bar line, as "ECHO" NUL "X" as an echo line, so the user is told what was read.
    kolt::fields::nameWordCutAtNul(line, 0, lines_->lineNumber());
}

bool KltReader::program(QString& fields) {
    kolt::nameWordsCutAtNul(fields, lines_->lineNumber());
    if (token(fields).toUpper() != QLatin1String("KOLT")) {
        refuseAsNoSteelList();
        return false;
    }
    programSeen_ = true;
    return true;
}

void KltReader::refuseAsNoSteelList() {
    // A batch run over a file pattern passes over the other files it finds without a word.
    if (globals().batchSilence == 0) showMessage(notASteelList);
}

bool KltReader::head(QString& fields) {
    if (!fields.isEmpty()) doc_.AddHeadLine(fields);
    return true;
}

bool KltReader::language(QString& fields) {
    kolt::nameWordsCutAtNul(fields, lines_->lineNumber());
    // A page line of another item is passed over whatever it holds.
    if (token(fields).toUpper() != QLatin1String("SPRA")) return true;
    const int slot = kolt::wholeOf(token(fields));  // a missing slot reads as 0, as every missing number does
    if (slot < 0 || slot >= languageSlots) return true;
    const QString& suffix = doc_.m_aLanguageSuffix[static_cast<std::size_t>(slot)];
    const QString& name = doc_.m_aLanguageName[static_cast<std::size_t>(slot)];
    if (suffix.isEmpty() || name.isEmpty() || name == doc_.m_strLanguage) return true;
    QString path;
    // A file that is not found yet is named where it would be made; reading it then reports it missing.
    doc_.CheckLanguageFile("Kolt." + suffix, path);
    if (path.isEmpty()) return true;
    doc_.m_strLanguageFile = path;
    doc_.m_strLanguage = name;
    globals().language = name;
    doc_.StoreCurrentLanguage();
    doc_.ReadLanguageIni();
    return true;
}

bool KltReader::project(QString& fields) {
    doc_.m_ProjectTexts[headTexts_[0]++ == 0 ? 0 : 1] = fields;
    return true;
}

bool KltReader::owner(QString& fields) {
    doc_.m_OwnerTexts[headTexts_[1]++ == 0 ? 0 : 1] = fields;
    return true;
}

bool KltReader::component(QString& fields) {
    doc_.m_ComponentTexts[headTexts_[2]++ == 0 ? 0 : 1] = fields;
    return true;
}

bool KltReader::planNumber(QString& fields) {
    doc_.m_PlanNumber = fields;
    return true;
}

bool KltReader::date(QString& fields) {
    doc_.m_Date = fields;
    return true;
}

bool KltReader::barGrade(QString& fields) {
    doc_.m_DefaultBarGrade = fields.toUpper();
    return true;
}

bool KltReader::meshGrade(QString& fields) {
    doc_.m_DefaultMeshGrade = fields.toUpper();
    return true;
}

bool KltReader::difference(QString& fields) {
    kolt::nameWordsCutAtNul(fields, lines_->lineNumber());
    doc_.m_DifferenceFile = token(fields);
    return true;
}

bool KltReader::dimension(QString& fields) {
    kolt::nameWordsCutAtNul(fields, lines_->lineNumber());
    doc_.m_DimensionTexts.append(token(fields));
    return true;
}

bool KltReader::member(QString& fields) {
    kolt::nameWordsCutAtNul(fields, lines_->lineNumber());
    currentMember_ = memberNames_.take(fields, doc_.m_Members);
    return true;
}

bool KltReader::segment(QString& fields) {
    kolt::nameWordsCutAtNul(fields, lines_->lineNumber());
    const QString name = token(fields);
    const QString multiplier = token(fields);
    doc_.m_SegmentName = name;
    if (currentMember_ != kolt::none) {
        memberNames_.rename(doc_.m_Members, currentMember_, name);
        MEMBER& current = doc_.m_Members[static_cast<std::size_t>(currentMember_)];
        if (!multiplier.isEmpty()) current.multiplier = std::max(1, kolt::requireMemberMultiplier(multiplier));
    }
    const int at = segmentSuffixAt(doc_.m_DrawingName, name.toLower());
    if (at > 0) doc_.m_DrawingName = doc_.m_DrawingName.left(at - 1);
    return true;
}

bool KltReader::norm(QString& fields) {
    kolt::nameWordsCutAtNul(fields, lines_->lineNumber());
    if (doc_.ApplyNorm(token(fields))) normSet_ = true;
    return true;
}

bool CKoltDoc::ApplyNorm(const QString& name) {
    const QString upper = name.toUpper();
    for (int code = 0; code < static_cast<int>(std::size(norms)); ++code) {
        const Norm& norm = norms[code];
        if (upper != QLatin1String(norm.name)) continue;
        m_Norm = code;
        m_Options.m_SektionStab = QString::fromLatin1(norm.barSection);
        m_Options.m_SektionMatte = QString::fromLatin1(norm.meshSection);
        m_Layouts[int(LayoutTable::barList)].identifiers = norm.barBending;
        m_Layouts[int(LayoutTable::meshList)].identifiers = norm.meshBending;
        m_Layouts[int(LayoutTable::barDimensions)].identifiers = norm.dimensions;
        m_Layouts[int(LayoutTable::meshDimensions)].identifiers = norm.dimensions;
        return true;
    }
    showMessage(unknownNorm);
    return false;
}

bool KltReader::hookAngle(QString& fields) {
    kolt::nameWordsCutAtNul(fields, lines_->lineNumber());
    const float angle = decimal(fields);
    kolt::requireAngle(angle);
    doc_.m_HookAngle = angle - halfPi;
    return true;
}

bool KltReader::echo(QString& fields) {
    kolt::nameWordsCutAtNul(fields, lines_->lineNumber());
    const QString item = token(fields).toUpper();
    // The value is the rest of the line, which ends at a NUL as each word does.
    const QString value = withoutTrailingBlanks(fields.section(QChar(0), 0, 0)).toUpper();
    const bool yes = value == QLatin1String("JA");
    const bool no = value == QLatin1String("NEIN");
    if (item == QLatin1String("BVBS") && yes) {
        doc_.m_Options.m_BewehrungsdatenBVBS = 1;
        doc_.m_ListAsksForBvbs = true;
    }
    if (item == QLatin1String("BGFM") && (yes || no)) shapeEcho_ = yes;
    if (item == QLatin1String("MSK") && yes) {
        doc_.m_Options.m_Schneideskizze = 1;
        doc_.m_Options.m_RecomputeSketch = 1;
    }
    if (item == QLatin1String("DML") && yes) {
        doc_.m_DoubledMeshLength = true;
        doc_.m_Options.m_RecomputeSketch = 1;
    }
    return true;
}

bool KltReader::version(QString& fields) {
    kolt::nameWordsCutAtNul(fields, lines_->lineNumber());
    const QString version = token(fields);
    globals().fileFormatVersion = version;
    // Compared character by character, so that 9.0-1 counts as new.
    globals().newFormat = version >= newFormatVersion;
    if (globals().batchFlag == 0 && !kolt::IsVersionAtLeast(version, newestVersion)) {
        showMessage(wrongVersion, ": " + version);
        return false;
    }
    doc_.m_VersionSeen = true;
    return true;
}

bool KltReader::end(QString&) {
    stopped_ = true;
    return true;
}

bool KltReader::ignored(QString&) { return true; }

bool KltReader::finish() {
    doc_.AdjustConnectionTextColumn();
    if (doc_.m_SegmentName.isEmpty() && !addUpPartsOfTheDrawing()) return false;
    subtractDifferenceList();
    if (doc_.m_DoubledMeshLength)
        for (MATTEN_TYP& type : doc_.m_MeshTypes)
            if (type.m_ListenMatte == kolt::standardMesh) type.m_Laenge *= 2;
    if (!programSeen_) {
        refuseAsNoSteelList();
        return false;
    }
    if (!doc_.m_VersionSeen && globals().batchFlag == 0) {
        showMessage(noVersion);
        return false;
    }
    fitMeshTypes();
    if (!shapeEcho_.value_or(true) || !shapeLineSeen_) doc_.m_Options.m_Biegeliste = 0;
    if (doc_.m_PlanNumber.isEmpty()) doc_.m_PlanNumber = doc_.m_SteelListBaseName;
    if (!doc_.m_SegmentName.isEmpty())
        for (EINBAUTEIL& part : doc_.m_MountParts)
            if (part.appendix != doc_.m_SegmentName) part.selected = 0;
    // A list that names no norm the module knows keeps the document's own, DIN, with DIN's columns.
    if (!normSet_) doc_.ApplyNorm(QStringLiteral("DIN"));
    return true;
}

void KltReader::subtractDifferenceList() {
    QString name = doc_.m_DifferenceFile;
    if (name.isEmpty()) return;
    QString path;
    if (name.contains(QLatin1String(".klt"), Qt::CaseInsensitive)) {
        // A name without a folder stands beside the list, wherever the program was started from.
        path = QFileInfo(name).isRelative() ? doc_.m_strDocFolder + name : name;
    } else {
        // The extension is cut from the file's own name: a "." in a folder before it, as in "../alt", is none.
        const int nameStart = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\')) + 1;
        const int dot = name.lastIndexOf(u'.');
        if (dot > nameStart) name.truncate(dot);
        path = doc_.m_strDocFolder + name + ".klt";
    }
    // The lists name their files as Windows finds them, in any case and with "\"; a name is no file pattern.
    const bool pattern = name.contains(u'*') || name.contains(u'?');
    const QString found = pattern ? QString() : lookUpFile(path);
    doc_.m_DifferenceFile = found.isEmpty() ? path : found;
    // The open rebuilds the report once the list is prepared; a rebuild here would come before that.
    doc_.SubtractDifferenceList();
}

void KltReader::fitMeshTypes() {
    for (const SM_POS& position : doc_.m_MeshPositions) {
        if (position.typeIndex < 0 || position.typeIndex >= static_cast<int>(doc_.m_MeshTypes.size())) continue;
        MATTEN_TYP& type = doc_.m_MeshTypes[static_cast<std::size_t>(position.typeIndex)];
        const bool longer = position.length > type.m_Laenge;
        const bool wider = position.width > type.m_Breite;
        if (longer) type.m_Laenge = position.length;
        if (wider) type.m_Breite = position.width;
        if (longer || wider) showMessage(meshTooLarge, ": " + position.mark + "(" + position.typeText + ")");
    }
}
