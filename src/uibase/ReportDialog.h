#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QPlainTextEdit;
class QPushButton;

// A report of many lines (what an import did and left out): a read-only text the user can
// scroll, select and copy, every line of it, with "Copy" (the whole report to the clipboard)
// and "Close". It opens as large as its text within the screen it is shown on.
class CReportDialog : public QDialog {
    Q_OBJECT
  public:
    CReportDialog(const QString& caption, const QString& head, const QStringList& lines,
                  QWidget* parent);

    // The report as copied: the head, then the lines, one a line.
    QString Text() const;
    QPlainTextEdit* View() const { return m_View; }
    QPushButton* CopyButton() const { return m_Copy; }

    // Shows the report modally over `parent`.
    static void Show(const QString& caption, const QString& head, const QStringList& lines,
                     QWidget* parent);

  private:
    void FitToText();

    QPlainTextEdit* m_View = nullptr;
    QPushButton* m_Copy = nullptr;
};
