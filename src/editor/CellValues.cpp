/*
 * Translates the settings texts the core stores into the user's language for display only, looking
 * each one up in the "CellValues" context whose source strings kCellValues lists. ShownCellValue
 * keeps a leading run of spaces and asterisks and translates the rest. ShownFavoriteGroups applies
 * it to each '+'-separated group. FavoriteCellToolTip reads a channel's favourite value from the
 * core's tables and shows it as those translated group names.
 */
#include "editor/CellValues.h"

#include "db/Database.h"
#include "db/FavoriteGroups.h"
#include "db/FieldRules.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

// The texts of the core's settings columns, listed here for the translators. Technical values
// (14/18V, 0/12V, 22KHz, 1/2, the DiSEqC ports A..D) read the same in every language.
[[maybe_unused]] const char* const kCellValues[] = {
    // LNB types, switches
    QT_TRANSLATE_NOOP("CellValues", "Universal"),
    QT_TRANSLATE_NOOP("CellValues", "Single"),
    QT_TRANSLATE_NOOP("CellValues", "OCS"),
    QT_TRANSLATE_NOOP("CellValues", "Wideband"),
    QT_TRANSLATE_NOOP("CellValues", "Off"),
    QT_TRANSLATE_NOOP("CellValues", "On"),
    QT_TRANSLATE_NOOP("CellValues", "None"),
    QT_TRANSLATE_NOOP("CellValues", "Auto"),
    // transponder polarisation
    QT_TRANSLATE_NOOP("CellValues", "Vertical"),
    QT_TRANSLATE_NOOP("CellValues", "Horizon"),
    // channels
    QT_TRANSLATE_NOOP("CellValues", "Free"),
    QT_TRANSLATE_NOOP("CellValues", "CA"),
    QT_TRANSLATE_NOOP("CellValues", "Surround"),
    QT_TRANSLATE_NOOP("CellValues", "Left"),
    QT_TRANSLATE_NOOP("CellValues", "Right"),
    QT_TRANSLATE_NOOP("CellValues", "TV"),
    QT_TRANSLATE_NOOP("CellValues", "RADIO"),
    QT_TRANSLATE_NOOP("CellValues", "Unlock"),
    QT_TRANSLATE_NOOP("CellValues", "Lock"),
    // favourite groups
    QT_TRANSLATE_NOOP("CellValues", "Fav"),
    QT_TRANSLATE_NOOP("CellValues", "Movie"),
    QT_TRANSLATE_NOOP("CellValues", "News"),
    QT_TRANSLATE_NOOP("CellValues", "Sports"),
    QT_TRANSLATE_NOOP("CellValues", "Music"),
    QT_TRANSLATE_NOOP("CellValues", "Children"),
    QT_TRANSLATE_NOOP("CellValues", "Drama"),
    QT_TRANSLATE_NOOP("CellValues", "Family"),
    QT_TRANSLATE_NOOP("CellValues", "Misc"),
};

} // namespace

QString ShownCellValue(const QString& coreText) {
    qsizetype start = 0;
    while (start < coreText.size() &&
           (coreText[start] == QLatin1Char(' ') || coreText[start] == QLatin1Char('*')))
        ++start;
    // An empty text, or one made only of marks, has nothing to translate; e.g. "*  " comes back as
    // is, while "*  Movie" keeps "*  " and translates only "Movie".
    if (start == coreText.size())
        return coreText;
    const QByteArray value = coreText.mid(start).toUtf8();
    // translate returns the key itself when no translation matches, so a value with no entry, such
    // as a bare number, comes back unchanged.
    return coreText.left(start) + QCoreApplication::translate("CellValues", value.constData());
}

QString ShownFavoriteGroups(const QString& coreText) {
    // Empty pieces are kept, so a text without any '+' is one group and separators survive the
    // rejoin as they were.
    QStringList groups = coreText.split(QLatin1Char('+'));
    for (QString& group : groups)
        group = ShownCellValue(group);
    return groups.join(QLatin1Char('+'));
}

QString FavoriteCellToolTip(int list, int record, int column) {
    constexpr int FAVORITE_COLUMN = 11;
    // Only the TV and radio lists have the Favorite column at index 11, and the record is
    // range-checked against the list's count before g_ChListHead is indexed.
    if (column != FAVORITE_COLUMN || (list != LIST_TV && list != LIST_RADIO) || record < 0 ||
        record >= ListRecordCount(list))
        return QString();
    const uint32_t favorite =
        g_ChListHead[list == LIST_TV ? ID_CH_TV_SERVICE : ID_CH_RADIO_SERVICE][record].favorite();
    // A favourite value of zero means the channel is in no group, so the cell gets no tooltip.
    if (favorite == 0)
        return QString();
    return ShownFavoriteGroups(QString::fromStdString(FavoriteGroupsText(favorite)));
}
