#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QComboBox;
class QLabel;
class QMenuBar;
class QWidget;

// The filter bar's keys, as a bar of controls has them: a label's mnemonic (Alt+letter) moves
// the focus to its box only while the focus is inside the bar. Elsewhere the same Alt+letter
// opens the menu of that letter, if there is one, and otherwise does nothing.
class CFilterBarMnemonics : public QObject {
    Q_OBJECT
  public:
    // `labels` have their boxes as buddies; the object lives as long as the bar.
    CFilterBarMnemonics(QWidget* bar, QMenuBar* menus, QList<QLabel*> labels);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool FocusInBar() const;

    QWidget* m_Bar;
    QMenuBar* m_Menus;
    QList<QLabel*> m_Labels;
};

// The prompt a filter box shows before anything is typed ("Find What") is selected whenever
// the box takes the focus, so that typing replaces it.
class CSelectPromptOnFocus : public QObject {
    Q_OBJECT
  public:
    CSelectPromptOnFocus(QComboBox* box, QString prompt);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QComboBox* m_Box;
    QString m_Prompt;
};
