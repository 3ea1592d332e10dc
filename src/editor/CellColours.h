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
    // Contrast ratio of two colours as the web's accessibility guidelines measure it (1 to 21).
    static double Contrast(const QColor& a, const QColor& b);
};
