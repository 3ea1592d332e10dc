#pragma once

#include <QObject>

class QBoxLayout;
class QToolBar;

// The groups of a bar stand side by side where the bar has room for all of them, one above the
// other where it has not; the bar is never wider than its widest group needs, so no bar holds
// the window wider than the screen has room for.
class CWrappingBox : public QObject {
    Q_OBJECT
  public:
    // Adds the box of the groups to `bar` and follows the bar's width; a child of the bar.
    explicit CWrappingBox(QToolBar* bar);

    // The groups go in here.
    QBoxLayout* Layout() const { return m_Layout; }
    // Once the groups are in, or one of them grew: the box keeps room for the widest.
    void Finish();
    // The groups placed again for the bar's width.
    void Wrap();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void WrapTo(int barWidth);

    QToolBar* m_Bar;
    QBoxLayout* m_Layout;
};
