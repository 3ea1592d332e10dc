#pragma once

#include <QLineEdit>

#include <optional>

// An edit box over one cell. It takes the focus, ends at its first loss of focus, reports once
// (no text after Escape) and deletes itself. From column 2 on only digits of the main keyboard,
// the arrows and Backspace reach it; with Control held every key does (clipboard keys). At
// most 11 bytes of code page 949 text fit, pasting included.
class CInPlaceEdit : public QLineEdit {
    Q_OBJECT
  public:
    CInPlaceEdit(int row, int column, const QString& initial, int inputColumn, int list,
                 QWidget* parent);

    static constexpr int MAX_BYTES = 11;

    // After a refused value: only Return or Tab store the text again; any other move of the
    // focus ends the edit storing nothing.
    void DropOnFocusLoss();

  signals:
    void EditEnded(int row, int column, std::optional<QString> text);
    // Tab (+1) or Shift+Tab (-1) ended the edit: the list goes on to the next editable cell.
    void MoveRequested(int row, int column, int step);
    // Typing or pasting went past MAX_BYTES and was refused: `kept` is the text the box holds.
    void TextLimited(const QString& kept);

  protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void Finish();
    void KeepWithinLimit();
    void GrowWithText();

    int m_nInputCol;
    int m_nRow;
    int m_nCol;
    int m_CurTab;
    bool m_bCancel = false;
    bool m_bDone = false;
    bool m_bCommit = false; // Return or Tab ended the edit
    bool m_bDropOnFocusLoss = false;
    QString m_LastGood;
};
