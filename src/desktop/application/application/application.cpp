/*
 * Prepares the process for a Qt program and watches its key events. The base class constructors
 * run first, then start() puts the number locale back, installs the program's settings and, in a
 * full start, reads how the keypad comma is to act. From then on events pass through notify(),
 * which may swap that comma for a point or emit a signal for Ctrl+Alt+Home and Ctrl+Alt+End. The
 * main widget, its provider and the comma switch are globals of the process, not members of the
 * application object.
 */
#include <qvx/assert/smart_assert.h>
#include <qvx/qt/application.h>
#include <qvx/qt/pictures.h>
#include <qvx/qt/settings.h>

#include <QKeyEvent>
#include <QWindow>
#include <QWidget>
#include <clocale>

namespace {

QWidget* main_widget = nullptr;
QWidget* (*main_widget_provider)(bool) = nullptr;
bool map_keypad_comma_to_point = false;

const QString configuration_section = "/Konfiguration";
const QString decimal_point_key = "/DezimalPoint";

// Runs before QApplication is constructed, so the id is made from the full command line, before Qt
// takes its own options out of argc and argv.
QString instance_id(const QString& program_name, int argc, char** argv) {
    QStringList arguments;
    for (int index = 1; index < argc && argv != nullptr; ++index) {
        arguments << QString::fromLocal8Bit(argv[index]);
    }
    return QtSingleApplication::applicationInstanceId(program_name, arguments);
}

// QApplication adopts the user's locale, and with it a decimal comma in strtod and printf for the whole
// process; every file format here is read and written in the "C" locale.
void keep_c_numbers() {
    std::setlocale(LC_NUMERIC, "C");
}

bool is_keypad_comma(const QEvent* event) {
    // Qt delivers these three types as QKeyEvent, which makes the cast below valid.
    // ShortcutOverride is among them so that the shortcut check, which comes before the key press,
    // also sees a point.
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease &&
        event->type() != QEvent::ShortcutOverride) {
        return false;
    }
    const auto* key = static_cast<const QKeyEvent*>(event);
    return key->key() == Qt::Key_Comma && key->modifiers().testFlag(Qt::KeypadModifier);
}

// A key pressed reaches a window of widgets first and then, forwarded, its focus widget; a window that shows no
// widgets keeps it. Where it stops it is counted once.
bool is_last_stop_of_key(const QObject* receiver) {
    if (receiver->isWidgetType()) {
        return true;
    }
    const auto* window = qobject_cast<const QWindow*>(receiver);
    // With the focus in a line edit, its window answers false here and the edit itself true above,
    // so one key press gives one signal.
    return window != nullptr && !(window->focusObject() != nullptr && window->focusObject()->isWidgetType());
}

}  // namespace

QVX_QT_Application::QVX_QT_Application(const QString& programName, int& argc, char** argv, int flags)
    : QtSingleApplication(instance_id(programName, argc, argv), argc, argv), QVX_QT_ApplicationInterface(flags) {
    installNativeEventFilter(this);
    start(programName, true);
}

// Installs no native event filter, even with `full` set; without `full` the icon, the comma
// setting and the style sheet are left out too.
QVX_QT_Application::QVX_QT_Application(const QString& programName, int& argc, char** argv, bool full, int flags)
    : QtSingleApplication(instance_id(programName, argc, argv), argc, argv), QVX_QT_ApplicationInterface(flags) {
    start(programName, full);
}

void QVX_QT_Application::start(const QString& programName, bool full) {
    keep_c_numbers();
    if (full) {
        setWindowIcon(qvx_qt_icon(0, 16));
        // Automated runs need native windows to find and click them.
        if (qEnvironmentVariableIsSet("QVX_QS_TEST")) {
            setAttribute(Qt::AA_NativeWindows);
        }
    }
    setAppSettings(new QVX_QT_Settings(programName));
    if (full) {
        int decimal_point = 1;
        // Read from the settings shared under "General", not from the program's own; a missing key
        // means on.
        getGeneralSettings(configuration_section, decimal_point_key, decimal_point, 1);
        map_keypad_comma_to_point = decimal_point != 0;
        if (experimentalOn()) {
            setStyleSheet("QVX_QT_ToolBar { background-color: #FFAAAA; }");
        }
    }
}

QVX_QT_Application::~QVX_QT_Application() = default;

bool QVX_QT_Application::notify(QObject* receiver, QEvent* event) {
    if (map_keypad_comma_to_point && is_keypad_comma(event)) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        // sendEvent comes back through notify(), but the copy has Key_Period and so is not
        // converted a second time. The original comma is not delivered.
        QKeyEvent point(key->type(), Qt::Key_Period, key->modifiers(), ".", key->isAutoRepeat(),
                        static_cast<ushort>(key->count()));
        QCoreApplication::sendEvent(receiver, &point);
        return true;
    }
    if (event->type() == QEvent::KeyPress && is_last_stop_of_key(receiver)) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        const Qt::KeyboardModifiers chord = Qt::ControlModifier | Qt::AltModifier;
        // Masking lets further modifiers pass: Ctrl+Alt+Shift+Home counts, Ctrl+Home does not. The
        // key still goes on to its receiver afterwards.
        if ((key->modifiers() & chord) == chord) {
            if (key->key() == Qt::Key_Home) {
                emit signalCtrlAltHome();
            } else if (key->key() == Qt::Key_End) {
                emit signalCtrlAltEnd();
            }
        }
    }
    return QApplication::notify(receiver, event);
}

bool QVX_QT_Application::nativeEventFilter(const QByteArray&, void*, long*) {
    return false;
}

QWidget* QVX_QT_Application::mainWidget() {
    return main_widget;
}

void QVX_QT_Application::setMainWidget(QWidget* widget) {
    main_widget = widget;
}

bool QVX_QT_Application::getMapKommaToPunkt() {
    return map_keypad_comma_to_point;
}

// Changes the running program only; saveMapKommaToPunkt makes it last.
void QVX_QT_Application::setMapKommaToPunkt(bool on) {
    map_keypad_comma_to_point = on;
}

void QVX_QT_Application::saveMapKommaToPunkt() {
    setGeneralSettings(configuration_section, decimal_point_key, map_keypad_comma_to_point ? 1 : 0);
}

bool QVX_QT_Application::addToRecentFileList(const QString& path) {
    const bool changed = QVX_QT_ApplicationInterface::addToRecentFileList(path);
    if (changed) {
        emit signalRecentFileListChanged();
    }
    return changed;
}

bool QVX_QT_Application::removeFromRecentFileList(const QString& path) {
    const bool changed = QVX_QT_ApplicationInterface::removeFromRecentFileList(path);
    if (changed) {
        emit signalRecentFileListChanged();
    }
    return changed;
}

// Installs no application settings, so the caller must do so before using the calls that read or
// write them.
QVX_QT_CoreApplication::QVX_QT_CoreApplication(const QString&, int& argc, char** argv)
    : QCoreApplication(argc, argv), QVX_QT_ApplicationInterface(0) {
    keep_c_numbers();
    if (argc <= 0) {
        qvx::smartassert::SmartAssert("argc > 0").setFileContext("lib/qt/src/application", 612);
    }
    if (argv == nullptr) {
        qvx::smartassert::SmartAssert("argv").setFileContext("lib/qt/src/application", 613);
    }
}

void qvx_qt_setFctMainWidget(QWidget* (*provider)(bool)) {
    main_widget_provider = provider;
}

// Tries the given parent, then the active window, then the provider. owns_result becomes true only
// on the provider's path, even where the provider returns null.
QWidget* resolveParentWidget(bool create, bool& owns_result, QWidget* parent) {
    owns_result = false;
    if (!create) {
        return nullptr;
    }
    if (parent != nullptr) {
        return parent;
    }
    if (QApplication::instance() != nullptr && QApplication::activeWindow() != nullptr) {
        return QApplication::activeWindow();
    }
    if (main_widget_provider != nullptr) {
        owns_result = true;
        return main_widget_provider(create);
    }
    return nullptr;
}
