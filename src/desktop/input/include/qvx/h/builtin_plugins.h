#pragma once
// The task plug-ins that this library serves itself: the help line, the unit-test task, withdrawn tasks and
// the quality-assurance task.

#include "qvx/h/plugin.h"

/// The interactive graphic task, with that task's icon.
class HelplinePlugin : public QVX_H_Plugin {
  public:
    HelplinePlugin();
};

/// The unit-testing task, with the icon of the QA plug-in.
class HlibUnitTestPlugin : public QVX_H_Plugin {
  public:
    HlibUnitTestPlugin();
};

/// Withdrawn task kinds, without icon.
class ObsoletePlugin : public QVX_H_Plugin {
  public:
    ObsoletePlugin();
};

/// The quality-assurance task, without icon.
class QaPlugin : public QVX_H_Plugin {
  public:
    QaPlugin();
};
