#pragma once

#include <QColor>

class QPalette;

// The colours of one cell of a list. On a light palette they are the lists' own: light yellow
// on every other column, red text on a pale selected row, the rest from the palette. On a dark
// palette the same pattern is drawn in shades of the palette's own base, and whatever the
// palette, the text keeps a readable contrast against its background.
struct CellColours {
    QColor background;
    QColor text;

    static CellColours For(const QPalette& palette, int column, bool selected);
    // The frame around selected rows: the selected rows' text colour, so the red of the
    // selection shows also where a row has no text.
    static QColor SelectionEdge(const QPalette& palette);
    // The frame of the current cell: the palette's text colour, unlike any row's background.
    static QColor CurrentCellEdge(const QPalette& palette);
    // Contrast ratio of two colours as the web's accessibility guidelines measure it (1 to 21).
    static double Contrast(const QColor& a, const QColor& b);
};
