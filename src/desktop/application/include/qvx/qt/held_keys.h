#pragma once
// Held keys in item views. The X server repeats the press of a held key; a check box that switched on every
// repeat would end in a state that depends on how long the key was held.

class QEvent;

/// Whether `event` is a repeated press of a held Space or Select, the keys that switch an item's check box.
/// A view or delegate that passes it on switches the box once for each repeat. Besides the presses Qt marks as
/// repeats this counts a press that comes at the very time of the release of the same key before it: the
/// server's repeats come as such pairs, and a loaded program may receive the press too late for Qt to mark it.
/// UI thread only.
bool qvx_qt_isRepeatedToggleKey(const QEvent* event);
