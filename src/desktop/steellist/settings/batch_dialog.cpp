#include "settings/batch_dialog.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>
#include <vector>

#include "plugin/file_lookup.h"
#include "plugin/kolt_globals.h"
#include "plugin/kolt_module_plugin.h"
#include "plugin/start_up.h"
#include "qvx/t/user_dialogs.h"
#include "settings/string_table.h"

namespace {

constexpr int pathText = 224;
constexpr int notFoundText = 225;
const QString steelListExtension = QStringLiteral(".klt");

QVX_KoltGlobals& globals() { return *QVX_KoltGlobals::instance(); }

/// The module's batch flag and project database while a batch runs; both are given back as they were when
/// the batch ends, however it ends, so that lists opened later by hand are checked and closed as usual.
class BatchRun {
  public:
    BatchRun() : savedFlag_(globals().batchFlag), savedDatabase_(globals().projectDatabase) {
        globals().batchFlag = 1;
    }
    ~BatchRun() {
        globals().batchFlag = savedFlag_;
        globals().projectDatabase = savedDatabase_;
    }
    BatchRun(const BatchRun&) = delete;
    BatchRun& operator=(const BatchRun&) = delete;

  private:
    int savedFlag_;
    QString savedDatabase_;
};

/// The part of `pattern` after its first "*", in upper case; the whole pattern when it has none.
QString extensionPart(const QString& pattern) {
    const QString upper = pattern.toUpper();
    const int star = upper.indexOf(u'*');
    return star < 0 ? upper : upper.mid(star + 1);
}

}  // namespace

CBatch::CBatch(int mode, const QString& pattern, QWidget* parent)
    : QVX_QT_Dialog(parent, "kolt_batch", true), m_nMode(mode), m_strFile(pattern) {
    setWindowTitle(QStringLiteral("Batch processing"));
    statusLabel_ = new QLabel(this);
    statusLabel_->setObjectName(QStringLiteral("ctl_1133"));
    // It names the list in work by its file name, in which a "<i>" is no markup.
    statusLabel_->setTextFormat(Qt::PlainText);
    statusLabel_->setMinimumWidth(320);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("ctl_2"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(statusLabel_);
    layout->addLayout(buttons);
    idle_.setInterval(0);
    connect(&idle_, &QTimer::timeout, this, [this] { OnKickIdle(); });
}

CBatch::CBatch(int mode, const QStringList& files, QWidget* parent) : CBatch(mode, QString(), parent) {
    m_aFiles = files;
}

int CBatch::exec() {
    OnInitDialog();
    if (m_bEnded) return result();
    idle_.start();
    return QDialog::exec();
}

void CBatch::done(int result) {
    // A cancel while a file is in work takes effect after it: the files are processed one per timer tick.
    idle_.stop();
    m_bEnded = true;
    setResult(result);
    QDialog::done(result);
}

bool CBatch::OnInitDialog() {
    if (m_nMode != patternMode) {
        m_strFile = m_aFiles.value(m_nIndex);
        if (m_aFiles.isEmpty()) done(Accepted);
        return true;
    }
    if (!findMatches()) {
        qvx_t_userDialogs().message(
            koltString(pathText) + " : \"" + kolt::controlsAsBlanks(m_strFile) + "\" " + koltString(notFoundText),
            QVX_T_UserDialogs::Ok);
        done(Rejected);
        return true;
    }
    if (extensionPart(m_strFile) == steelListExtension.toUpper()) globals().batchSilence = 1;
    else if (globals().batchSilence == 0) {
        done(Rejected);
        return true;
    }
    m_nMatch = 0;
    m_bMoreFiles = !m_aMatches.isEmpty();
    return true;
}

bool CBatch::findMatches() {
    QString pattern = m_strFile;
    pattern.replace(u'\\', u'/');
    const int separator = pattern.lastIndexOf(u'/');
    QString folder = separator < 0 ? QStringLiteral(".") : pattern.left(separator + 1);
    if (!QFileInfo(folder).isDir()) folder = lookUpFile(folder.chopped(1));
    if (folder.isEmpty()) return false;
    // Every match once, sorted by name without regard to case; ".klt" and ".KLT" both match "*.klt".
    const QDir directory(folder);
    for (const QString& name : directory.entryList({fileSearchFilter(pattern.mid(separator + 1))}, QDir::Files,
                                                   QDir::Name | QDir::IgnoreCase))
        m_aMatches << directory.filePath(name);
    return !m_aMatches.isEmpty();
}

int CBatch::OnKickIdle() {
    if (m_bEnded) return 0;
    if (m_nMode == patternMode && m_bMoreFiles) {
        m_strCurrentFile = m_aMatches[m_nMatch];
        processFile(m_strCurrentFile, QFileInfo(m_strCurrentFile).fileName());
        m_bMoreFiles = ++m_nMatch < m_aMatches.size();
        return 1;
    }
    if (m_nMode != patternMode && m_nIndex < m_aFiles.size()) {
        processFile(m_strFile, m_strFile);
        m_strFile = m_aFiles.value(++m_nIndex);
        return 1;
    }
    if (!m_bEnded) done(Accepted);
    return 0;
}

void CBatch::processFile(const QString& path, const QString& shownName) {
    m_strStatus = QStringLiteral("Datei: ") + shownName;
    statusLabel_->setText(m_strStatus);
    KOLT_ModulePlugin* plugin = globals().plugin;
    if (!plugin) return;
    // A pattern's matches are found as they are written; a name given in another case is looked up.
    const QString found = lookUpFile(path);
    const QString file = found.isEmpty() ? path : found;
    plugin->openFile(file);
    plugin->closeFile(file);
}

int ChooseBatchFiles(QStringList& files) {
    QVX_T_FileRequest request;
    request.kind = QVX_T_FileRequest::OpenSeveral;
    request.defaultExtension = QStringLiteral("klt");
    request.filter = QStringLiteral("Stahlliste (*.klt)|*.klt|Alle Dateien (*.*)|*.*||");
    request.title = QStringLiteral("Stahllisten für Stapelverarbeitung");
    const QStringList chosen = qvx_t_userDialogs().chooseFiles(request);
    // Sorted by the names in lower case without their extension, so that "a" comes before "a-b". Each path
    // stays as chosen: "Plan.klt" and "plan.klt" may be two lists in one folder.
    std::vector<std::pair<QString, QString>> named;
    // Only a name's own extension counts: "old.klt.d/x.klt" and "x.klt.bak" are no other list's names.
    for (const QString& path : chosen) {
        const QString lower = path.toLower();
        const bool steelList = lower.endsWith(steelListExtension);
        named.emplace_back(steelList ? lower.chopped(steelListExtension.size()) : lower, path);
    }
    std::stable_sort(named.begin(), named.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : named) files << entry.second;
    return static_cast<int>(chosen.size());
}

void RunBatchCommand() {
    const BatchRun run;
    QStringList files;
    if (ChooseBatchFiles(files) == 0) return;
    QString database;
    askProjectDatabaseName(database);
    globals().projectDatabase = database.toLower();
    CBatch(CBatch::listMode, files).exec();
}

void RunBatchPattern(const QString& pattern) {
    const BatchRun run;
    CBatch(CBatch::patternMode, pattern).exec();
}
