#include <qvx/qt/application.h>
#include <qvx/qt/dialog.h>
#include <qvx/qt/did_you_know.h>
#include <qvx/qt/screen_placement.h>
#include <qvx/qt/settings.h>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <iterator>

#include "dialog_kinds/hint_pictures.h"

const char* const QVX_QT_DidYouKnow::m_registry_key = "DidYouKnow";

namespace {

constexpr int shown = 1;
constexpr int switched_off = 0;

struct HintKind {
    const char* title;
    QPixmap (*picture)();
};

constexpr HintKind hint_kinds[] = {
    {QT_TRANSLATE_NOOP("QObject", "Tip of The Day"), qvx::qt::hints::tip_of_the_day_picture},
    {QT_TRANSLATE_NOOP("QObject", "Did you know ..."), qvx::qt::hints::did_you_know_picture},
    {QT_TRANSLATE_NOOP("QObject", "Warning"), qvx::qt::hints::warning_picture},
};

QVX_QT_Settings* hint_settings() {
    auto* application = dynamic_cast<QVX_QT_Application*>(QCoreApplication::instance());
    return application ? application->getAppSettings() : nullptr;
}

// What the hint's words may take of the screen beside the picture, the margins and the row of buttons below.
QSize room_for_words(const QWidget& box, const QLayout& layout, const QWidget& picture) {
    const QSize room = qvx_qt_roomOnScreen(box);
    if (room.isEmpty()) {
        return {};
    }
    const QMargins margins = layout.contentsMargins();
    return {room.width() - margins.left() - margins.right() - picture.sizeHint().width() - layout.spacing(),
            room.height() - layout.sizeHint().height()};
}

// Runs the box; true when the user left "Show again" checked, or when the box went with its window unanswered.
bool run_box(int kind, const QString& text, QWidget* parent, const char* name) {
    auto& box = *new QVX_QT_Dialog(parent, name);
    auto* picture = new QLabel(&box);
    if (kind >= 0 && kind < static_cast<int>(std::size(hint_kinds))) {
        box.setWindowTitle(QObject::tr(hint_kinds[kind].title));
        picture->setPixmap(hint_kinds[kind].picture());
    }
    auto* again = new QCheckBox(QObject::tr("Show again"), &box);
    again->setChecked(true);
    auto* ok = new QPushButton(QObject::tr("OK"), &box);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &box, &QDialog::accept);

    auto* layout = new QVBoxLayout(&box);
    auto* message = new QHBoxLayout;
    message->addWidget(picture, 0, Qt::AlignTop);
    layout->addLayout(message);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(again);
    buttons->addStretch();
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    auto* words = new QLabel(text, &box);
    words->setWordWrap(true);
    // A hint too long or too tall for the screen, such as a long list or path, scrolls, so that OK stays on it.
    message->addWidget(qvx_qt_scrolledWithin(words, room_for_words(box, *layout, *picture)), 1, Qt::AlignTop);

    box.restoreGeometry();
    return qvx::qt::runModal(&box, [again](QVX_QT_Dialog&, int) { return again->isChecked(); }, true);
}

}  // namespace

void QVX_QT_DidYouKnow::show(int kind, const QString& text, QWidget* parent, const char* name) {
    QVX_QT_Settings* settings = hint_settings();
    if (!settings || settings->getIntCommonKey(name, shown, m_registry_key) != shown) {
        return;
    }
    if (!run_box(kind, text, parent, name)) {
        settings->setCommonKey(name, switched_off, m_registry_key);
    }
}

void QVX_QT_DidYouKnow::show(const QString& text, QWidget* parent, const char* name) {
    show(1, text, parent, name);
}

void QVX_QT_DidYouKnow::reset() {
    if (QVX_QT_Settings* settings = hint_settings()) {
        settings->remove(m_registry_key);
    }
}
