#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QToolBar>

class CWrappingBox;
class QGridLayout;
class QLabel;

// The STB information bar under the lists: the box's versions and state, the file's versions
// and its channel counts, each in a field numbered by its control number (1012 ... 1027).
class CInfoBar : public QToolBar {
    Q_OBJECT
  public:
    explicit CInfoBar(QWidget* parent = nullptr);

    enum InfoSelector { INFO_NONE = 0, INFO_FILE = 1, INFO_BOX = 2 };
    // The text of a field by its control number.
    QString FieldText(int control) const;
    void SetFileStbInfo(const QString& text) { m_FileStbInfo = text; }

  public slots:
    void SetStbInfo(const QString& hardware, const QString& software, bool connected);
    void ShowInfoString(int selector);
    void ShowChannelCounts(bool show);
    void ShowDataVersion(bool show);
    // In place of the file's data version: the tables hold only part of the box's database.
    void ShowIncompleteDatabase();

  private:
    void SetField(int control, const QString& text);
    // A field with room for the widest of `widest` and `initial`.
    QLabel* AddField(QGridLayout* grid, int row, int column, const QString& label, int control,
                     const QString& initial, const QStringList& widest, bool rightAligned = false);

    CWrappingBox* m_Box;
    QMap<int, QLabel*> m_Fields;
    QString m_FileStbInfo;
};
