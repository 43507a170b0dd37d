#include "catalogue/kolt_tab.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>

#include "qvx/os/read_file.h"
#include "qvx/q/profile.h"
#include "qvx/qt/plain_file.h"
#include "qvx/t/user_dialogs.h"
#include "reader/line_reader.h"
#include "reader/numbers.h"
#include "settings/string_table.h"

namespace {

/// A digest of the bytes of the file at `path`, its links followed; empty when it cannot be read or is no file. A
/// file's time and size miss an edit that keeps the size within the time's resolution (two seconds on some
/// shares), and a file replaced by a link to another of the same time and size. A pipe or a device is not read,
/// as the catalogue's reader does not read one: a pipe would wait for a writer, a device might never end.
QByteArray fileStamp(const QString& path) {
    QFile file;
    if (path.isEmpty() || !qvx_qt_openPlainFile(file, path))
        return {};
    QCryptographicHash digest(QCryptographicHash::Sha256);
    digest.addData(&file);
    return digest.result();
}

const char* const reinforcement = "REINFORCEMENT";
constexpr int missingEntry = 12;
constexpr int faultyEntry = 13;
/// The fields a mesh entry must have; a 20th is allowed and not read.
constexpr int meshFields = 19;
/// The fields a bar entry must have.
constexpr int barFields = 4;
/// Diameters this close count as one, absolutely or relative to the one read first.
constexpr double sameDiameter = 2.2204460492503131e-10;
constexpr double sameDiameterRelative = 2.2204460492503131e-12;
/// The characters before a spacer value's label in its key.
constexpr int spacerKeyPrefix = 11;
/// The largest size, weight per metre or per square metre, and spacer value an entry may give; none of a
/// catalogue comes near it.
constexpr double largestValue = 1000.0;

bool isUsable(double value) {
    return std::fabs(value) <= largestValue;
}

bool isUsableAmount(double value) {
    return value >= 0 && value <= largestValue;
}

qvx::q::Profile readProfile(const QString& path) {
    // A named pipe would wait for a writer, and a folder holds no values: either reads as an empty catalogue, as
    // does a file too large to be a settings file.
    const std::optional<std::string> bytes =
        qvx::os::read_file_contents(QFile::encodeName(path).toStdString(), qvx::q::largest_profile_bytes);
    return bytes ? qvx::q::Profile::parse(*bytes) : qvx::q::Profile();
}

/// The items of a comma list; runs of commas count as one.
QStringList items(const QString& list) {
    return list.split(u',', Qt::SkipEmptyParts);
}

/// `text` up to the first of `ends`.
QString cutAtAny(const QString& text, const QString& ends) {
    for (int at = 0; at < text.size(); ++at)
        if (ends.contains(text[at]))
            return text.left(at);
    return text;
}

QStringList trimmed(QStringList names) {
    for (QString& name : names)
        name = name.trimmed();
    names.removeAll(QString());
    return names;
}

}  // namespace

/// The two catalogue files, each parsed once per load.
class QVX_CKoltTabBase::Files {
  public:
    Files(const QString& iniName, const QString& fallBackName)
        : iniName(iniName),
          fallBackName(fallBackName),
          norm_(readProfile(iniName)),
          fallBack_(readProfile(fallBackName)) {}

    /// The value in the norm INI, or where that gives no characters, in the fallback.
    QString value(const QString& section, const QString& key) const {
        const QString norm = valueIn(norm_, section, key);
        if (!norm.isEmpty() || !hasFallBack())
            return norm;
        return valueIn(fallBack_, section, key);
    }

    /// The keys of `section` in the norm INI, or where it has none, in the fallback.
    QStringList keys(const QString& section) const {
        QStringList names = keysIn(norm_, section);
        if (names.isEmpty() && hasFallBack())
            names = keysIn(fallBack_, section);
        return names;
    }

    bool hasFallBack() const { return !fallBackName.isEmpty(); }

    const QString iniName;
    const QString fallBackName;

  private:
    static QString valueIn(const qvx::q::Profile& profile, const QString& section, const QString& key) {
        const std::optional<std::string_view> found = profile.value(section.toStdString(), key.toStdString());
        return found ? QString::fromUtf8(found->data(), static_cast<int>(found->size())) : QString();
    }
    static QStringList keysIn(const qvx::q::Profile& profile, const QString& section) {
        QStringList names;
        for (const std::string& key : profile.keys(section.toStdString()))
            names << QString::fromStdString(key);
        return names;
    }

    qvx::q::Profile norm_;
    qvx::q::Profile fallBack_;
};

QVX_CKoltTabBase::~QVX_CKoltTabBase() = default;

QString QVX_CKoltTabBase::getBaseMeshName(const QString& name) const {
    if (name.endsWith(QLatin1String("-B")))
        return name.left(name.size() - 2);
    if (name.endsWith(QLatin1String("-BT")))
        return name.left(name.size() - 3);
    return name;
}

double QVX_CKoltTabBase::getMeshTypeFirstValue(int i) const {
    if (i < 0 || i >= getMeshTypeCount())
        return 0.0;
    return meshTypes_[static_cast<std::size_t>(i)].value1;
}

double QVX_CKoltTabBase::getMeshTypePairValue(int k, int i) const {
    const QVX_MeshInfo& mesh = meshTypes_.at(static_cast<std::size_t>(i));
    return k == 0 ? mesh.pair9 : mesh.pair10;
}

int QVX_CKoltTabBase::load(const QString& iniName, const QString& fallBackName) {
    if (!readVersion(iniName))
        return 0;
    const Files files(iniName, fallBackName);
    readMeshTypes(files);
    readBarTypes(files);
    readSpacers(files);
    return 1;
}

bool QVX_CKoltTabBase::readVersion(const QString& iniName) {
    // A catalogue too large for its values to be read is none, whatever version it names.
    if (QFileInfo(iniName).size() > qint64(qvx::q::largest_profile_bytes))
        return false;
    std::optional<kolt::LineReader> lines = kolt::LineReader::open(iniName);
    if (!lines)
        return false;
    while (std::optional<QString> line = lines->physicalLine()) {
        const QString text = line->trimmed();
        if (!text.startsWith(QLatin1String("Version")))
            continue;
        const int equals = text.indexOf(u'=');
        // A version line without "=" gives version 0, as a number read from nothing does.
        version_ = equals < 0 ? 0.0 : kolt::leadingDouble(text.mid(equals + 1));
        return true;
    }
    return false;
}

void QVX_CKoltTabBase::readMeshTypes(const Files& files) {
    const QString list = files.value(reinforcement, "MeshTypes");
    if (list.isEmpty())
        return;
    // Names are not trimmed: a blank after a comma belongs to the name and to its key.
    for (const QString& name : items(cutAtAny(list, "#"))) {
        const QString key = "Mesh_" + name;
        const QString value = files.value(reinforcement, key);
        if (value.isEmpty()) {
            if (!files.hasFallBack())
                errorOut(MissingEntry, files.iniName, key, missingEntry);
            errorOut(MeshFormat, files.iniName, QString(), missingEntry);
            continue;
        }
        if (!readMeshType(files, name, value))
            errorOut(MeshFormat, files.iniName, QString(), faultyEntry);
    }
}

bool QVX_CKoltTabBase::readMeshType(const Files&, const QString& name, const QString& value) {
    const QStringList fields = items(value);
    if (fields.size() < meshFields)
        return false;
    const auto number = [&](int field) { return kolt::leadingDouble(fields[field - 1]); };
    // Every number finite; the sizes and the weight, which the lists weigh with, of a real mesh.
    for (int field = 1; field <= meshFields; ++field)
        if (!std::isfinite(number(field)))
            return false;
    if (!isUsableAmount(number(1)) || !isUsableAmount(number(2)) || !isUsableAmount(number(3)))
        return false;
    // The two bar diameters, given in thousandths of a millimetre, which the lists print.
    if (!isUsableAmount(number(9) / 1000) || !isUsableAmount(number(10) / 1000))
        return false;
    QVX_MeshInfo mesh;
    mesh.name = name;
    mesh.value1 = number(1);
    mesh.value2 = number(2);
    mesh.value3 = number(3);
    mesh.value4 = number(4) / 100;
    mesh.value5 = number(5) / 100;
    mesh.value6 = number(6) / 10 / 100;
    mesh.value7 = number(7) / 10 / 100;
    mesh.flag8 = kolt::leadingInt(fields[7]) != 0;
    mesh.pair9 = number(9) / 1000;
    mesh.pair10 = number(10) / 1000;
    mesh.flag9 = fields[8].trimmed().endsWith(u'd');
    mesh.pair11 = number(11) / 1000;
    mesh.pair12 = number(12) / 1000;
    mesh.value13 = kolt::leadingInt(fields[12]);
    mesh.value14 = kolt::leadingInt(fields[13]);
    mesh.value15 = number(15) / 1000;
    mesh.pair16 = number(16) / 1000;
    mesh.pair17 = number(17) / 1000;
    mesh.pair18 = number(18) / 1000;
    mesh.pair19 = number(19) / 1000;
    std::erase_if(meshTypes_, [&](const QVX_MeshInfo& known) { return known.name == name; });
    meshTypes_.push_back(mesh);
    return true;
}

void QVX_CKoltTabBase::readBarTypes(const Files& files) {
    QString barList = files.value(reinforcement, "BarTypes");
    if (barList.isEmpty() && !files.hasFallBack())
        errorOut(MissingEntry, files.iniName, "BarTypes", missingEntry);
    QString meshBarList = files.value(reinforcement, "MeshBarTypes");
    if (meshBarList.isEmpty() && !files.hasFallBack() && !meshTypes_.empty())
        errorOut(MissingEntry, files.iniName, "MeshBarTypes", missingEntry);
    barList = cutAtAny(barList, " #");
    meshBarList = cutAtAny(meshBarList, " #");
    if (barList.isEmpty() && meshBarList.isEmpty())
        return;
    // Ordered by UTF-16 code units, as QString compares: "10" before "6".
    const QStringList barNames = trimmed(items(barList));
    const QStringList meshBarNames = trimmed(items(meshBarList));
    const std::set<QString> bars(barNames.begin(), barNames.end());
    const std::set<QString> meshBars(meshBarNames.begin(), meshBarNames.end());
    std::set<QString> all = bars;
    all.insert(meshBars.begin(), meshBars.end());
    for (const QString& name : all) {
        const int lists = (bars.count(name) ? 1 : 0) | (meshBars.count(name) ? 2 : 0);
        if (!readBarType(files, name, lists))
            errorOut(BarFormat, files.iniName, QString(), faultyEntry);
    }
}

bool QVX_CKoltTabBase::readBarType(const Files& files, const QString& name, int lists) {
    const QString key = "Bar_" + name;
    const QString value = files.value(reinforcement, key);
    if (value.isEmpty()) {
        if (!files.hasFallBack())
            errorOut(MissingEntry, files.iniName, key, missingEntry);
        return true;
    }
    const QStringList fields = items(value);
    if (fields.size() < barFields)
        return false;
    for (int field = 0; field < barFields; ++field)
        if (!std::isfinite(kolt::leadingDouble(fields[field])))
            return false;
    if (!isUsableAmount(kolt::leadingDouble(fields[0])) || !isUsableAmount(kolt::leadingDouble(fields[2])))
        return false;
    QVX_DIAM bar;
    bar.diameter = std::floor(kolt::leadingDouble(fields[0]) * 100 + 0.5) / 100;
    bar.value2 = kolt::leadingDouble(fields[1]);
    bar.weight = kolt::leadingDouble(fields[2]);
    bar.value4 = kolt::leadingDouble(fields[3]) / 100;
    bar.lists = lists;
    bar.name = name;
    if (fields.size() > 4)
        bar.text = fields[4].trimmed();
    if (fields.size() > 5)
        bar.number = kolt::leadingInt(fields[5]);
    auto at = barTypes_.begin();
    for (; at != barTypes_.end(); ++at) {
        const double known = at->diameter;
        const double difference = std::fabs(known - bar.diameter);
        if (difference <= sameDiameter ||
            (known != 0 && bar.diameter != 0 && difference <= std::fabs(known) * sameDiameterRelative))
            return true;  // the entry read first keeps the diameter
        if (known - sameDiameter > bar.diameter)
            break;
    }
    barTypes_.insert(at, bar);
    return true;
}

void QVX_CKoltTabBase::readSpacers(const Files& files) {
    const QString list = files.value("Spacers", "SpacerTypes");
    if (list.isEmpty())
        return;
    for (const QString& name : trimmed(items(cutAtAny(list, "#"))))
        if (!readSpacerType(files, name))
            errorOut(SpacerFormat, files.iniName, QString(), faultyEntry);
}

bool QVX_CKoltTabBase::readSpacerType(const Files& files, const QString& name) {
    const QString section = "SpacerType_" + name;
    const QString spacerName = files.value(section, "Name");
    if (spacerName.isEmpty()) {
        if (!files.hasFallBack())
            errorOut(MissingEntry, files.iniName, "Name", missingEntry);
        return false;
    }
    const QStringList keys = files.keys(section);
    if (keys.isEmpty()) {
        if (!files.hasFallBack())
            errorOut(MissingEntry, files.iniName, QString(), missingEntry);
        return false;
    }
    for (int k = 1; k < keys.size(); ++k) {
        const QString value = files.value(section, keys[k]);
        if (value.isEmpty()) {
            if (!files.hasFallBack())
                errorOut(MissingEntry, files.iniName, keys[k], missingEntry);
            return false;
        }
        if (!isUsable(kolt::leadingDouble(value)))
            return false;
        // A key no longer than the prefix has an empty label.
        const QVX_ABST spacer{spacerName, keys[k].mid(spacerKeyPrefix), kolt::leadingDouble(value)};
        auto known = std::find_if(spacers_.begin(), spacers_.end(), [&](const QVX_ABST& entry) {
            return entry.name == spacer.name && entry.label == spacer.label;
        });
        if (known != spacers_.end())
            *known = spacer;
        else
            spacers_.push_back(spacer);
    }
    return true;
}

QVX_CKoltTab* QVX_CKoltTab::ms_pInstance = nullptr;
QString QVX_CKoltTab::ms_strIniName;
QString QVX_CKoltTab::ms_strFallBackName;

QVX_CKoltTab::~QVX_CKoltTab() = default;

QVX_CKoltTab* QVX_CKoltTab::instance() {
    if (ms_pInstance != nullptr && ms_pInstance->isOutdated())
        destroy();
    if (ms_pInstance == nullptr) {
        ms_pInstance = new QVX_CKoltTab;
        ms_pInstance->init();
    }
    return ms_pInstance;
}

void QVX_CKoltTab::destroy() {
    delete ms_pInstance;
    ms_pInstance = nullptr;
}

void QVX_CKoltTab::setIniFileNames(const QString& iniName, const QString& fallBackName) {
    ms_strIniName = iniName;
    ms_strFallBackName = fallBackName;
}

bool QVX_CKoltTab::isOutdated() const {
    return loadedIniName_ != ms_strIniName || loadedFallBackName_ != ms_strFallBackName ||
           loadedIniStamp_ != fileStamp(ms_strIniName) || loadedFallBackStamp_ != fileStamp(ms_strFallBackName);
}

int QVX_CKoltTab::init() {
    loadedIniName_ = ms_strIniName;
    loadedFallBackName_ = ms_strFallBackName;
    loadedIniStamp_ = fileStamp(ms_strIniName);
    loadedFallBackStamp_ = fileStamp(ms_strFallBackName);
    return load(ms_strIniName, ms_strFallBackName);
}

void QVX_CKoltTab::errorOut(ErrorMessage message, const QString& file, const QString& name, int) const {
    // The module's strings of the four messages, in the order of ErrorMessage.
    constexpr int firstString = 32819;
    QString text = QStringLiteral("Failed");
    if (message >= MeshFormat && message <= MissingEntry) {
        text = koltString(firstString + message);
        // Each "%s" is looked for after the text put in before, which may hold one itself. A path's control
        // characters are blanks, as in every message that names a text.
        int from = 0;
        for (const QString& named : {file, name}) {
            const int at = text.indexOf(QLatin1String("%s"), from);
            if (at < 0)
                break;
            const QString value = kolt::controlsAsBlanks(named);
            text.replace(at, 2, value);
            from = at + static_cast<int>(value.size());
        }
    }
    qvx_t_userDialogs().message(text, QVX_T_UserDialogs::Ok);
}
