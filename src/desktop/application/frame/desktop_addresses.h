#pragma once
// The web addresses of the product's sites, set when the library is built (all empty unless configured), and
// the desktop's way of opening an address or a file.

#include <QString>

namespace qvx::qt::frame {

struct DesktopAddresses {
    QString tutorials;
    QString portal_german;
    QString portal_international;
    /// The training movies' folders, by edition.
    QString training_english;
    QString training_german;
    QString training_french;
    /// Shown at the foot of the start page.
    QString maker;
};

const DesktopAddresses& desktop_addresses();

/// Opens a web address (one with a scheme such as "https:") or a local file with the desktop's program for
/// it; a relative file name is taken from the application's folder. Nothing happens for an empty target.
void open_through_desktop(const QString& target);

}  // namespace qvx::qt::frame
