#pragma once
// Where the mesh cutting sketch stands while it is drawn. Coordinates are page units (tenths of a millimetre).

#include <QString>

struct MeshSketchState {
    float m_Skizzenfaktor = 1.0f;  ///< vertical fitting factor of the current grade, at most 1
    int m_SkizzeY = 0;             ///< top of the current row of meshes
    int m_LetzteBreite = 0;        ///< drawn width of the last mesh, 0 at a row start
    int m_MaxX = 0;                ///< right-most drawn x
    bool m_RahmenOffen = false;    ///< a standard mesh's outline is still to be drawn
    int frameLeft = 0, frameRight = 0, frameTop = 0, frameBottom = 0;
    int rowBottom = 0;            ///< lowest bottom of the current row
    QString continuationHeading;  ///< repeated at the top of a continued page
    int graphicHeight = 0;        ///< page height that the graphic lists have used
};
