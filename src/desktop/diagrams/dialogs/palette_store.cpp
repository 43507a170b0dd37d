/*
 * Runs a dialog's store callback as one guarded update of the palettes' profile section, and turns
 * any outcome but success into a warning and false.
 */
#include "dialogs/palette_store.h"

#include <qvx/t/resources.h>

#include <QCoreApplication>
#include <QMessageBox>
#include <QWidget>

#include "gks/palette_texts.h"

namespace {

// The texts, translated under the context "QVX_G_PaletteStore", which the catalogue's tools read from here.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(QVX_G_PaletteStore)
};

}  // namespace

namespace qvx::g {

bool store_palettes(QWidget* dialog, const std::function<bool()>& store) {
    const QuorvexProfileUpdate update = UpdateQuorvexProfileSection(palettes::section, store_patience, store);
    if (update == QuorvexProfileUpdate::Stored)
        return true;
    // Every outcome other than Stored and Busy gets the general failure text.
    const QString why = update == QuorvexProfileUpdate::Busy
                            ? Texts::tr("Another program is storing palettes just now.")
                            : Texts::tr("The palettes could not be stored in the settings.");
    const QString kept = Texts::tr("Your changes are kept here: try again, or cancel them.");
    // Without a dialog the box has no parent and an empty title. It is modal, so false is returned
    // only after the user closes it.
    QMessageBox::warning(dialog, dialog != nullptr ? dialog->windowTitle() : QString(), why + QLatin1Char('\n') + kept,
                         QMessageBox::Ok);
    return false;
}

}  // namespace qvx::g
