#pragma once

#include <QString>

// The fixed texts the core gives a list's settings columns (Off/On, Vertical/Horizon, Free/CA,
// the favourite groups, ...) as the user reads them. The core keeps its own texts: they are what
// a cell's record gives and what an edit hands back, so only what is shown is translated.
//
// A choice of the favourite list starts with its mark ("*  " or "   "), which is kept as it is.
// A text that is no fixed value (a code without a name shows its number) comes back unchanged,
// and so does every text while no translation is installed.
QString ShownCellValue(const QString& coreText);

// A channel's favourite groups as the core names them ("Movie+News", "None") in the user's
// language, each group as the filter bar's Favorite list names it.
QString ShownFavoriteGroups(const QString& coreText);

// The tooltip of a channel's Favorite cell, which only says "Fav": its groups
// ("Movie+News"); empty for a channel in no group or another cell.
QString FavoriteCellToolTip(int list, int record, int column);
