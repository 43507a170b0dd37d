/*
 * Appends a short text to one shared list for each drawing call, so the list order is the call
 * order and nothing is drawn. Some texts leave out arguments, so equal lists do not prove equal
 * calls.
 */
#pragma once
// Picture calls recorded as texts, one a call, in place of the report library's.

#include <QStringList>

#include "print/display_list.h"

/// The graphic calls of a picture, one text each.
class RecordingOutput final : public PictureOutput {
  public:
    void updateWorkstation(int) override { calls << "update"; }
    // Adds an entry like the rest; earlier entries stay in the list.
    void clearWorkstation(int) override { calls << "clear"; }
    void selectTransformation(int) override { calls << "select"; }
    void setWindow(int, float xmin, float xmax, float ymin, float ymax) override {
        // Both x limits come before the y limits: 0, 10, 0, 2.5 gives "window 0 10 0 2.5".
        calls << QString("window %1 %2 %3 %4").arg(xmin).arg(xmax).arg(ymin).arg(ymax);
    }
    // Lower bounds leave no trace; only the upper ones can be checked.
    void setViewport(int, float, float xmax, float, float ymax) override {
        calls << QString("viewport %1 %2").arg(xmax).arg(ymax);
    }
    void setWorkstationWindow(int, float, float, float, float) override { calls << "ws window"; }
    void setWorkstationViewport(int, float, float, float, float) override { calls << "ws viewport"; }
    void setLineWidth(float factor) override { calls << QString("width %1").arg(factor); }
    void polyline(const std::vector<QPointF>& points) override { calls << QString("polyline %1").arg(points.size()); }
    void text(QPointF at, const QString& text) override {
        // The caller's text is filled in last, so a "%1" inside it is kept as it stands.
        calls << QString("text %1 %2 %3").arg(at.x()).arg(at.y()).arg(text);
    }
    void nameText(const QString& text) override { calls << "name " + text; }
    void setCharHeight(float height) override { calls << QString("height %1").arg(height); }
    void setCharUp(float, float) override { calls << "up"; }
    void setTextAlignment(int horizontal, int vertical) override {
        calls << QString("align %1 %2").arg(horizontal).arg(vertical);
    }
    QStringList calls;
};
