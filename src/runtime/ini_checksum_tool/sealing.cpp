#include "sealing.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <filesystem>
#include <system_error>
#include <utility>

#include "checksum.h"

namespace qvx::ini_checksum {
namespace {

const QByteArray section_header = "[SECURE]";

// Writes `content` beside `path` and renames it over `path` once it is complete.
bool replace_file(const QString& path, const QByteArray& content, QFileDevice::Permissions permissions) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (!file.setPermissions(permissions) || file.write(content) != content.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool same_file(const QString& first, const QString& second) {
    std::error_code error;
    return first == second || std::filesystem::equivalent(std::filesystem::path(first.toStdString()),
                                                          std::filesystem::path(second.toStdString()), error);
}

struct FileText {
    QByteArray bytes;
    QFileDevice::Permissions permissions;
};

// The whole file and its permissions; nothing when it cannot be opened in `mode` or read.
std::optional<FileText> read_whole(const QString& path, QIODevice::OpenMode mode) {
    QFile file(path);
    if (!file.open(mode))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return FileText{std::move(bytes), file.permissions()};
}

}  // namespace

SealedText seal_text(const QByteArray& text) {
    const int section = text.indexOf(section_header);
    const QByteArray covered = section < 0 ? text : text.left(section);
    const std::int32_t value =
        checksum(std::string_view(covered.constData(), static_cast<std::size_t>(covered.size())));
    return {covered + section_header + "\nCRC32=" + QByteArray::number(value), value};
}

std::optional<std::int32_t> seal_file(const QString& path) {
    // Opened for writing as well, so that a file the user may not change is refused as it always was.
    const auto text = read_whole(path, QIODevice::ReadWrite);
    if (!text)
        return std::nullopt;
    const SealedText sealed = seal_text(text->bytes);
    if (!replace_file(path, sealed.content, text->permissions))
        return std::nullopt;
    return sealed.checksum;
}

std::optional<std::int32_t> seal_copy(const QString& input, const QString& output) {
    if (same_file(input, output))
        return std::nullopt;
    const auto text = read_whole(input, QIODevice::ReadOnly);
    if (!text)
        return std::nullopt;
    const SealedText sealed = seal_text(text->bytes + '\n');
    // The copy takes the place of a link named as output; the file the link names is left alone.
    if (QFileInfo(output).isSymLink() && !QFile::remove(output))
        return std::nullopt;
    if (!replace_file(output, sealed.content, text->permissions))
        return std::nullopt;
    return sealed.checksum;
}

}  // namespace qvx::ini_checksum
