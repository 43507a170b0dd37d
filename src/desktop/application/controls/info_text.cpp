/*
 * Shows a picture with a text beside it in one row. The constructors differ in picture, word wrap
 * and window flags, but share one build step, which makes both labels and leaves the text to
 * setText. The program can get at the text label and even delete it, so the text is reached
 * through a guarded pointer.
 */
#include <qvx/qt/info_text.h>
#include <qvx/qt/layouts.h>
#include <qvx/qt/pictures.h>

#include <QLabel>
#include <QPointer>

namespace {

constexpr int information_picture = 14;
constexpr int picture_size = 16;

}  // namespace

struct QVX_QT_InfoText::Impl {
    // Null once the program deleted the label it was handed.
    QPointer<QLabel> text;
    QLabel* icon = nullptr;
    QVX_QT_HBoxLayout* layout = nullptr;
};

QVX_QT_InfoText::QVX_QT_InfoText(const QPixmap& pixmap, const QString& text, QWidget* parent, const char* name)
    : QWidget(parent), impl_(std::make_unique<Impl>()) {
    setObjectName(QString::fromUtf8(name));
    build(pixmap, text, false);
}

QVX_QT_InfoText::QVX_QT_InfoText(const QString& text, QWidget* parent, const char* name)
    : QVX_QT_InfoText(text, parent, name, Qt::WindowFlags()) {}

QVX_QT_InfoText::QVX_QT_InfoText(const QString& text, QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QWidget(parent, flags), impl_(std::make_unique<Impl>()) {
    setObjectName(QString::fromUtf8(name));
    build(qvx_qt_pixmap(information_picture, picture_size), text, false);
}

QVX_QT_InfoText::QVX_QT_InfoText(bool word_wrap, const QString& text, QWidget* parent, const char* name)
    : QWidget(parent), impl_(std::make_unique<Impl>()) {
    setObjectName(QString::fromUtf8(name));
    build(qvx_qt_pixmap(information_picture, picture_size), text, word_wrap);
}

QVX_QT_InfoText::~QVX_QT_InfoText() = default;

void QVX_QT_InfoText::build(const QPixmap& pixmap, const QString& text, bool word_wrap) {
    impl_->layout = new QVX_QT_HBoxLayout(this, nullptr);
    impl_->layout->setContentsMargins(0, 0, 0, 0);
    impl_->icon = new QLabel(this);
    impl_->icon->setPixmap(pixmap);
    impl_->text = new QLabel(this);
    impl_->text->setWordWrap(word_wrap);
    impl_->layout->addWidget(impl_->icon, 0);
    impl_->layout->addWidget(impl_->text, 1);
    // This has to come last: setText aligns the icon, which the layout can do only for a widget
    // already added to it.
    setText(text);
}

void QVX_QT_InfoText::setText(const QString& text) {
    if (impl_->text != nullptr) {
        impl_->text->setText(text);
    }
    // Beside several lines the icon stands at the top, beside a single one in the middle. Lines
    // that come from word wrap alone do not count, as the text holds no line break for them.
    impl_->layout->setAlignment(impl_->icon, text.contains('\n') ? Qt::AlignTop : Qt::AlignVCenter);
}

QString QVX_QT_InfoText::getText() const {
    return impl_->text != nullptr ? impl_->text->text() : QString();
}

QLabel* QVX_QT_InfoText::getTextLabel() const {
    return impl_->text;
}

// The parent owns the new widget; with a null parent that falls to the caller.
QVX_QT_InfoText* QVX_QT_InfoText::infoRestart(QWidget* parent) {
    return new QVX_QT_InfoText(tr("Restart is required to activate."), parent, nullptr);
}
