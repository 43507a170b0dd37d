#pragma once
// Layouts that take their object name (and margin and spacing) at construction. A null name leaves the
// object name empty.

#include <QBoxLayout>
#include <QGridLayout>

class QVX_QT_BoxLayout : public QBoxLayout {
    Q_OBJECT

  public:
    QVX_QT_BoxLayout(QBoxLayout::Direction direction, QWidget* parent, const char* name);
};

class QVX_QT_GridLayout : public QGridLayout {
    Q_OBJECT

  public:
    QVX_QT_GridLayout();
    QVX_QT_GridLayout(QWidget* parent, const char* name);
};

class QVX_QT_HBoxLayout : public QHBoxLayout {
    Q_OBJECT

  public:
    QVX_QT_HBoxLayout();
    /// Without parent, with the given spacing.
    QVX_QT_HBoxLayout(int spacing, const char* name);
    /// With the margin on all four sides and the spacing.
    QVX_QT_HBoxLayout(QWidget* parent, int margin, int spacing, const char* name);
    QVX_QT_HBoxLayout(QWidget* parent, const char* name);
};

class QVX_QT_VBoxLayout : public QVBoxLayout {
    Q_OBJECT

  public:
    QVX_QT_VBoxLayout();
    QVX_QT_VBoxLayout(int spacing, const char* name);
    QVX_QT_VBoxLayout(QWidget* parent, int margin, int spacing, const char* name);
    QVX_QT_VBoxLayout(QWidget* parent, const char* name);
};
