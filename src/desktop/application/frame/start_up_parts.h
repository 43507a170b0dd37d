#pragma once
// The pieces of the start page: its link-like buttons, its headings and its rules.

#include <QFrame>
#include <QLabel>
#include <QToolButton>

#include "frame/desktop_addresses.h"

namespace qvx::qt::frame {

/// A flat button with its picture beside the text; the id says which entry it is (-1 for none) and a link
/// where it opens one.
class StartUpButton : public QToolButton {
  public:
    StartUpButton(const QIcon& icon, const QString& text, QWidget* parent = nullptr);

    int id = -1;
    QString link;
};

/// A heading whose font is `factor` times the usual size, in whole points.
class StartUpLabel : public QLabel {
  public:
    StartUpLabel(double factor, const QString& text, QWidget* parent = nullptr);
};

/// A sunken horizontal rule.
class StartUpStrich : public QFrame {
  public:
    explicit StartUpStrich(QWidget* parent = nullptr);
};

/// The address of resource `id` of the start page: the tutorials (0), the web portal in the language's
/// edition (1), the verification manuals (3, 4); `link` for any other id.
QString start_up_resource(int id, const QString& link, int language,
                          const DesktopAddresses& addresses = desktop_addresses());

/// The folder of the training movies in the edition of `language` (0 German, 2 French, else English).
QString training_base(int language, const DesktopAddresses& addresses = desktop_addresses());

}  // namespace qvx::qt::frame
