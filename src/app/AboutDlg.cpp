/*
 * Builds the About dialog on a grid: an icon spanning three rows in column 0, then a row with the
 * product version and edition, a row with the loader version and release date, a description
 * spanning four columns, and an OK button that accepts the dialog. Every translated text uses the
 * "AboutDlg" context.
 */
#include "app/AboutDlg.h"

#include "common/Version.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QCoreApplication::translate("AboutDlg", "About Sovrek"));
    // Constructed with the dialog as parent, so the grid becomes the dialog's layout and the
    // parentless labels added to it are reparented to the dialog.
    auto* grid = new QGridLayout(this);
    auto* icon = new QLabel(this);
    icon->setPixmap(QIcon(":/icons/sovrek.svg").pixmap(32, 32));
    grid->addWidget(icon, 0, 0, 3, 1, Qt::AlignTop);
    grid->addWidget(new QLabel(QCoreApplication::translate("AboutDlg", "Sovrek Version:")), 0, 1);
    grid->addWidget(new QLabel(QLatin1String(SOVREK_PRODUCT_VERSION)), 0, 2);
    grid->addWidget(new QLabel(QLatin1String(SOVREK_EDITION)), 0, 3);
    grid->addWidget(new QLabel(QCoreApplication::translate("AboutDlg", "Loader Version  : ")), 1,
                    1);
    grid->addWidget(new QLabel(QLatin1String(SOVREK_LOADER_VERSION)), 1, 2);
    grid->addWidget(new QLabel(QCoreApplication::translate("AboutDlg", "Release Version  : ")), 1,
                    3);
    grid->addWidget(new QLabel(QLatin1String(SOVREK_RELEASE_DATE)), 1, 4);
    grid->addWidget(new QLabel(QCoreApplication::translate(
                        "AboutDlg", "Set-top box service tool: channel database "
                                    "editor and serial link.")),
                    2, 1, 1, 4);
    auto* ok = new QPushButton(QCoreApplication::translate("AboutDlg", "OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // The button sits in the top row's last column; as the default button it also accepts the
    // dialog on Enter.
    grid->addWidget(ok, 0, 5, Qt::AlignTop);
}
