#include <qvx/qt/held_keys.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QObject>

namespace {

// The last key released anywhere in the program, and when, in the window system's time.
struct Release {
    int key = 0;
    unsigned long time = 0;
};

class ReleaseWatch : public QObject {
  public:
    Release last;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyRelease) {
            const auto* key = static_cast<const QKeyEvent*>(event);
            last = {key->key(), key->timestamp()};
        }
        return QObject::eventFilter(watched, event);
    }
};

// Watching starts at the first press asked about, which comes before any repeat of it.
const Release& last_release() {
    static ReleaseWatch* const watch = [] {
        auto* made = new ReleaseWatch;
        if (QCoreApplication* application = QCoreApplication::instance()) {
            made->setParent(application);
            application->installEventFilter(made);
        }
        return made;
    }();
    return watch->last;
}

bool is_toggle_key(int key) {
    return key == Qt::Key_Space || key == Qt::Key_Select;
}

}  // namespace

bool qvx_qt_isRepeatedToggleKey(const QEvent* event) {
    if (event == nullptr || event->type() != QEvent::KeyPress) {
        return false;
    }
    const auto* press = static_cast<const QKeyEvent*>(event);
    if (!is_toggle_key(press->key())) {
        return false;
    }
    const Release& release = last_release();
    // Events made by the program itself carry no time; two of them at 0 are no repeat.
    const bool paired_with_release = press->timestamp() != 0 && release.key == press->key() && release.time == press->timestamp();
    return press->isAutoRepeat() || paired_with_release;
}
