// Loading a project document, its information block, its access records and its file names.

#include "qvx/h/project_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <optional>

#include "project_data.h"
#include "project_messages.h"
#include "project_reading.h"
#include "qvx/h/constants.h"
#include "qvx/qt/file_names.h"
#include "qvx/qt/plain_file.h"
#include "qvx/qt/save_file.h"

using namespace qvx::h::project;

namespace {

const QString project_extension = QStringLiteral(".quorvex");
const QString new_title = QStringLiteral("Your project title here");
const QString release_year = QStringLiteral(QVX_RELEASE_YEAR_TEXT);

void buildNewDocument(QVX_H_ProjectFileData& data) {
    QDomDocument& document = data.document;
    QDomElement root = document.createElement(tag::project);
    document.appendChild(root);
    document.insertBefore(document.createProcessingInstruction("xml", R"(version="1.0" encoding="utf-8")"), root);
    for (const QString& section : {tag::info, tag::accesses, tag::qdbase, tag::groups})
        root.appendChild(document.createElement(section));
    QDomElement info = root.firstChildElement(tag::info);
    appendTextElement(info, QStringLiteral("title"), new_title);
    appendTextElement(info, tag::name, userName());
    appendTextElement(info, QStringLiteral("firstaccess"), now());
    appendTextElement(info, QStringLiteral("program"), qvx::h::project_text::no_group_name);
    appendTextElement(info, QStringLiteral("application"), data.program_name);
    appendTextElement(info, QStringLiteral("major_version"), release_year);
}

void addAccessRecord(QVX_H_ProjectFileData& data) {
    QDomElement access = data.document.createElement(tag::access);
    appendTextElement(access, tag::name, userName());
    appendTextElement(access, QStringLiteral("program"), data.program_name);
    appendTextElement(access, QStringLiteral("version"), data.program_version);
    data.current_access_date = appendTextElement(access, tag::date, now()).firstChild().toText();
    if (!data.accesses.isNull())
        data.accesses.appendChild(access);
}

void attach(QVX_H_ProjectFileData& data) {
    const QDomElement root = data.document.documentElement();
    for (QDomElement child = root.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString name = child.tagName();
        if (name == tag::info)
            data.info = child;
        else if (name == tag::accesses)
            data.accesses = child;
        else if (name == tag::qdbase)
            data.qdbase = child;
        else if (name == tag::groups)
            data.groups = child;
    }
    if (data.groups.isNull())
        showProjectError(QStringLiteral("Non compatible Quorvex file (without groups)"));
    giveEveryIdOnce(data);
    addAccessRecord(data);
}

/// What the user learns of a file that is not in the encoding it declares; empty for one that is.
QString decodingMessage(const QString& file_name, const DecodedFile& decoded) {
    const QString encoding = QString::fromLatin1(decoded.unknown_encoding);
    const QString line = QString::number(decoded.first_misfit_line);
    if (!encoding.isEmpty() && decoded.first_misfit_line > 0)
        return translated(
                   "File %1 declares the encoding %2, which is not known here, and line %3 is not UTF-8: the "
                   "file is read as Windows-1252 and will be saved as UTF-8.")
            .arg(file_name, encoding, line);
    if (!encoding.isEmpty())
        return translated(
                   "File %1 declares the encoding %2, which is not known here: the file is read and will be "
                   "saved as UTF-8.")
            .arg(file_name, encoding);
    if (decoded.first_misfit_line > 0)
        return translated(
                   "File %1 is declared %2, but line %3 is not: the file is read as %4 and will be saved as "
                   "UTF-8.")
            .arg(file_name, QString::fromLatin1(decoded.misfit_encoding), line, QString::fromLatin1(decoded.read_as));
    return {};
}

/// Makes the document's declaration name UTF-8, the encoding a save then writes.
void declareUtf8(QDomDocument& document) {
    QDomProcessingInstruction declaration = document.firstChild().toProcessingInstruction();
    if (declaration.isNull() || declaration.target() != QLatin1String("xml"))
        return;
    static const QRegularExpression encoding(R"(encoding\s*=\s*(["'])[^"']*\1)");
    declaration.setData(declaration.data().replace(encoding, QStringLiteral("encoding=\"utf-8\"")));
}

/// The largest project file read. Its text takes two bytes a character once decoded, and Qt's strings hold at most
/// 2 GiB: a larger file would end the program as it is decoded, or be read as no bytes at all.
constexpr qint64 largest_project_file = qint64(512) << 20;

/// Whether what the open of a project's name met is refused as no file that can be read, rather than taken for no file
/// yet: anything but nothing or a folder under the name (a named pipe, a device, a socket, a file this user may not
/// read, a link without end), which a save would otherwise put a new project in the place of.
bool refusedAsUnreadable(QVX_QT_Unopened met) {
    return met != QVX_QT_Unopened::missing && met != QVX_QT_Unopened::folder;
}

/// Reads the file into the document; false, with the message shown, when it does not parse or breaks a limit
/// checked before parsing. A file that is not in the encoding it declares is read in another, after saying so.
bool parse(QVX_H_ProjectFileData& data, QFile& file) {
    if (file.size() > largest_project_file) {
        showProjectError(translated("The file %1 is too large to be read (more than %2 MB).")
                             .arg(data.file_name, QString::number(largest_project_file >> 20)));
        return false;
    }
    DecodedFile decoded = decodeProjectFile(file.readAll());
    QString reason;
    int line = 0;
    int column = 0;
    if (const std::optional<MarkupFault> fault = markupFault(decoded.text)) {
        line = fault->line;
        column = fault->column;
        reason = fault->reason;
    } else if (data.document.setContent(decoded.text, false, &reason, &line, &column)) {
        keepBlankTexts(data.document, decoded.text);
        if (!decoded.unknown_encoding.isEmpty() || decoded.first_misfit_line > 0)
            declareUtf8(data.document);
        if (const QString told = decodingMessage(data.file_name, decoded); !told.isEmpty())
            showProjectError(told);
        return true;
    }
    showProjectError(translated("Parsing error in file %1\nRow: %2\nCol: %3\nReason: %4 ")
                         .arg(data.file_name, QString::number(line), QString::number(column), reason));
    return false;
}

}  // namespace

QVX_H_ProjectFile::QVX_H_ProjectFile(const QString& file_name, const QString& program_name,
                                     const QString& program_version)
    : d(std::make_shared<QVX_H_ProjectFileData>()) {
    d->program_name = program_name;
    d->program_version = program_version;
    d->file_name = QDir::toNativeSeparators(qvx_qt_fullPath(file_name, qvx_qt_backslashOf(file_name)));
    d->read_file = qvx_qt_fileOwnLinksReach(d->file_name);
    // A named pipe would hold the open until some program writes into it, and a device would be read without end;
    // either is refused, also where another program puts it under the name as the file is opened. So is a file that
    // another user's link swapped in under the name led to as it was opened, which a save could write elsewhere, and
    // a file this user may not read, which a save would put an empty project in the place of.
    QFile file;
    QVX_QT_Unopened met = QVX_QT_Unopened::missing;
    if (!qvx_qt_openPlainFileItsNameLeadsTo(file, d->file_name, QString(), &met) && refusedAsUnreadable(met)) {
        showProjectError(translated("The file %1 is no file that can be read.").arg(d->file_name));
        d->unparsed_file = d->read_file.isEmpty() ? d->file_name : d->read_file;
        return;
    }
    if (!file.isOpen()) {
        buildNewDocument(*d);
        attach(*d);
        return;
    }
    // Taken before the bytes are read: a file another program writes meanwhile counts as changed since.
    d->read_stamp = qvx::h::platform::FileStamp::ofOpenFile(file.handle());
    if (parse(*d, file))
        attach(*d);
    else
        d->unparsed_file = d->read_file.isEmpty() ? d->file_name : d->read_file;
}

QVX_H_ProjectFile::QVX_H_ProjectFile(const QString& program_name, const QString& program_version)
    : d(std::make_shared<QVX_H_ProjectFileData>()) {
    d->program_name = program_name;
    d->program_version = program_version;
    buildNewDocument(*d);
    attach(*d);
}

QVX_H_ProjectFile::QVX_H_ProjectFile(const QVX_H_ProjectFile& other) : QObject(), d(other.d) {}

QVX_H_ProjectFile::~QVX_H_ProjectFile() = default;

QString QVX_H_ProjectFile::getFileName() const {
    return d->file_name;
}

void QVX_H_ProjectFile::setFileName(const QString& name) {
    d->file_name = QDir::toNativeSeparators(qvx_qt_fullPath(name, qvx_qt_backslashOf(name)));
    // Named another file, the project has not read it: a save writes it as a new one.
    if (const QString reached = qvx_qt_fileOwnLinksReach(d->file_name); reached != d->read_file) {
        d->read_file = reached;
        d->read_stamp.reset();
    }
}

QString QVX_H_ProjectFile::getExtendedFileName() const {
    const QString extension = qvx_qt_splitFileExt(d->file_name, true);
    if (extension.compare(project_extension, Qt::CaseInsensitive) == 0)
        return QDir::toNativeSeparators(d->file_name);
    const QString pseudo = QStringLiteral("_") + extension.mid(1);
    return QDir::toNativeSeparators(qvx_qt_insertPseudoExtension(d->file_name, pseudo, 0, qvx_qt_as_written));
}

QString QVX_H_ProjectFile::getBaseName() const {
    return qvx_qt_splitBaseName(getExtendedFileName(), qvx_qt_as_written);
}

QString QVX_H_ProjectFile::getInfoTitle() const {
    return qvx_h_getXmlText(elementText(firstChild(d->info, QStringLiteral("title"))));
}

QString QVX_H_ProjectFile::getInfoProgram() const {
    return qvx_h_getXmlText(elementText(firstChild(d->info, QStringLiteral("program"))));
}

QString QVX_H_ProjectFile::getInfoApplication() const {
    return qvx_h_getXmlText(elementText(firstChild(d->info, QStringLiteral("application"))));
}

QString QVX_H_ProjectFile::getInfoMajorVersion() const {
    return qvx_h_getXmlText(elementText(firstChild(d->info, QStringLiteral("major_version"))));
}

QString QVX_H_ProjectFile::getInfoName() const {
    return elementText(firstChild(d->info, tag::name));
}

QDateTime QVX_H_ProjectFile::getInfoFirstaccess() const {
    return QDateTime::fromString(elementText(firstChild(d->info, QStringLiteral("firstaccess"))), Qt::ISODate);
}

void QVX_H_ProjectFile::setInfoTitle(const QString& title) {
    if (acceptedText(title))
        setElementText(firstChild(d->info, QStringLiteral("title")), title);
}

void QVX_H_ProjectFile::setInfoProgram(const QString& program) {
    if (acceptedText(program))
        setElementText(firstChild(d->info, QStringLiteral("program")), program);
}

void QVX_H_ProjectFile::upgradeInfoMajorVersion() {
    setElementText(firstChild(d->info, QStringLiteral("major_version")), release_year);
}

// Access records.

struct QVX_H_ProjectAccess::Record {
    std::weak_ptr<QVX_H_ProjectFileData> file;
    QDomElement element;
};

QVX_H_ProjectAccess::QVX_H_ProjectAccess(std::shared_ptr<Record> record) : record_(std::move(record)) {}

QString QVX_H_ProjectAccess::childText(const QString& name) const {
    if (!record_)
        return qvx::h::project_text::unassigned;
    return elementText(firstChild(record_->element, name));
}

QString QVX_H_ProjectAccess::getName() const {
    return childText(tag::name);
}

QString QVX_H_ProjectAccess::getProgramName() const {
    return childText(QStringLiteral("program"));
}

QString QVX_H_ProjectAccess::getProgramVersion() const {
    return childText(QStringLiteral("version"));
}

QDateTime QVX_H_ProjectAccess::getAccess() const {
    if (!record_)
        return {};
    return QDateTime::fromString(elementText(firstChild(record_->element, tag::date)), Qt::ISODate);
}

void QVX_H_ProjectFile::getAccesses(std::vector<QVX_H_ProjectAccess>& accesses) const {
    accesses.clear();
    if (d->accesses.isNull())
        return;
    const QDomNodeList elements = d->accesses.elementsByTagName(tag::access);
    for (int i = 0; i < elements.size(); ++i)
        accesses.push_back(QVX_H_ProjectAccess(
            std::make_shared<QVX_H_ProjectAccess::Record>(QVX_H_ProjectAccess::Record{d, elements.at(i).toElement()})));
}
