#pragma once

// Pictures found through the program's search folders, icon-font glyphs, square icon buttons and style-sheet
// files.

#include <QChar>
#include <QPixmap>
#include <QString>

#include <boost/shared_ptr.hpp>
#include <string>

class QPushButton;
class QWidget;

namespace qvx::qt {

struct Pixmap {
    /// The picture of the file, found by name in the environment's search group "" (an existing absolute name
    /// stands for itself); read anew on every call. Empty when no plain file is found, it holds no picture, or it or a
    /// picture it holds claims more than 8192 by 8192 pixels.
    static boost::shared_ptr<QPixmap> create(const std::wstring& name);
    /// The same picture, or else a white 16 by 16 picture shared by the process.
    static QPixmap createOrDefault(const std::wstring& name);
};

/// The glyph drawn in black in the font family "FontAwesome" on a transparent picture of 16 by 16 logical
/// pixels at the application's device pixel ratio. Without that font Qt draws a substitute.
QPixmap render_fa_icon(QChar glyph);

/// A square push button (as high as its size hint) with the icon, owned by `parent`, never a default button.
QPushButton* createPushButtonWithIcon(QWidget* parent, const QPixmap& icon, const char* name);
/// With an empty text the square icon button; otherwise a push button with icon and text as Qt sizes it.
QPushButton* createPushButtonWithIconAndText(QWidget* parent, const QPixmap& icon, const QString& text,
                                             const char* name);

/// Sets the whole file, read as UTF-8, as the widget's style sheet. Nothing for a null widget, an empty name
/// or a name where no readable file stands (missing, a folder, a link to nothing, no read permission).
void assign_style(QWidget* widget, const std::string& fileName);

}  // namespace qvx::qt
