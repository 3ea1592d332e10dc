#include "editor/InfoBar.h"

#include "db/Database.h"
#include "db/StbInfo.h"
#include "editor/WrappingBox.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

#include <algorithm>

// The texts keep the context they always had (translations/sovrek_ko.ts).

CInfoBar::CInfoBar(QWidget* parent)
    : QToolBar(QCoreApplication::translate("MainFrame", "STB Information"), parent) {
    QToolBar* bar = this;
    bar->setObjectName(QStringLiteral("infobar"));
    // Its place is under the lists; it neither floats nor moves to another side.
    bar->setAllowedAreas(Qt::BottomToolBarArea);
    bar->setFloatable(false);
    bar->setMovable(false);
    m_Box = new CWrappingBox(bar);
    QBoxLayout* row = m_Box->Layout();
    QWidget* box = row->parentWidget();
    // The box's and the files' texts are ASCII of fixed widths: samples of those widths.
    const QString identity = QStringLiteral("SOVREK-STB-01X");      // 14
    const QString dataVersion = QStringLiteral("UDB-2006-12-21.1"); // 16

    auto* stb =
        new QGroupBox(QCoreApplication::translate("MainFrame", "STB Version Information"), box);
    auto* g1 = new QGridLayout(stb);
    AddField(g1, 0, 0, QCoreApplication::translate("MainFrame", "Status:"), 1014,
             QCoreApplication::translate("MainFrame", "discon"),
             {QCoreApplication::translate("MainFrame", "discon"),
              QCoreApplication::translate("MainFrame", "Connec"),
              QCoreApplication::translate("MainFrame", "Disconnec")});
    AddField(g1, 0, 2, QCoreApplication::translate("MainFrame", "S/W:"), 1013,
             QStringLiteral("..."), {QStringLiteral("MAIN-1.00.02i")});
    AddField(g1, 0, 4, QCoreApplication::translate("MainFrame", "H/W:"), 1012,
             QStringLiteral("..."), {QStringLiteral("HW-A1")});
    AddField(g1, 1, 0, QCoreApplication::translate("MainFrame", "CAS Ver:"), 1027,
             QStringLiteral("..."), {});
    AddField(g1, 1, 2, QCoreApplication::translate("MainFrame", "STB Info:"), 1020,
             QStringLiteral("..."), {identity});
    AddField(g1, 1, 4, QCoreApplication::translate("MainFrame", "Data Ver:"), 1018,
             QStringLiteral("..."), {dataVersion});

    auto* files =
        new QGroupBox(QCoreApplication::translate("MainFrame", "Files Version Information"), box);
    auto* g2 = new QGridLayout(files);
    AddField(g2, 0, 0, QCoreApplication::translate("MainFrame", "STB Info:"), 1024,
             QStringLiteral("..."), {identity + QLatin1Char('X')});
    AddField(g2, 0, 2, QCoreApplication::translate("MainFrame", "Data Version:"), 1015,
             QStringLiteral("..."),
             {dataVersion, QCoreApplication::translate("MainFrame", "Incomplete upload")});
    AddField(g2, 1, 0, QCoreApplication::translate("MainFrame", "File Version:"), 1023,
             QStringLiteral("..."), {});
    // A channel count, cut, would show a wrong number: room for the largest.
    AddField(g2, 1, 2, QCoreApplication::translate("MainFrame", "TV CH:"), 1016,
             QStringLiteral("0"), {QStringLiteral("4000")}, true);
    AddField(g2, 1, 4, QCoreApplication::translate("MainFrame", "Radio CH:"), 1017,
             QStringLiteral("0"), {QStringLiteral("4000")}, true);

    row->addWidget(stb, 1);
    row->addWidget(files, 1);
    m_Box->Finish();
}

void CInfoBar::SetField(int control, const QString& text) {
    QLabel* field = m_Fields[control];
    field->setText(text);
    field->setToolTip(text);
    // A value wider than the room kept for it widens its field, and the bar wraps its groups
    // again if they no longer fit side by side: no value is ever cut.
    if (field->sizeHint().width() > field->minimumWidth()) {
        field->setMinimumWidth(field->sizeHint().width());
        m_Box->Finish();
        m_Box->Wrap();
    }
}

QLabel* CInfoBar::AddField(QGridLayout* grid, int row, int column, const QString& label,
                           int control, const QString& initial, const QStringList& widest,
                           bool rightAligned) {
    grid->addWidget(new QLabel(label), row, column);
    auto* field = new QLabel(initial);
    field->setFrameShape(QFrame::StyledPanel);
    // Each field keeps room for the widest value it takes (measured with the field's own font,
    // frame and indent), so the bar wraps its groups before it cuts a value.
    int room = field->sizeHint().width();
    for (const QString& value : widest) {
        field->setText(value);
        room = std::max(room, field->sizeHint().width());
    }
    field->setText(initial);
    field->setMinimumWidth(room);
    field->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    field->setToolTip(initial);
    field->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (rightAligned)
        field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(field, row, column + 1);
    // The room the bar has beyond its labels goes to the fields.
    grid->setColumnStretch(column + 1, 1);
    m_Fields.insert(control, field);
    return field;
}

void CInfoBar::SetStbInfo(const QString& hardware, const QString& software, bool connected) {
    SetField(1012, hardware);
    SetField(1013, software);
    if (connected) {
        SetField(1014, QCoreApplication::translate("MainFrame", "Connec"));
        SetField(1018, QString::fromLatin1(g_StbInfo.dataVersion));
    } else {
        SetField(1014, QCoreApplication::translate("MainFrame", "Disconnec"));
        SetField(1018, QStringLiteral("..."));
    }
    ShowChannelCounts(true);
}

void CInfoBar::ShowInfoString(int selector) {
    if (selector == INFO_BOX) {
        SetField(1020, QString::fromLatin1(g_StbInfo.identity));
    } else if (selector == INFO_FILE) {
        SetField(1024, m_FileStbInfo);
    } else {
        SetField(1020, QStringLiteral("..."));
        SetField(1024, QStringLiteral("..."));
    }
}

void CInfoBar::ShowChannelCounts(bool show) {
    SetField(1016, show ? QString::number(g_ChCount[ID_CH_TV_SERVICE]) : QStringLiteral("0"));
    SetField(1017, show ? QString::number(g_ChCount[ID_CH_RADIO_SERVICE]) : QStringLiteral("0"));
}

void CInfoBar::ShowDataVersion(bool show) {
    SetField(1015, show ? QString::fromLatin1(g_FileDataVer) : QStringLiteral("..."));
}

void CInfoBar::ShowIncompleteDatabase() {
    SetField(1015, QCoreApplication::translate("MainFrame", "Incomplete upload"));
}

QString CInfoBar::FieldText(int control) const {
    const QLabel* field = m_Fields.value(control, nullptr);
    return field ? field->text() : QString();
}
