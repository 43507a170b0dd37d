#pragma once

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

// A window with the combo under test and a field below it that takes the focus when the combo is left.
struct ComboWindow {
    QWidget window;
    QLineEdit* next = nullptr;

    // Shows the window with the focus in `combo`, made as a child of `window`.
    template <typename Combo>
    Combo* show(Combo* combo) {
        next = new QLineEdit(&window);
        next->move(0, 40);
        window.show();
        QApplication::setActiveWindow(&window);
        combo->lineEdit()->setFocus();
        return combo;
    }
};
