#include "sealing.h"

#include <QtCore/QFile>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

#include "checksum.h"
#include "qvx/os/replace_file.h"

namespace qvx::ini_checksum {
namespace {

const QByteArray section_header = "[SECURE]";

std::filesystem::path path_of(const QString& name) {
    return std::filesystem::path(QFile::encodeName(name).toStdString());
}

// Writes `content` beside `path` and renames it over `path` once all of it is on disk.
bool replace_file(const QString& path, const QByteArray& content, const os::ReplaceOptions& options) {
    try {
        os::replace_file_contents(path_of(path), std::string_view(content.constData(), content.size()), options);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool same_file(const QString& first, const QString& second) {
    std::error_code error;
    return first == second || std::filesystem::equivalent(path_of(first), path_of(second), error);
}

struct FileText {
    QByteArray bytes;
    mode_t mode = 0;
};

// The whole file and its permission bits; nothing when it cannot be opened in `mode` or read.
std::optional<FileText> read_whole(const QString& path, QIODevice::OpenMode mode) {
    QFile file(path);
    if (!file.open(mode))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path_of(path), error);
    if (file.error() != QFileDevice::NoError || error)
        return std::nullopt;
    return FileText{std::move(bytes), static_cast<mode_t>(status.permissions())};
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
    try {
        // The links are followed once, and the text sealed is that of the regular file found there, whatever another
        // program puts under the name meanwhile: a pipe put there after the look would never end.
        os::FileReplacement file(path_of(path), {.keep_target_mode = true});
        if (file.earlier().empty())
            return std::nullopt;
        // Opened for writing as well, so that a file the user may not change is refused as it always was.
        const auto text = read_whole(QFile::decodeName(file.earlier().c_str()), QIODevice::ReadWrite);
        if (!text)
            return std::nullopt;
        const SealedText sealed = seal_text(text->bytes);
        file.stream().write(sealed.content.constData(), sealed.content.size());
        file.commit();
        return sealed.checksum;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<std::int32_t> seal_copy(const QString& input, const QString& output) {
    if (same_file(input, output))
        return std::nullopt;
    const auto text = read_whole(input, QIODevice::ReadOnly);
    if (!text)
        return std::nullopt;
    const SealedText sealed = seal_text(text->bytes + '\n');
    // The copy takes the place of a link named as output, in one step; the file the link names is left alone.
    if (!replace_file(output, sealed.content, {.mode = text->mode, .follow_links = false}))
        return std::nullopt;
    return sealed.checksum;
}

}  // namespace qvx::ini_checksum
