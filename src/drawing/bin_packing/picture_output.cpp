#include "qvx/bin_packing/picture_output.h"

#include <QBuffer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <filesystem>
#include <string_view>

#include "qvx/environment/environment.h"
#include "qvx/gs/vg/nanovg_widget.h"
#include "qvx/log/log.h"
#include "qvx/os/paths.h"
#include "qvx/os/shared_folder_file.h"
#include "sheet_runs.h"

namespace qvx::bin_packing {
namespace {

using quorvex::model::bin_packing::RectsOutput;
using quorvex::model::bin_packing::ReferenceRectangle;

constexpr double picture_long_side = 1000;
constexpr int picture_dots_per_metre = 76200;
constexpr int edge_width = 5;
constexpr int font_pixel_size = 30;
// File names hold at most 255 bytes on the file systems in use.
constexpr int max_file_name_bytes = 255;

/// `name` with path separators and control characters replaced by "_".
QString file_name_safe(const std::string& name) {
    QString safe = QString::fromStdString(name);
    for (QChar& c : safe) {
        if (c == '/' || c == '\\' || c.category() == QChar::Other_Control) {
            c = '_';
        }
    }
    return safe;
}

/// "refMatte_<sheet>_ID_<name>_<name>....png", cut so that it fits a file name.
QString picture_file_name(std::span<const RectsOutput> sheet) {
    const QString prefix = QStringLiteral("refMatte_%1_ID").arg(sheet.front().sheet);
    const QString suffix = QStringLiteral(".png");
    QString names;
    for (const RectsOutput& piece : sheet) {
        names += '_' + file_name_safe(piece.name);
        if (names.size() > max_file_name_bytes) {
            break;  // every character takes at least a byte, so the rest would be cut anyway
        }
    }
    names.truncate(max_file_name_bytes);
    while ((prefix + names + suffix).toUtf8().size() > max_file_name_bytes) {
        names.chop(names.size() >= 2 && names.at(names.size() - 1).isLowSurrogate() ? 2 : 1);
    }
    return prefix + names + suffix;
}

QImage sheet_picture(std::span<const RectsOutput> sheet, double scale, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.setDotsPerMeterX(picture_dots_per_metre);
    image.setDotsPerMeterY(picture_dots_per_metre);
    QPainter painter(&image);
    QPen pen;
    pen.setWidth(edge_width);
    painter.setPen(pen);
    QFont font;
    font.setPixelSize(font_pixel_size);
    painter.setFont(font);
    painter.setBrush(QBrush(Qt::white));
    painter.drawRect(0, 0, width, height);
    painter.setBrush(QBrush(Qt::lightGray));
    const auto pixels = [scale](double length) { return static_cast<int>(std::trunc(length * scale)); };
    for (const RectsOutput& piece : sheet) {
        painter.drawRect(pixels(piece.x), pixels(piece.y), pixels(piece.width), pixels(piece.height));
    }
    return image;
}

/// Saves the picture as PNG in place of an earlier file of this user's under `path` once all of it is on disk, keeping
/// that file's mode, access list, owner and group, and never through a link. Another user's file, link or pipe at
/// `path` (the temporary folder is shared) stays untouched: the picture then goes to a new file beside it, which is
/// logged. False, with the earlier file as it was, when it could not be saved.
bool save_png(const QImage& image, const QString& path) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
        return false;
    }
    try {
        const std::filesystem::path target = QFile::encodeName(path).toStdString();
        const std::filesystem::path written = qvx::os::replace_own_or_write_beside(
            target, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
            {.keep_target_mode = true});
        if (written != target) {
            QVX_LOG(2) << "The packing picture went to " << written.string() << ", as another user has "
                       << target.string();
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

void draw(const double& width, const double& height, std::vector<RectsOutput> result) {
    const double scale = picture_long_side / (height > width ? height : width);
    // A sheet without a positive, finite size, one too small to be scaled up, or one too thin for a pixel across has
    // no picture: a negative one would be drawn mirrored off the picture over an earlier picture of the same name.
    const bool drawable = std::isfinite(width) && std::isfinite(height) && width > 0 && height > 0 &&
                          std::isfinite(scale) && width * scale >= 1 && height * scale >= 1;
    if (!drawable) {
        QVX_LOG(2) << "No packing pictures of a sheet of " << width << " x " << height;
        return;
    }
    const int picture_width = static_cast<int>(std::trunc(width * scale));
    const int picture_height = static_cast<int>(std::trunc(height * scale));
    const QDir folder(QString::fromStdString(qvx::os::temporary_folder().string()));
    for (const auto sheet : sheet_runs(result)) {
        const QImage image = sheet_picture(sheet, scale, picture_width, picture_height);
        const QString path = folder.filePath(picture_file_name(sheet));
        if (!save_png(image, path)) {
            QVX_LOG(2) << "Could not save the packing picture " << path.toStdString();
        }
    }
}

ShowPictureOutput::ShowPictureOutput() : dialog_(std::make_shared<QDialog>()) {
    dialog_->setFixedSize(1900, 1000);
    dialog_->setWindowTitle(QStringLiteral("Quorvex: Mattenschneideskizze"));
    layout_ = new QHBoxLayout(dialog_.get());
}

void ShowPictureOutput::show_distribution(const ReferenceRectangle& sheet, const std::vector<RectsOutput>& result) {
    const std::filesystem::path program_folder = app::executable_directory();
    auto& data_folders = app::Environment::instance().getPaths("").directories;
    for (const char* folder : {"data/font", "data/dialog_style", "../../z_inst/all/base/support"}) {
        data_folders.push_back(program_folder / folder);
    }
    auto* viewer = new gs::vg::NanoVGWidget(dialog_.get());
    viewer->add(distribution_group(sheet, result));
    viewer->zoom_extents();
    layout_->addWidget(viewer, 0);
    dialog_->exec();
}

}  // namespace qvx::bin_packing
