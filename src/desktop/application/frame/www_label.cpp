#include <qvx/qt/desktop_links.h>
#include <qvx/qt/www_label.h>

#include <QUrl>

namespace {

void set_underline(QLabel& label, bool on) {
    QFont font = label.font();
    font.setUnderline(on);
    label.setFont(font);
}

}  // namespace

QVX_QT_WWWLabel::QVX_QT_WWWLabel(const QString& text, QWidget* parent, const char* name)
    : QLabel(text, parent), saved_role_(foregroundRole()) {
    setObjectName(QString::fromUtf8(name));
}

void QVX_QT_WWWLabel::enterEvent(QEvent* event) {
    set_underline(*this, true);
    setForegroundRole(QPalette::Link);
    QLabel::enterEvent(event);
}

void QVX_QT_WWWLabel::leaveEvent(QEvent* event) {
    set_underline(*this, false);
    setForegroundRole(saved_role_);
    QLabel::leaveEvent(event);
}

void QVX_QT_WWWLabel::mouseReleaseEvent(QMouseEvent* event) {
    // The address is written as users know it, often without "https://".
    if (!text().isEmpty()) {
        qvx_qt_openOnDesktop(QUrl::fromUserInput(text()));
    }
    QLabel::mouseReleaseEvent(event);
}
