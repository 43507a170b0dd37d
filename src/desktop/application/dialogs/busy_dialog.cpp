#include <qvx/qt/busy_dialog.h>
#include <qvx/qt/label.h>
#include <qvx/qt/layouts.h>
#include <qvx/qt/progress_bar.h>
#include <qvx/qt/push_button.h>
#include <qvx/qt/screen_placement.h>

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QPointer>

namespace {

// What the busy text may take of the screen beside what the grid holds already.
QSize room_for_text(const QWidget& dialog, const QLayout& grid) {
    const QSize room = qvx_qt_roomOnScreen(dialog);
    if (room.isEmpty()) {
        return {};
    }
    const QMargins margins = grid.contentsMargins();
    return {room.width() - margins.left() - margins.right(), room.height() - grid.sizeHint().height()};
}

}  // namespace

struct QVX_QT_BusyDialog::Private {
    // Null once the caller deleted the button: the operation then cannot be stopped.
    QPointer<QVX_QT_PushButton> abort;
    QVX_QT_ProgressBar* progress = nullptr;
    QVX_QT_Label* text = nullptr;
    bool aborted = false;
};

QVX_QT_BusyDialog::QVX_QT_BusyDialog(const QString& title, QWidget* parent, const char* name)
    : QVX_QT_Dialog(parent, name, Qt::WindowFlags()), d_(std::make_unique<Private>()) {
    setWindowTitle(title);
    auto* grid = new QVX_QT_GridLayout(this, nullptr);
    d_->text = new QVX_QT_Label(QString(), this, nullptr, Qt::WindowFlags());
    // A range of 0 to 0 shows the endless busy indicator.
    d_->progress = new QVX_QT_ProgressBar(0, this, nullptr);
    d_->progress->setTextVisible(false);
    grid->addWidget(d_->progress, 1, 0, 1, 2);
    grid->addWidget(new QLabel(tr("This operation will perhaps take a few minutes or more."), this), 2, 0, 1, 2);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    grid->addWidget(line, 3, 0, 1, 2);
    d_->abort = new QVX_QT_PushButton(tr("Abort"), this, "button");
    grid->addWidget(d_->abort, 4, 1);
    grid->setColumnStretch(0, 1);
    // A busy text too long or too tall for the screen scrolls, so that the dialog and Abort stay on it.
    grid->addWidget(qvx_qt_scrolledWithin(d_->text, room_for_text(*this, *grid)), 0, 0, 1, 2);
    qvx_qt_keepOnScreenAsItGrows(*this);
    connect(d_->abort, &QPushButton::clicked, this, &QVX_QT_BusyDialog::signalAborted);
    connect(d_->abort, &QPushButton::clicked, this, &QDialog::reject);
}

QVX_QT_BusyDialog::~QVX_QT_BusyDialog() = default;

void QVX_QT_BusyDialog::setText(const QString& text) {
    d_->text->setText(text);
}

QVX_QT_PushButton* QVX_QT_BusyDialog::abortButton() const {
    return d_->abort;
}

bool QVX_QT_BusyDialog::isAborted() const {
    return d_->aborted;
}

void QVX_QT_BusyDialog::slotAborted() {
    d_->aborted = true;
}

bool QVX_QT_BusyDialog::can_abort() const {
    return d_->abort != nullptr && d_->abort->isVisible() && d_->abort->isEnabled();
}

void QVX_QT_BusyDialog::keyPressEvent(QKeyEvent* event) {
    // Escape would only reject, taking the dialog away while the operation goes on with nothing left to stop it.
    // Where the caller took the Abort button away, the operation cannot be stopped, and the dialog stays.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (can_abort()) {
            d_->abort->click();
        }
        return;
    }
    QVX_QT_Dialog::keyPressEvent(event);
}

void QVX_QT_BusyDialog::closeEvent(QCloseEvent* event) {
    // The window's close button asks as Escape does; the program's own close always ends the dialog.
    if (event->spontaneous() && !can_abort()) {
        event->ignore();
        return;
    }
    event->accept();
    emit signalAborted();
}
