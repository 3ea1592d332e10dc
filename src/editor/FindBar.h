#pragma once

#include "db/FindRecords.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;

// The find bar under the lists: what to find (a part of a name, or a service ID), where (TV
// and radio, or the current tab), next / previous and what the last search found. It only
// asks; the view searches and answers with SetStatus. Return finds the next match,
// Shift+Return the previous one, Escape closes the bar.
class CFindBar : public QWidget {
    Q_OBJECT
  public:
    explicit CFindBar(QWidget* parent = nullptr);

    QString Text() const;
    FindScope Scope() const;
    QLineEdit* TextField() const { return m_Text; }
    QComboBox* ScopeChoice() const { return m_Scope; }
    QString Status() const;
    void SetStatus(const QString& status);
    // Shows the bar with its text selected, ready for a new one.
    void Open();

  signals:
    // A search from where the lists stand: step +1 forward, -1 back; `inclusive` when the row
    // found last may still match (the text or the scope changed).
    void FindRequested(int step, bool inclusive);
    void Closed();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Close();

    QLineEdit* m_Text;
    QComboBox* m_Scope;
    QLabel* m_Status;
};
