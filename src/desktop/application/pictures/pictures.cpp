#include <qvx/qt/pictures.h>

#include <QPainter>
#include <QPixmapCache>
#include <algorithm>
#include <iterator>

#include "pictures_data.h"

namespace {

using namespace qvx::qt::pictures;

constexpr int large_bit = 0x20;
constexpr int logo_set_bit = 0x100;
constexpr int logo_id = 1;
constexpr int banner_id = 0;
constexpr int fallback_flag = 10;
constexpr int standard_sizes[] = {16, 24, 32};
// Marks the part of a standard square that the picture does not cover.
const QColor padding_colour(255, 0, 170);

bool is_standard(int extent) {
    return std::find(std::begin(standard_sizes), std::end(standard_sizes), extent) != std::end(standard_sizes);
}

const ProgramPicture* program_row(int id) {
    const auto* row = std::find_if(std::begin(program_pictures), std::end(program_pictures),
                                   [id](const ProgramPicture& each) { return each.id == id; });
    return row == std::end(program_pictures) ? nullptr : row;
}

const CommandPicture* command_row(int id) {
    const auto* row = std::find_if(std::begin(command_pictures), std::end(command_pictures),
                                   [id](const CommandPicture& each) { return each.id == id; });
    return row == std::end(command_pictures) ? nullptr : row;
}

const FlagPicture& flag_row(int language) {
    const auto find = [](int number) {
        return std::find_if(std::begin(flag_pictures), std::end(flag_pictures),
                            [number](const FlagPicture& each) { return each.language == number; });
    };
    const auto* row = find(language);
    return row == std::end(flag_pictures) ? *find(fallback_flag) : *row;
}

// Where the picture of (id, size) comes from: its XPM data, and the resource that stands in for it when
// there is one.
struct Source {
    const char* const* xpm;
    const char* resource;
};

Source source_of(int id, int size) {
    const ProgramPicture& logo = *program_row(logo_id);
    const Source logo_source{logo.small, logo.small_resource};
    if ((size & logo_set_bit) != 0) {
        return id == banner_id ? Source{banner_picture, nullptr} : logo_source;
    }
    if (id > 1000) {
        const CommandPicture* row = command_row(id);
        return row != nullptr ? Source{row->picture, row->resource} : logo_source;
    }
    const ProgramPicture* row = program_row(id);
    if (row == nullptr) {
        return logo_source;
    }
    const bool large = (size & large_bit) != 0;
    return {large && row->large != nullptr ? row->large : row->small,
            large && row->large_resource != nullptr ? row->large_resource : row->small_resource};
}

QPixmap to_standard_size(const QPixmap& picture) {
    if (is_standard(picture.width()) && is_standard(picture.height())) {
        return picture;
    }
    for (const int extent : standard_sizes) {
        if (extent > picture.width() || extent > picture.height()) {
            QPixmap square(extent, extent);
            square.fill(padding_colour);
            QPainter painter(&square);
            painter.drawPixmap(0, 0, picture);
            return square;
        }
    }
    return picture;
}

}  // namespace

const char* const* qvx_qt_xpmptr(int id, int size) {
    return source_of(id, size).xpm;
}

QPixmap qvx_qt_pixmap(int id, int size) {
    // Windows and menus ask for the same few pictures over and over; reading XPM data is slow.
    const QString key = QString("qvx_qt_pixmap/%1/%2").arg(id).arg(size);
    QPixmap picture;
    if (QPixmapCache::find(key, &picture)) {
        return picture;
    }
    const Source source = source_of(id, size);
    picture = to_standard_size(source.resource != nullptr ? QPixmap(source.resource) : QPixmap(source.xpm));
    QPixmapCache::insert(key, picture);
    return picture;
}

QIcon qvx_qt_icon(int id, int size) {
    const QPixmap asked = qvx_qt_pixmap(id, size);
    const QPixmap large = qvx_qt_pixmap(id, 32);
    QIcon icon;
    icon.addPixmap(asked);
    if (large.width() != asked.width()) {
        icon.addPixmap(large);
    }
    return qvx_qt_add_missing_icon_sizes(icon);
}

QIcon qvx_qt_add_missing_icon_sizes(const QIcon& icon) {
    QIcon completed = icon;
    const QPixmap largest = icon.pixmap(32, QIcon::Normal, QIcon::Off);
    // Padding nothing would give a square of the mark colour where no picture was meant.
    if (largest.isNull()) {
        return completed;
    }
    const QPixmap master = to_standard_size(largest);
    for (const int extent : standard_sizes) {
        if (icon.pixmap(extent, QIcon::Normal, QIcon::Off).width() != extent) {
            completed.addPixmap(master.scaled(extent, extent, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                                QIcon::Normal, QIcon::Off);
        }
    }
    return completed;
}

const char* const* qvx_qt_flagptr(int language, int size) {
    const FlagPicture& row = flag_row(language);
    return (size & large_bit) != 0 && row.large != nullptr ? row.large : row.small;
}

QPixmap qvx_qt_flag(int language, int size) {
    return QPixmap(qvx_qt_flagptr(language, size));
}

QPixmap qvx_qt_composePixmaps(const QList<QPixmap>& pixmaps) {
    if (pixmaps.isEmpty()) {
        return QPixmap();
    }
    int width = 0;
    for (const QPixmap& pixmap : pixmaps) {
        width += pixmap.width();
    }
    QImage image(width, pixmaps.front().height(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    int x = 0;
    for (const QPixmap& pixmap : pixmaps) {
        painter.drawPixmap(x, 0, pixmap);
        x += pixmap.width();
    }
    painter.end();
    return QPixmap::fromImage(image);
}
