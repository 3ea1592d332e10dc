/*
 * Picks the background and text colours of a list cell from the palette. A light base keeps fixed
 * stripe, highlight and red-selection colours. A base below 0.2 luminance gets the same pattern
 * lightly mixed into its own colour. Every text except the light palette's red selection goes
 * through Readable, which keeps it at a contrast ratio of 4.5 or more and otherwise swaps in black
 * or white, whichever contrasts more.
 */
#include "editor/CellColours.h"

#include <QPalette>

#include <cmath>

namespace {

const QColor kStripe(255, 255, 230);
const QColor kHighlight(245, 245, 240);
const QColor kSelectedText(255, 0, 0);
// Normal text needs at least this contrast to stay readable.
constexpr double kReadable = 4.5;

// Relative luminance from 0 (black) to 1 (white): each channel is linearised from its
// gamma-encoded 0..1 value, then weighted with green counting most.
double Luminance(const QColor& c) {
    const auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = c.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) +
           0.0722 * channel(rgb.blueF());
}

// Per-channel linear blend where share 0 gives a and 1 gives b; e.g. a channel of 30 toward 245 at
// share 0.12 gives lround(30 + 215 * 0.12) = 56.
QColor Mix(const QColor& a, const QColor& b, double share) {
    const QColor x = a.toRgb();
    const QColor y = b.toRgb();
    const auto mix = [share](int u, int v) {
        return static_cast<int>(std::lround(u + (v - u) * share));
    };
    return QColor(mix(x.red(), y.red()), mix(x.green(), y.green()), mix(x.blue(), y.blue()));
}

QColor Readable(const QColor& text, const QColor& background) {
    if (CellColours::Contrast(text, background) >= kReadable)
        return text;
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    return CellColours::Contrast(black, background) >= CellColours::Contrast(white, background)
               ? black
               : white;
}

} // namespace

double CellColours::Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    // The ratio runs from 1 for equal luminance to 21 for black against white (1.05 / 0.05); the
    // added 0.05 keeps the divisor above zero when one colour is black.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

CellColours CellColours::For(const QPalette& palette, int column, bool selected) {
    const QColor base = palette.color(QPalette::Base);
    const QColor text = palette.color(QPalette::Text);
    const bool dark = Luminance(base) < 0.2;
    CellColours c;
    if (selected) {
        if (!dark) {
            c.background = kHighlight;
            c.text = kSelectedText;
            return c;
        }
        // Pure red on a dark row is hard to read; a lighter red keeps the selection's look.
        c.background = Mix(base, kHighlight, 0.12);
        c.text = Readable(QColor(255, 150, 150), c.background);
        return c;
    }
    // Even columns are striped and odd ones keep the base; a negative odd column leaves a
    // remainder of -1, so it also counts as odd.
    c.background = column % 2 == 0 ? (dark ? Mix(base, kStripe, 0.08) : kStripe) : base;
    c.text = Readable(text, c.background);
    return c;
}

QColor CellColours::SelectionEdge(const QPalette& palette) {
    return For(palette, 0, true).text;
}

QColor CellColours::CurrentCellEdge(const QPalette& palette) {
    return palette.color(QPalette::Text);
}
