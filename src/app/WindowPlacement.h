#pragma once

#include <QRect>

// Where the main window opens on a screen of `width` x `height` pixels: a third of the way in,
// a quarter down, about half the screen in each direction.
inline QRect MainWindowPlacement(int width, int height) {
    return QRect(static_cast<int>(width / 3.8), height / 4, static_cast<int>(width / 2.1),
                 static_cast<int>(height / 2.3));
}

// Where the settings keep the window's size and place between runs (QWidget::saveGeometry).
inline constexpr const char* MAIN_WINDOW_GEOMETRY_KEY = "MainFrame/Geometry";
