#pragma once
// A key held down on a widget, as the X server sends it.

#include <QApplication>
#include <QKeyEvent>

namespace qvx::testing {

/// The press of `key`, `repeats` repeats 40 ms apart and the release. The server sends each repeat as a release and a
/// press at one time; Qt marks the pair as repeats where it sees both at once (`marked`), and a loaded program may
/// receive the press too late for that, so that the pair reaches the widget unmarked.
inline void hold_key(QObject& target, Qt::Key key, const QString& text, int repeats, bool marked) {
    constexpr unsigned long kRepeatMs = 40;
    unsigned long time = 1000;
    const auto send = [&](QEvent::Type type, bool repeat) {
        QKeyEvent event(type, key, Qt::NoModifier, text, repeat);
        event.setTimestamp(time);
        QApplication::sendEvent(&target, &event);
    };
    send(QEvent::KeyPress, false);
    for (int repeat = 0; repeat < repeats; ++repeat) {
        time += kRepeatMs;
        send(QEvent::KeyRelease, marked);
        send(QEvent::KeyPress, marked);
    }
    time += kRepeatMs;
    send(QEvent::KeyRelease, false);
}

}  // namespace qvx::testing
