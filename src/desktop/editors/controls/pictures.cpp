/*
 * Turns picture names and font glyphs into pixmaps, builds push buttons around pixmaps and gives
 * widgets style sheets read from files. A name is resolved to a path through the environment, then
 * read into a pixmap; failure at either step yields a null pointer or, through the defaulting
 * variant, a white placeholder. The button maker that takes a text hands over to the icon-only one
 * when that text is empty.
 */
#include "qvx/editors/pictures.h"

#include <qvx/environment/environment.h>
#include <qvx/os/read_file.h>
#include <qvx/qt/picture_file.h>
#include <qvx/qt/push_button.h>

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QTextOption>
#include <boost/make_shared.hpp>
#include <cstdint>

namespace qvx::qt {
namespace {

constexpr int kIconSide = 16;

std::wstring resolveImagePath(const std::wstring& name) {
    // The path holds the name's UTF-8 bytes; the path's own wide form goes through the C++ locale, which throws on
    // any character past ASCII.
    return QString::fromStdString(app::Environment::instance().getPaths("").find(name).string()).toStdWString();
}

// Built on the first call and not at program start, because a QPixmap needs the GUI application to
// exist.
const QPixmap& default_picture() {
    static const QPixmap white = [] {
        QPixmap picture(kIconSide, kIconSide);
        picture.fill(Qt::white);
        return picture;
    }();
    return white;
}

}  // namespace

boost::shared_ptr<QPixmap> Pixmap::create(const std::wstring& name) {
    const std::wstring path = resolveImagePath(name);
    if (path.empty()) {
        return {};
    }
    auto picture = boost::make_shared<QPixmap>(
        QPixmap::fromImage(qvx_qt_readPictureFile(QString::fromStdWString(path), qvx_qt_largestIconPixels)));
    if (picture->isNull() || !picture->size().isValid() || picture->size().isEmpty()) {
        return {};
    }
    return picture;
}

QPixmap Pixmap::createOrDefault(const std::wstring& name) {
    const auto picture = create(name);
    return picture ? *picture : default_picture();
}

QPixmap render_fa_icon(QChar glyph) {
    const QFont font(QStringLiteral("FontAwesome"), -1, -1, false);
    // The pixmap is sized in device pixels: at a ratio of 1.5 it is 24 by 24 and still shows as 16
    // by 16. Without an application object the ratio is 1.
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    const int side = static_cast<int>(ratio * kIconSide);
    QPixmap picture(side, side);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setFont(font);
    painter.drawText(QRectF(0, 0, side, side), QString(glyph), QTextOption());
    return picture;
}

QPushButton* createPushButtonWithIcon(QWidget* parent, const QPixmap& icon, const char* name) {
    auto* button = new QVX_QT_PushButton(parent, name);
    // Read before the icon is set, so the icon has no part in the button's size.
    const int side = button->sizeHint().height();
    button->setFixedSize(side, side);
    button->setIcon(QIcon(icon));
    // In a dialog, an auto-default button could take a Return meant for another control.
    button->setAutoDefault(false);
    return button;
}

QPushButton* createPushButtonWithIconAndText(QWidget* parent, const QPixmap& icon, const QString& text,
                                             const char* name) {
    if (text.isEmpty()) {
        return createPushButtonWithIcon(parent, icon, name);
    }
    return new QVX_QT_PushButton(QIcon(icon), text, parent, name);
}

void assign_style(QWidget* widget, const std::string& fileName) {
    // A style sheet holds a few kilobytes; a file past this is none (a wrong or damaged file), and reading it whole
    // could take the machine's memory.
    constexpr std::uintmax_t largest_style_sheet_bytes = std::uintmax_t(16) << 20;
    if (!widget || fileName.empty()) {
        return;
    }
    // A file that yields no contents leaves the widget's present style sheet in place.
    if (const auto sheet = os::read_file_contents(fileName, largest_style_sheet_bytes)) {
        widget->setStyleSheet(QString::fromStdString(*sheet));
    }
}

}  // namespace qvx::qt
