/*
 * Serves as the base of the program's dialogs: it settles the parent, puts the product name in
 * front of titles and keeps the window's geometry and splitter positions in the application's
 * settings. Calling one of the restore methods also turns on saving, which the destructor then
 * does. The application's reset signal reaches a dialog for as long as it lives, centres it and
 * drops its stored geometry. Without such an application or its settings, the storing steps are
 * skipped.
 */
#include <qvx/qt/application.h>
#include <qvx/qt/dialog.h>
#include <qvx/qt/settings.h>

#include <QGuiApplication>
#include <QScreen>
#include <QSplitter>

namespace {

const QString title_prefix = "Quorvex: ";
const QString product = "Quorvex";
const QString beta_mark = " - BETAPHASE! ";
constexpr int default_position = 145;
constexpr int least_reset_position = 100;

// Empty flags stand for a default set of title bar, system menu and close button; other flags pass
// through unchanged.
Qt::WindowFlags dialog_flags(Qt::WindowFlags flags) {
    return flags == Qt::WindowFlags() ? Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                                      : flags;
}

// Null where the running application is of another class or there is none, so callers check the
// result.
QVX_QT_Application* application() {
    return dynamic_cast<QVX_QT_Application*>(QCoreApplication::instance());
}

struct ResolvedParent {
    QWidget* widget;
    bool owned;
};

// The resolver reports through `owned` whether the dialog's destructor has to delete the parent.
ResolvedParent resolved(QWidget* parent) {
    bool owned = false;
    QWidget* widget = resolveParentWidget(true, owned, parent);
    return {widget, owned};
}

// The size a reset gives: the dialog's minimum, or its layout's where that is larger. In a direction without
// either the dialog keeps its size, as none would leave nothing to see, but no more of it than lies on `screen`
// from the least reset position on.
int reset_length(int least, int current, int screen) {
    // With no minimum, a length of 1200 on a screen of 1080 becomes 980; with a minimum of 300 it
    // becomes 300.
    return least > 0 ? least : std::min(current, std::max(screen - least_reset_position, 1));
}

QSize reset_size(const QDialog& dialog, const QRect& screen) {
    // Without a layout the hint is -1 and an unset minimum is 0, so the larger is 0, which counts
    // as having none.
    const QSize least = dialog.minimumSize().expandedTo(dialog.minimumSizeHint());
    return {reset_length(least.width(), dialog.width(), screen.width()),
            reset_length(least.height(), dialog.height(), screen.height())};
}

QList<QSplitter*> named_splitters(QWidget& dialog) {
    QList<QSplitter*> splitters;
    // Splitters without an object name are left out of both saving and restoring.
    for (QSplitter* splitter : dialog.findChildren<QSplitter*>()) {
        if (!splitter->objectName().isEmpty()) {
            splitters << splitter;
        }
    }
    return splitters;
}

}  // namespace

struct QVX_QT_Dialog::Private {
    bool geometry_managed = false;
    bool owns_parent = false;
};

QVX_QT_Dialog::QVX_QT_Dialog(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QVX_QT_Dialog(parent, name, false, flags) {
    setWindowTitle(product);
}

QVX_QT_Dialog::QVX_QT_Dialog(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(nullptr, dialog_flags(flags)), d_(std::make_unique<Private>()) {
    const ResolvedParent resolved_parent = resolved(parent);
    // The flags are passed again because setting a parent without them would turn the dialog into
    // a plain child widget.
    setParent(resolved_parent.widget, windowFlags());
    d_->owns_parent = resolved_parent.owned;
    setModal(modal);
    set_up(name);
}

void QVX_QT_Dialog::set_up(const char* name) {
    setObjectName(QString::fromUtf8(name));
    setSizeGripEnabled(true);
    if (QVX_QT_Application* app = application()) {
        connect(app, &QVX_QT_Application::signalCtrlAltHome, this, &QVX_QT_Dialog::slotCtrlAltHome);
    }
}

QVX_QT_Dialog::~QVX_QT_Dialog() {
    // The child splitters still exist here, as Qt deletes children only after this body.
    if (d_->geometry_managed) {
        saveGeom();
    }
    if (d_->owns_parent && parentWidget() != nullptr) {
        // Deleting the parent at once would delete this dialog, its child, a second time.
        parentWidget()->deleteLater();
    }
}

void QVX_QT_Dialog::setWindowTitle(const QString& title) {
    // "Options" becomes "Quorvex: Options", while "Quorvex Settings" stays as it is.
    QDialog::setWindowTitle(title.startsWith(product) ? title : title_prefix + title);
}

void QVX_QT_Dialog::setCaption(const QString& caption) {
    setWindowTitle(caption);
}

void QVX_QT_Dialog::setBeta(const QString& text) {
    setWindowTitle(windowTitle() + beta_mark + text);
}

void QVX_QT_Dialog::callDone(int result) {
    done(result);
}

void QVX_QT_Dialog::callReOpen(int id) {
    emit isReOpen(id);
}

void QVX_QT_Dialog::restoreGeometry() {
    restoreGeometry(-1, -1, -1, -1);
}

void QVX_QT_Dialog::restoreGeometry(int width, int height) {
    restoreGeometry(default_position, default_position, width, height);
}

void QVX_QT_Dialog::restoreGeometry(int x, int y, int width, int height) {
    d_->geometry_managed = true;
    QVX_QT_Application* app = application();
    QVX_QT_Settings* settings = app != nullptr ? app->getAppSettings() : nullptr;
    if (settings == nullptr) {
        // The default of -1 gives way to the minimum here, and the position is not used.
        resize(std::max(width, minimumWidth()), std::max(height, minimumHeight()));
        return;
    }
    settings->restoreGeometry(this, x, y, width, height);
    for (QSplitter* splitter : named_splitters(*this)) {
        settings->restoreSplitterPosition(splitter, objectName());
    }
}

void QVX_QT_Dialog::saveGeom() {
    QVX_QT_Application* app = application();
    if (app == nullptr || app->getAppSettings() == nullptr) {
        return;
    }
    QVX_QT_Settings* settings = app->getAppSettings();
    settings->saveGeometry(this);
    for (QSplitter* splitter : named_splitters(*this)) {
        settings->saveSplitterPosition(splitter, objectName());
    }
}

void QVX_QT_Dialog::resetGeometry() {
    slotCtrlAltHome();
}

void QVX_QT_Dialog::slotCtrlAltHome() {
    QVX_QT_Application* app = application();
    if (app == nullptr) {
        return;
    }
    const QRect screen = QGuiApplication::screens().front()->geometry();
    const QSize size = reset_size(*this, screen);
    const int width = size.width();
    const int height = size.height();
    // On a screen 1920 wide starting at 0, a width of 600 gives 660; a width of 1800 would give 60
    // and is raised to 100.
    const int x = std::max(screen.x() + screen.width() / 2 - width / 2, least_reset_position);
    const int y = std::max(screen.y() + screen.height() / 2 - height / 2, least_reset_position);
    setGeometry(x, y, width, height);
    if (app->getAppSettings() != nullptr) {
        app->getAppSettings()->removeGeometry(this);
    }
}
