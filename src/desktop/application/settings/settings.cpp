#include <qvx/qt/settings.h>

#include <QCoreApplication>
#include <QDataStream>
#include <QDialog>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QMainWindow>
#include <QRegularExpression>
#include <QScreen>
#include <QSplitter>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <optional>

#include "checked_ini_format.h"
#include "foreign_lock.h"

namespace {

constexpr int smallest_recent_file_count = 8;
int recent_file_count = smallest_recent_file_count;

const QString geometry_section = "Geometry";
const QString recent_files_key = "Recent File List/File";
const char* const geometry_keys[] = {"posX", "posY", "width", "height"};

QString organisation() {
    return "Quorvex/" QVX_RELEASE_YEAR_TEXT;
}

// How long a write of the settings waits at most for the lock beside the file: twice Qt's stale time, so that a lock
// that a program of another user left, also one whose time lies ahead of now, is stale and removed within it.
constexpr std::chrono::seconds foreign_lock_wait = 2 * (qvx_qt_stale_lock_seconds + std::chrono::seconds(1));

QString full_key(const QString& key, const QString& section) {
    QString result;
    if (!section.isEmpty()) {
        result = section + "/";
    }
    if (!key.isEmpty()) {
        result += key;
    }
    return result;
}

// The smallest size the dialog can be shown with: its own minimum or its layout's, and at least one pixel.
QSize smallest_size(const QDialog& dialog) {
    return dialog.minimumSize().expandedTo(dialog.minimumSizeHint()).expandedTo(QSize(1, 1));
}

// The size of the whole desktop's available area; no bound without a screen.
QSize largest_size() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableVirtualSize() : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

// A stored width or height the dialog cannot be shown with counts as missing, and `given` stands in; -1
// keeps the current one. No more than the desktop has is shown.
int shown_length(int stored, int given, int current, int smallest, int largest) {
    const int usable = stored == -1 || (smallest <= stored && stored <= largest) ? stored : given;
    return std::min(usable == -1 ? current : usable, largest);
}

// The size the dialog is shown with, from the stored one and the given one standing in for it.
QSize shown_size(const QDialog& dialog, const QSize& stored, const QSize& given) {
    const QSize smallest = smallest_size(dialog);
    const QSize largest = largest_size();
    return {shown_length(stored.width(), given.width(), dialog.width(), smallest.width(), largest.width()),
            shown_length(stored.height(), given.height(), dialog.height(), smallest.height(), largest.height())};
}

// The available area of the first screen holding the dialog's top left corner or its top right one: its last
// column, found without wrapping round; none where no screen holds either.
std::optional<QRect> area_holding(int x, int y, int width) {
    const qint64 right = qint64{x} + std::max(width, 1) - 1;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        const bool right_on_screen =
            area.left() <= right && right <= area.right() && area.top() <= y && y <= area.bottom();
        if (area.contains(x, y) || right_on_screen) {
            return area;
        }
    }
    return std::nullopt;
}

// The start of a dialog of `length` at `stored`, moved so that it lies within `first` to `last` where it ran past
// either; one longer than that starts at `first`.
int kept_within(int stored, int length, int first, int last) {
    return std::max(first, std::min(stored, last - length + 1));
}

QVariant read(const QVX_QT_Settings& settings, const QString& key, const QVariant& default_value, bool* existed) {
    if (existed != nullptr) {
        *existed = settings.contains(key);
    }
    return settings.value(key, default_value);
}

/// `value` as an int: a whole number beyond the range takes the nearest end of it, as the C library reads one
/// (Qt would wrap it round to another number); anything else as Qt converts it.
int nearest_int(const QVariant& value) {
    static const QRegularExpression whole_number(QStringLiteral("^\\s*([+-]?)[0-9]+\\s*$"));
    if (value.userType() != QMetaType::QString) {
        return value.toInt();
    }
    const QRegularExpressionMatch match = whole_number.match(value.toString());
    if (!match.hasMatch()) {
        return value.toInt();
    }
    bool fits = false;
    const qlonglong number = value.toString().trimmed().toLongLong(&fits);
    if (!fits) {
        return match.captured(1) == QLatin1String("-") ? std::numeric_limits<int>::min()
                                                       : std::numeric_limits<int>::max();
    }
    return int(std::clamp<qlonglong>(number, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Whether `state` holds every field that QSplitter::saveState writes, with one of the two orientations. Qt makes room
// for every size that the count claims before it reads them, so a damaged count would ask for gigabytes and end the
// program; and it takes the fields of a state cut short, or a damaged orientation, as they come, which would leave
// the splitter laid out in neither direction from then on.
bool is_whole_splitter_state(const QByteArray& state) {
    QDataStream stream(state);
    qint32 marker = 0;
    qint32 version = 0;
    quint32 count = 0;
    stream >> marker >> version >> count;
    const qint64 left = state.size() - stream.device()->pos();
    if (stream.status() != QDataStream::Ok || qint64{count} * qint64{sizeof(qint32)} > left) {
        return false;
    }
    stream.skipRawData(static_cast<int>(count * sizeof(qint32)));
    bool collapsible = false;
    qint32 handle_width = 0;
    bool opaque = false;
    qint32 orientation = 0;
    stream >> collapsible >> handle_width >> opaque >> orientation;
    return stream.status() == QDataStream::Ok && (orientation == Qt::Horizontal || orientation == Qt::Vertical);
}

QString geometry_key(const QWidget* widget, const char* key) {
    return geometry_section + "/" + widget->objectName() + "/" + key;
}

/// Qt keeps the settings files it has open, and the formats made known to it, in statics of its own, which a settings
/// object needs as it is written and as it ends. Made as this library loads, before the statics of any program or
/// library that uses it, they end after every settings object of static lifetime, which then writes its changes as
/// it ends, as any other does.
const struct QtSettingsStatics {
    QtSettingsStatics() {
        qvx_qt_checkedIniFormat();
        const QSettings opens_no_file{QString(), QSettings::IniFormat};
    }
} qt_settings_statics;

/// The changes not written yet to the settings file `file`, shared by the objects of this program on it, as Qt shares
/// its own: a change made through one is read through the others, and written by whichever writes first.
std::shared_ptr<QVX_QT_SettingsChanges> changes_of(const QString& file) {
    // Never ended: a settings object of static lifetime writes its changes as it ends, after other statics.
    static auto* const kept = new std::map<QString, std::weak_ptr<QVX_QT_SettingsChanges>>;
    std::weak_ptr<QVX_QT_SettingsChanges>& entry = (*kept)[file];
    std::shared_ptr<QVX_QT_SettingsChanges> changes = entry.lock();
    if (!changes) {
        changes = std::make_shared<QVX_QT_SettingsChanges>();
        entry = changes;
    }
    return changes;
}

}  // namespace

// The point and pixel sizes are the stored text's second and third fields, each read as QFont::fromString reads it:
// a field that is no number reads as 0, which it leaves to the font's own size, and a number beyond the double range
// as infinite, though it is told as no number.
bool qvx_qt_drawableFontSizes(const QString& text) {
    const QStringList fields = text.split(QLatin1Char(','));
    for (const int field : {1, 2}) {
        const double size = fields.value(field).toDouble();
        if (!(std::isfinite(size) && size <= qvx_qt_largest_font_size)) {
            return false;
        }
    }
    return true;
}

QVX_QT_Settings::QVX_QT_Settings(const QString& program) : QVX_QT_Settings(program, organisation()) {}

QVX_QT_Settings::QVX_QT_Settings(const QString& program, const QString& organisation)
    : QVX_QT_Settings(qvx_qt_settingsFiles(qvx_qt_checkedIniFormat(), QSettings::UserScope, organisation, program),
                      QSettings::UserScope, organisation, program) {}

QVX_QT_Settings::QVX_QT_Settings(QSettings::Scope scope, const QString& program)
    : QVX_QT_Settings(qvx_qt_settingsFiles(qvx_qt_checkedIniFormat(), scope, organisation(), program), scope,
                      organisation(), program) {}

QVX_QT_Settings::QVX_QT_Settings(const QString& file, QSettings::Format format)
    : settings_(file, qvx_qt_settingsFilesReady(format, QStringList{file})),
      files_{file},
      changes_(changes_of(fileName())) {}

QVX_QT_Settings::QVX_QT_Settings(const QStringList& files, QSettings::Scope scope, const QString& organisation,
                                 const QString& program)
    : settings_(qvx_qt_settingsFilesReady(qvx_qt_checkedIniFormat(), files), scope, organisation, program),
      files_(files),
      changes_(changes_of(fileName())) {}

QVX_QT_Settings::~QVX_QT_Settings() {
    sync();
    if (!fileHoldsChanges()) {
        qWarning("The settings could not be written to \"%s\": the changes of this run are lost.",
                 qUtf8Printable(fileName()));
    }
}

void QVX_QT_Settings::sync() {
    readyFiles();
    if (!changes_->empty()) {
        if (qvx_qt_writeSettingsChanges(fileName(), *changes_, foreign_lock_wait)) {
            changes_->clear();
        } else {
            write_failed_ = true;
        }
    }
    // Qt holds none of the changes, so it only reads the files here, and takes no lock.
    settings_.sync();
}

bool QVX_QT_Settings::fileHoldsChanges() {
    return changes_->empty();
}

QString QVX_QT_Settings::fileName() const {
    return settings_.fileName();
}

QSettings::Format QVX_QT_Settings::format() const {
    return settings_.format();
}

QSettings::Scope QVX_QT_Settings::scope() const {
    return settings_.scope();
}

bool QVX_QT_Settings::isWritable() const {
    return settings_.isWritable();
}

void QVX_QT_Settings::beginGroup(const QString& prefix) {
    settings_.beginGroup(prefix);
}

void QVX_QT_Settings::endGroup() {
    settings_.endGroup();
}

QString QVX_QT_Settings::group() const {
    return settings_.group();
}

QSettings::Status QVX_QT_Settings::status() const {
    const QSettings::Status read = settings_.status();
    return read == QSettings::NoError && write_failed_ ? QSettings::AccessError : read;
}

QString QVX_QT_Settings::fullKey(const QString& key) const {
    return (group() + '/' + key).split('/', Qt::SkipEmptyParts).join('/');
}

std::optional<std::optional<QVariant>> QVX_QT_Settings::changeOf(const QString& key) const {
    if (const auto exact = changes_->find(key); exact != changes_->end()) {
        return exact->second;
    }
    // A key below one removed is removed with it.
    const bool removed = std::any_of(changes_->begin(), changes_->end(), [&](const auto& change) {
        return !change.second && qvx_qt_removedBy(key, change.first);
    });
    if (!removed) {
        return std::nullopt;
    }
    return std::optional<QVariant>();
}

QVariant QVX_QT_Settings::fallbackValue(const QString& key, const QVariant& default_value) const {
    if (!settings_.fallbacksEnabled()) {
        return default_value;
    }
    for (qsizetype each = 1; each < files_.size(); ++each) {
        const QSettings fallback(files_[each], format());
        if (fallback.contains(key)) {
            return fallback.value(key);
        }
    }
    return default_value;
}

void QVX_QT_Settings::setValue(const QString& key, const QVariant& value) {
    (*changes_)[fullKey(key)] = value;
    postWrite();
}

void QVX_QT_Settings::remove(const QString& key) {
    const QString removed = fullKey(key);
    for (auto each = changes_->begin(); each != changes_->end();) {
        each = qvx_qt_removedBy(each->first, removed) ? changes_->erase(each) : std::next(each);
    }
    (*changes_)[removed] = std::nullopt;
    postWrite();
}

QVariant QVX_QT_Settings::value(const QString& key, const QVariant& default_value) const {
    const QString full = fullKey(key);
    if (const std::optional<std::optional<QVariant>> change = changeOf(full)) {
        return *change ? **change : fallbackValue(full, default_value);
    }
    return settings_.value(key, default_value);
}

bool QVX_QT_Settings::contains(const QString& key) const {
    const QString full = fullKey(key);
    if (const std::optional<std::optional<QVariant>> change = changeOf(full)) {
        return change->has_value() || fallbackValue(full, QVariant()).isValid();
    }
    return settings_.contains(key);
}

QStringList QVX_QT_Settings::allKeys() const {
    const QString prefix = group().isEmpty() ? QString() : fullKey(QString()) + '/';
    QStringList keys;
    for (const QString& key : settings_.allKeys()) {
        if (contains(key)) {
            keys << key;
        }
    }
    for (const auto& [key, value] : *changes_) {
        if (value && key.startsWith(prefix) && !keys.contains(key.mid(prefix.size()))) {
            keys << key.mid(prefix.size());
        }
    }
    return keys;
}

QStringList QVX_QT_Settings::childKeys() const {
    QStringList keys;
    for (const QString& key : allKeys()) {
        if (!key.contains('/')) {
            keys << key;
        }
    }
    return keys;
}

QStringList QVX_QT_Settings::childGroups() const {
    QStringList groups;
    for (const QString& key : allKeys()) {
        const qsizetype end = key.indexOf('/');
        if (end > 0 && !groups.contains(key.left(end))) {
            groups << key.left(end);
        }
    }
    return groups;
}

void QVX_QT_Settings::postWrite() {
    // Written as the event loop goes on, as Qt writes its own changes.
    if (!write_posted_) {
        write_posted_ = true;
        QCoreApplication::postEvent(this, new QEvent(QEvent::UpdateRequest));
    }
}

std::optional<QVariant> QVX_QT_Settings::fileValue(const QString& key) const {
    const std::optional<QSettings::SettingsMap> values = qvx_qt_settingsFileNow(fileName());
    if (!values) {
        return std::nullopt;
    }
    return values->value(key);
}

bool QVX_QT_Settings::event(QEvent* event) {
    if (event->type() == QEvent::UpdateRequest) {
        write_posted_ = false;
        sync();
        return true;
    }
    return QObject::event(event);
}

void QVX_QT_Settings::readyFiles() const {
    qvx_qt_settingsFilesReady(format(), files_);
}

int QVX_QT_Settings::getIntCommonKey(const QString& key, int default_value, const QString& section, bool* existed) {
    return nearest_int(read(*this, full_key(key, section), default_value, existed));
}

bool QVX_QT_Settings::getBoolCommonKey(const QString& key, bool default_value, const QString& section, bool* existed) {
    return read(*this, full_key(key, section), default_value, existed).toBool();
}

double QVX_QT_Settings::getDoubleCommonKey(const QString& key, double default_value, const QString& section,
                                           bool* existed) {
    return read(*this, full_key(key, section), default_value, existed).toDouble();
}

QString QVX_QT_Settings::getStringCommonKey(const QString& key, const QString& default_value, const QString& section,
                                            bool* existed) {
    return read(*this, full_key(key, section), default_value, existed).toString();
}

QStringList QVX_QT_Settings::getStringListCommonKey(const QString& key, const QString& section, bool* existed) {
    return read(*this, full_key(key, section), QVariant(), existed).toStringList();
}

void QVX_QT_Settings::setCommonKey(const QString& key, const QString& text, const QString& section) {
    setValue(full_key(key, section), text);
}

void QVX_QT_Settings::setCommonKey(const QString& key, const QStringList& list, const QString& section) {
    setValue(full_key(key, section), list);
}

void QVX_QT_Settings::setCommonKey(const QString& key, int number, const QString& section) {
    setValue(full_key(key, section), number);
}

void QVX_QT_Settings::setCommonKey(const QString& key, double number, const QString& section) {
    setValue(full_key(key, section), number);
}

void QVX_QT_Settings::setCommonKey(const QString& key, const char* text, const QString& section) {
    setValue(full_key(key, section), QString::fromLocal8Bit(text));
}

void QVX_QT_Settings::setCommonKey(const QString& key, bool flag, const QString& section) {
    setValue(full_key(key, section), flag);
}

void QVX_QT_Settings::removeCommonKey(const QString& key, const QString& section) {
    remove(full_key(key, section));
}

QFont QVX_QT_Settings::getFont(const QString& key, const QFont& default_font) {
    const QString text = value("Font/" + key).toString();
    QFont font;
    return !text.isEmpty() && qvx_qt_drawableFontSizes(text) && font.fromString(text) ? font : default_font;
}

void QVX_QT_Settings::setFont(const QString& key, const QFont& font) {
    setValue("Font/" + key, font.toString());
}

QString QVX_QT_Settings::getPath(const QString& key, const QString& default_path) {
    return value("Path/" + key, default_path).toString();
}

void QVX_QT_Settings::setPath(const QString& key, const QString& path) {
    setValue("Path/" + key, path);
}

void QVX_QT_Settings::saveGeometry(QDialog* dialog) {
    setValue(geometry_key(dialog, "isMaximized"), dialog->isMaximized());
    setValue(geometry_key(dialog, "posX"), dialog->x());
    setValue(geometry_key(dialog, "posY"), dialog->y());
    setValue(geometry_key(dialog, "width"), dialog->width());
    setValue(geometry_key(dialog, "height"), dialog->height());
}

void QVX_QT_Settings::restoreGeometry(QDialog* dialog, int x, int y, int width, int height) {
    // Automated runs keep every dialog at its default geometry.
    if (qEnvironmentVariableIsSet("QVX_QS_TEST")) {
        return;
    }
    const int left = nearest_int(value(geometry_key(dialog, "posX"), x));
    const int top = nearest_int(value(geometry_key(dialog, "posY"), y));
    const QSize stored(nearest_int(value(geometry_key(dialog, "width"), width)),
                       nearest_int(value(geometry_key(dialog, "height"), height)));
    const QSize shown = shown_size(*dialog, stored, QSize(width, height));
    if (!checkVisibility(nullptr, left, top, shown.width(), shown.height())) {
        return;
    }
    dialog->resize(shown);
    if (left != -1 && top != -1) {
        // A size stored on a larger screen, or a position on a screen that is gone, may run past this one's edge,
        // with fields, OK or Cancel beyond reach.
        const QRect area = *area_holding(left, top, shown.width());
        dialog->move(kept_within(left, shown.width(), area.left(), area.right()),
                     kept_within(top, shown.height(), area.top(), area.bottom()));
    }
}

void QVX_QT_Settings::removeGeometry(QDialog* dialog) {
    for (const char* key : geometry_keys) {
        remove(geometry_key(dialog, key));
    }
}

void QVX_QT_Settings::removeGeometry(QMainWindow*) {
    remove(geometry_section + "/child");
    remove(geometry_section + "/main");
}

bool QVX_QT_Settings::checkVisibility(QDesktopWidget*, int x, int y, int width, int) {
    // A stored width may be any integer.
    return area_holding(x, y, width).has_value();
}

void QVX_QT_Settings::saveSplitterPosition(QSplitter* splitter, const QString& owner) {
    if (splitter != nullptr) {
        setValue(geometry_section + "/" + owner + "/" + splitter->objectName(), splitter->saveState());
    }
}

bool QVX_QT_Settings::restoreSplitterPosition(QSplitter* splitter, const QString& owner) {
    if (splitter == nullptr) {
        return false;
    }
    const QByteArray state = value(geometry_section + "/" + owner + "/" + splitter->objectName()).toByteArray();
    return is_whole_splitter_state(state) && splitter->restoreState(state);
}

QStringList QVX_QT_Settings::getRecentFileList() {
    QStringList files;
    for (int position = 1; position <= recent_file_count; ++position) {
        const QString file = value(recent_files_key + QString::number(position)).toString();
        if (!file.isEmpty()) {
            files << file;
        }
    }
    return files;
}

void QVX_QT_Settings::setRecentFileList(const QStringList& files) {
    const int kept = std::min(static_cast<int>(files.size()), recent_file_count);
    for (int position = 1; position <= recent_file_count; ++position) {
        const QString key = recent_files_key + QString::number(position);
        if (position <= kept) {
            setValue(key, files[position - 1]);
        } else {
            remove(key);
        }
    }
}

int QVX_QT_Settings::getMaxRecentFileListCount() {
    return recent_file_count;
}

void QVX_QT_Settings::setMaxRecentFileListCount(int count) {
    if (count > smallest_recent_file_count) {
        recent_file_count = count;
    }
}
