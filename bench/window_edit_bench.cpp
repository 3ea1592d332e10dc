// What the user waits for after an edit on a maximal database (4000 TV and 4000 radio
// channels): the step through the window's own commands (the Edit menu's actions, an edit box
// over a cell, Import Satellites) plus everything the window does after it — the lists filled
// again, the selection restored, the bars brought up to date, what changed drawn. Runs the
// real window, offscreen unless QT_QPA_PLATFORM names another platform; prints the wall time
// and, in brackets, the window thread's processor time, each the median of RUNS runs (the
// first argument, 5 unless given). A second argument runs only the lines whose names hold it.

#include "Timing.h"
#include "app/CommandIds.h"
#include "app/MainFrame.h"
#include "app/SovrekApp.h"
#include "db/Database.h"
#include "db/FieldRules.h"
#include "db/SampleDatabase.h"
#include "db/SatellitesXml.h"
#include "db/UdbFile.h"
#include "document/EditHistory.h"
#include "document/SovrekDoc.h"
#include "editor/CompareDock.h"
#include "editor/EditCommands.h"
#include "editor/InPlaceEdit.h"
#include "editor/ListCtrlEx.h"
#include "editor/SovrekView.h"
#include "uibase/Prompts.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QSettings>
#include <QTabBar>
#include <QTemporaryDir>
#include <QUndoStack>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

namespace {

// Answers every box the way the user goes on with the command: the first of a box's own
// buttons ("Delete all"), No to saving changes, the queued file for a file dialog.
class BenchPrompts : public Prompts {
  public:
    QString file;
    Answer Message(const QString&, const QString&, Buttons buttons, Icon) override {
        return buttons == Buttons::Ok || buttons == Buttons::OkCancel ? Answer::Ok : Answer::No;
    }
    int Choose(const QString&, const QString&, const QStringList&, Icon) override { return 0; }
    std::optional<QString> OpenFile(const QString&, const QString&, const QString&) override {
        return file;
    }
    std::optional<QString> SaveFile(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    Answer MessageWithOption(const QString& text, const QString& caption, Buttons buttons,
                             Icon icon, const QString&, bool&) override {
        return Message(text, caption, buttons, icon);
    }
    std::optional<int> AskNumber(const QString&, const QString&, int value, int, int) override {
        return value;
    }
    std::optional<int> AskItem(const QString&, const QString&, const QStringList&,
                               int current) override {
        return current;
    }
};

class Bench {
  public:
    Bench(CSovrekApp& app, BenchPrompts& prompts, int runs, std::string only)
        : m_App(app), m_Prompts(prompts), m_Runs(runs), m_Only(std::move(only)) {}

    struct Times {
        double wall;
        double cpu;
    };
    // Whatever the step leaves for the event loop, the window's repaint among it: the parts
    // that changed are drawn as on a screen (events the first round posts, such as a layout's
    // update, run in the second). The window's thread's processor time beside the wall time:
    // on a shared machine the wall time also holds the time other programs ran.
    Times Timed(const std::function<void()>& step) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ThreadCpuMs();
        step();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return {std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count(),
                ThreadCpuMs() - cpuStart};
    }
    static double ThreadCpuMs() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
    }

    // Opens `file` afresh (a new history) on the TV tab, untimed.
    void Open(const QString& file) {
        if (!m_App.OpenDocumentFile(file))
            std::abort();
        m_App.View()->findChild<QTabBar*>()->setCurrentIndex(LIST_TV);
        QCoreApplication::processEvents();
        m_App.Frame()->grab();
    }

    QAction* Edit(CEditCommands::Command command) const {
        return m_App.EditCommands()->Action(command);
    }
    QUndoStack* Stack() const { return m_App.Document()->History().Stack(); }
    CListCtrlEx* Tv() const { return m_App.View()->List(LIST_TV); }

    // `prepare` (untimed) after opening `file`, then the timed steps in turn; one line with
    // the median of each.
    void Report(const char* what, const QString& file, const std::function<void()>& prepare,
                const std::vector<std::pair<const char*, std::function<void()>>>& steps,
                const std::function<bool()>& check = {}) {
        if (std::string(what).find(m_Only) == std::string::npos)
            return;
        std::vector<std::vector<double>> wall(steps.size()), cpu(steps.size());
        bool right = true;
        for (int run = 0; run < m_Runs; ++run) {
            Open(file);
            if (prepare)
                prepare();
            QCoreApplication::processEvents();
            for (size_t s = 0; s < steps.size(); ++s) {
                const Times t = Timed(steps[s].second);
                wall[s].push_back(t.wall);
                cpu[s].push_back(t.cpu);
            }
            if (check && !check())
                right = false;
        }
        std::printf("%-44s", what);
        for (size_t s = 0; s < steps.size(); ++s)
            std::printf("  %s %7.1f (%6.1f) ms", steps[s].first, Median(wall[s]), Median(cpu[s]));
        std::printf("%s\n", right ? "" : "  (WRONG RESULT)");
        std::fflush(stdout);
        m_bAllRight = m_bAllRight && right;
    }

    bool AllRight() const { return m_bAllRight; }
    BenchPrompts& Prompts() { return m_Prompts; }

  private:
    CSovrekApp& m_App;
    BenchPrompts& m_Prompts;
    int m_Runs;
    std::string m_Only;
    bool m_bAllRight = true;
};

void SelectEvery(CListCtrlEx* list, int step) {
    std::vector<int> records;
    for (int r = 0; r < ListRecordCount(LIST_TV); r += step)
        records.push_back(r);
    list->SelectRecords(records);
}

void PressKey(QWidget* target, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

} // namespace

int main(int argc, char** argv) {
    // Offscreen unless a platform is named (QT_QPA_PLATFORM=xcb on an X display).
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    QTemporaryDir tmp;
    QSettings settings(tmp.filePath("settings.ini"), QSettings::IniFormat);

    // The maximal database, and one with room for the satellites a satellites.xml of the
    // maximal one adds (every channel there, 4000 + 4000).
    const QString full = tmp.filePath("full.UDB");
    const QString roomy = tmp.filePath("roomy.UDB");
    const QString xml = tmp.filePath("satellites.xml");
    MakeSampleDatabase(SAMPLE_FULL);
    (void)StoreUdbFile(full.toStdString());
    std::vector<std::string> notes;
    if (!ExportSatellitesFile(xml.toStdString(), notes))
        return 1;
    MakeSampleDatabase(SampleSize{200, 1200, 4000, 4000}, 2);
    (void)StoreUdbFile(roomy.toStdString());
    // Another maximal database: a comparison with it lists thousands of differences.
    const QString other = tmp.filePath("other.UDB");
    MakeSampleDatabase(SAMPLE_FULL, 2);
    (void)StoreUdbFile(other.toStdString());

    BenchPrompts prompts;
    prompts.file = xml;
    CSovrekApp app(prompts, settings);
    if (!app.InitInstance(QString()))
        return 1;
    app.Frame()->resize(1200, 800);
    app.Frame()->show();
    // On a display the edit box takes the keys only in the active window.
    app.Frame()->activateWindow();
    Bench bench(app, prompts, runs, argc > 2 ? argv[2] : "");
    using C = CEditCommands;
    const auto trigger = [&bench](C::Command c) {
        return std::function<void()>([&bench, c] { bench.Edit(c)->trigger(); });
    };
    // Ctrl+Z and Ctrl+Y.
    const auto undo = trigger(C::Undo);
    const auto redo = trigger(C::Redo);
    // A new Video PID typed into the cell of TV channel 2000.
    const auto editCell = [&bench] {
        CListCtrlEx* tv = bench.Tv();
        CInPlaceEdit* edit = tv->EditCell(tv->RowOfRecord(1999), 5);
        edit->setText(QStringLiteral("4000"));
        PressKey(edit, Qt::Key_Return);
    };

    std::printf("maximal database, the real window (%s) at 1200 x 800, median of %d runs\n",
                qPrintable(QGuiApplication::platformName()), runs);
    // For comparison: the whole window drawn once.
    bench.Report("the whole window drawn", full, nullptr,
                 {{"draw", [&app] { app.Frame()->repaint(); }}});
    // Every row selected cannot move down: the step changes nothing, and Ctrl+Z then undoes
    // nothing; the window still selects and draws 4000 rows.
    bench.Report("Ctrl+A, Ctrl+Down, Ctrl+Z (4000 TV)", full, nullptr,
                 {{"select all", trigger(C::SelectAll)},
                  {"move down", trigger(C::MoveDown)},
                  {"undo", undo}},
                 [&bench] { return bench.Tv()->SelectedRecords().size() == 4000; });
    bench.Report(
        "move 3999 rows down (all but the last)", full,
        [&bench] {
            std::vector<int> records(3999);
            std::iota(records.begin(), records.end(), 0);
            bench.Tv()->SelectRecords(records);
        },
        {{"move", trigger(C::MoveDown)}, {"undo", undo}, {"redo", redo}},
        [&bench] {
            const std::vector<int> s = bench.Tv()->SelectedRecords();
            return s.size() == 3999 && s.front() == 1;
        });
    bench.Report(
        "move 1000 rows (every 4th) down", full, [&bench] { SelectEvery(bench.Tv(), 4); },
        {{"move", trigger(C::MoveDown)}, {"undo", undo}, {"redo", redo}},
        [&bench] {
            const std::vector<int> s = bench.Tv()->SelectedRecords();
            return s.size() == 1000 && s.front() == 1;
        });
    bench.Report(
        "move 1 row down", full, [&bench] { bench.Tv()->SelectRecords({2000}); },
        {{"move", trigger(C::MoveDown)}, {"undo", undo}, {"redo", redo}},
        [&bench] { return bench.Tv()->SelectedRecords() == std::vector<int>{2001}; });
    bench.Report(
        "delete all 4000 TV channels", full, [&bench] { bench.Tv()->selectAll(); },
        {{"delete", trigger(C::Delete)}, {"undo", undo}, {"redo", redo}},
        [] { return g_ChCount[ID_CH_TV_SERVICE] == 0; });
    bench.Report(
        "delete 1000 TV channels (every 4th)", full, [&bench] { SelectEvery(bench.Tv(), 4); },
        {{"delete", trigger(C::Delete)}, {"undo", undo}, {"redo", redo}},
        [] { return g_ChCount[ID_CH_TV_SERVICE] == 3000; });
    bench.Report("Ctrl+A, Ctrl+C (4000 TV)", full, nullptr,
                 {{"select all", trigger(C::SelectAll)}, {"copy", trigger(C::Copy)}});
    bench.Report(
        "cut 1000 TV channels (every 4th), paste them", full,
        [&bench] { SelectEvery(bench.Tv(), 4); },
        {{"cut", trigger(C::Cut)}, {"paste", trigger(C::Paste)}, {"undo", undo}, {"redo", redo}},
        [&bench] {
            return g_ChCount[ID_CH_TV_SERVICE] == 4000 &&
                   bench.Tv()->SelectedRecords().size() == 1000;
        });
    bench.Report("sort channels by name", full, nullptr,
                 {{"sort", trigger(C::SortByName)}, {"undo", undo}, {"redo", redo}});
    bench.Report("one cell edit (Video PID of row 2000)", full, nullptr,
                 {{"edit", editCell}, {"undo", undo}, {"redo", redo}},
                 [&bench] { return bench.Stack()->count() == 1; });
    bench.Report("Import Satellites (4000 + 4000 channels)", roomy, nullptr,
                 {{"import", [&app] { app.Frame()->Action(ID_IMPORT_SATELLITES)->trigger(); }},
                  {"undo", undo},
                  {"redo", redo}},
                 [] { return g_SatCount > 200; });
    // Last: the comparison stays for every database opened after it.
    bench.Report(
        "one cell edit, Compare dock open (4000 rows)", full,
        [&] {
            prompts.file = other;
            app.Frame()->Action(ID_COMPARE_WITH)->trigger();
        },
        {{"edit", editCell}, {"undo", undo}, {"redo", redo}},
        [&bench] { return bench.Stack()->count() == 1; });
    bench.Report(
        "undo and redo of a move, Compare dock closed", full,
        [&] {
            app.Frame()->Action(ID_COMPARE_WITH)->trigger();
            app.Frame()->findChild<CCompareDock*>()->close();
            bench.Tv()->SelectRecords({2000});
        },
        {{"move", trigger(C::MoveDown)}, {"undo", undo}, {"redo", redo}},
        [&bench] { return bench.Stack()->count() == 1; });
    return bench.AllRight() ? 0 : 1;
}
