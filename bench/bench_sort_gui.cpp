// What one sort costs the GUI thread, in a folder of 1,000 files beside one
// of 100,000: two main windows, shown, each moving its current file with
// keypad 1 in turn. A sort is counted from the key press until the list's
// background re-read has answered and the events it left behind (the
// view's layout, its repaint) have run; the figure is the GUI thread's
// processor time over that span (the same for every sort, long enough for
// the re-read in either folder), so it holds on a busy machine too. The
// player is a recording stand-in: only the window's own work is measured
// (libmpv opens one file first, which leaves the allocator as the
// program's player leaves it).
// Counters: small_ms and large_ms per sort, ratio = large / small, and
// small_handler_ms and large_handler_ms, the part until the key handler
// returned (the rest is the re-read's answer and the repaints). The run
// with 1,000 files in both windows shows the figure's own spread.
#include "controls/BrowseEdit.h"
#include "shell/FolderTreeView.h"
#include "support/RecordingBackend.h"
#include "MainWindowBench.h"
#include "Median.h"
#include "PlayerHeap.h"
#include "QtBenchmarkMain.h"

#include <QDir>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <vector>

namespace {

double threadCpuMs()
{
    timespec now {};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// A main window over a folder of its own, with a destination in slot 1.
struct SortingWindow
{
    explicit SortingWindow(int files)
    {
        source = QFile::encodeName(root.path()) + "/source";
        const QByteArray dest = QFile::encodeName(root.path()) + "/dest";
        QDir().mkpath(QFile::decodeName(source));
        QDir().mkpath(QFile::decodeName(dest));
        bench::fillFolder(source, files);
        TMainForm1::Surroundings surroundings;
        surroundings.executableDirectory = QFile::encodeName(root.path());
        surroundings.playerBackend = [this] { return RecordingBackend::make(player); };
        form = std::make_unique<TMainForm1>(surroundings);
        form->show();
        form->BrowseEdit[0]->setPath(dest);
        form->FolderTreeView0->setFolderName(source);
        settle();
    }

    // Waits, asleep between looks, until the list's re-read has answered.
    // The looks are the benchmark's own work on the GUI thread, and a longer
    // re-read meets more of them: they are far apart (at 20 ms they alone
    // made a 100,000-file folder's sorts look 0.2 ms dearer).
    void settle()
    {
        QEventLoop loop;
        QTimer look;
        look.setInterval(100);
        QObject::connect(&look, &QTimer::timeout, &loop, [&] {
            if (!form->FileListBox1->isUpdatePending())
                loop.quit();
        });
        look.start();
        loop.exec();
        // The view's delayed layout and its repaint.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // Processor time of the GUI thread for one sort, in milliseconds. Every
    // sort is given the same span, however soon its re-read answers, so the
    // windows' own timers cost both folders alike.
    double sort()
    {
        const double start = threadCpuMs();
        const bench::Clock::time_point began = bench::Clock::now();
        QKeyEvent key(QEvent::KeyPress, Qt::Key_1, Qt::KeypadModifier, QStringLiteral("1"));
        QCoreApplication::sendEvent(form->FileListBox1, &key);
        handlerMs += threadCpuMs() - start;
        settle();
        const int left = kSpanMs - int(bench::millisecondsSince(began));
        if (left > 0)
            bench::pause(left);
        return threadCpuMs() - start;
    }

    static constexpr int kSpanMs = 800;
    // Of the sorts' processor time, the part until the key handler returned.
    double handlerMs = 0;

    QTemporaryDir root;
    QByteArray source;
    PlayerRecord player;
    std::unique_ptr<TMainForm1> form;
};

void BM_SortGuiWork(benchmark::State &state)
{
    SortingWindow small(1000);
    SortingWindow large(int(state.range(0)));
    double smallTotal = 0, largeTotal = 0;
    int round = 0;
    for (auto _ : state) {
        const double ms = bench::inTurns(++round, [&] { return large.sort(); }, [&] { return small.sort(); },
            smallTotal);
        largeTotal += ms;
        state.SetIterationTime(ms / 1000);
    }
    const double n = double(state.iterations());
    state.counters["small_ms"] = smallTotal / n;
    state.counters["large_ms"] = largeTotal / n;
    state.counters["ratio"] = smallTotal > 0 ? largeTotal / smallTotal : 0;
    state.counters["small_handler_ms"] = small.handlerMs / n;
    state.counters["large_handler_ms"] = large.handlerMs / n;
}
BENCHMARK(BM_SortGuiWork)->Arg(1000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

// The longest the window could not answer while sorting: the longest gap
// between the ticks of a 1 ms timer during each sort, in the large folder
// (worst_gap_ms) and, as the machine's own share, in the small one
// (small_gap_ms); each sort's longest gap at the 90th percentile, and how
// many sorts had one over 16 ms.
void BM_SortGuiGap(benchmark::State &state)
{
    SortingWindow small(1000);
    SortingWindow large(int(state.range(0)));
    bench::StallMeter stalls;
    std::vector<double> smallGaps, largeGaps;
    for (auto _ : state) {
        stalls.start();
        small.sort();
        smallGaps.push_back(stalls.stop());
        const bench::Clock::time_point start = bench::Clock::now();
        stalls.start();
        large.sort();
        largeGaps.push_back(stalls.stop());
        state.SetIterationTime(bench::secondsSince(start));
    }
    state.counters["worst_gap_ms"] = bench::percentile(largeGaps, 1);
    state.counters["small_gap_ms"] = bench::percentile(smallGaps, 1);
    // Each sort's longest gap, at the 90th percentile: a host that holds
    // the machine up for a moment moves the longest of all in either folder.
    state.counters["large_p90_gap_ms"] = bench::percentile(largeGaps, 0.9);
    state.counters["small_p90_gap_ms"] = bench::percentile(smallGaps, 0.9);
    const auto overGoal = [](const std::vector<double> &gaps) {
        return double(std::count_if(gaps.begin(), gaps.end(), [](double gap) { return gap > 16; }));
    };
    state.counters["large_over_16"] = overGoal(largeGaps);
    state.counters["small_over_16"] = overGoal(smallGaps);
}
BENCHMARK(BM_SortGuiGap)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace

int main(int argc, char **argv)
{
    bench::openOneFileAsThePlayerDoes();
    return runBenchmarksWithQt(argc, argv);
}
