#pragma once

#include <QComboBox>

#include <optional>

// A drop-down list of choices over one cell. Closing the drop-down, Return or any other loss of
// focus commits the entry shown; Escape cancels. It reports once and deletes itself.
// The choices are the core's texts: the list shows them in the user's language and reports the
// core's text of the entry chosen.
class CInPlaceList : public QComboBox {
    Q_OBJECT
  public:
    CInPlaceList(int row, int column, const QStringList& choices, int selected, QWidget* parent);

  signals:
    void EditEnded(int row, int column, std::optional<QString> text);
    // Tab (+1) or Shift+Tab (-1) ended the edit: the list goes on to the next editable cell.
    void MoveRequested(int row, int column, int step);

  protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hidePopup() override;

  private:
    void Finish();

    int m_nRow;
    int m_nCol;
    bool m_bCancel = false;
    bool m_bDone = false;
};
