#pragma once

#include <QDialog>

// The About box: the product, loader and release versions and the edition.
class CAboutDlg : public QDialog {
    Q_OBJECT
  public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};
