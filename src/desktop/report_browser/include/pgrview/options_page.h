#pragma once
// The report browser's page of the "User Options" dialog: which special texts a report shows by default and
// in which colours, smaller legends, colour printing, the first print range, the limit of large reports and
// the priority of the chapter settings. The page reads pgrInit when built and writes it on OK.

#include "qvx/qt/check_box.h"
#include "qvx/qt/option_collector.h"
#include "qvx/qt/option_widget.h"

class QCheckBox;
class QRadioButton;
class QVX_QT4_ComboBox;
class QVX_QT_InfoText;
class QVX_QT_IntEdit;

/// A check box for a special text with the choice of its colour beside it.
class SpecialText : public QVX_QT_CheckBox {
    Q_OBJECT

  public:
    SpecialText(QRgb colour, const QString& text, QWidget* parent, const char* name);

    QVX_QT4_ComboBox* colourBox() const { return colours_; }
    /// The chosen colour as 0xRRGGBB.
    QRgb colour() const;

  private:
    QVX_QT4_ComboBox* colours_;
};

class Options : public QVX_QT_OptionWidget {
    Q_OBJECT

  public:
    explicit Options(QWidget* parent);

  public slots:
    void slotOk() override;
    void slotTogglePgrPriority(bool on);

  private:
    QWidget* makeSpecialTexts();
    QWidget* makePrinting();
    QWidget* makeLargeFiles();
    QWidget* makePriority();

    SpecialText* echo_ = nullptr;
    SpecialText* errors_ = nullptr;
    SpecialText* warnings_ = nullptr;
    SpecialText* statistics_ = nullptr;
    SpecialText* legends_ = nullptr;
    QCheckBox* smallerLegends_ = nullptr;
    QCheckBox* colourPrint_ = nullptr;
    QRadioButton* allPages_ = nullptr;
    QVX_QT_IntEdit* largeSize_ = nullptr;
    QCheckBox* priority_ = nullptr;
    QVX_QT_InfoText* priorityInfo_ = nullptr;
};

/// Adds the page to the "User Options" dialog.
class OptionCollector : public QVX_QT_OptionCollector {
  public:
    OptionCollector() : QVX_QT_OptionCollector(1) {}
    bool addOptions(QVX_QT_TreeDialog* dialog, int kind) override;
};
