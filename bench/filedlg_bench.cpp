// The file dialog in a large directory: the cost of one pointer move over
// the open dialog, with N files listed (one entry view per file), as the
// window manager delivers it. Every move goes to every child of the
// window's view tree, so its cost grows with N; it must grow no faster.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "../tests/scratch_dir.h"
#include "dialog/filedlg.h"
#include "platform/dirs.h"
#include "toolkit/event.h"
#include "toolkit/winmgr.h"

namespace {

// A directory of n empty files, made afresh and removed afterwards; the
// process stands in it while it exists.
class BigDirectory {
public:
    explicit BigDirectory(int n) : home(dir_current())
    {
        if (scratch.path().empty())
            std::abort();
        dir_change(scratch.path());
        for (int k = 0; k < n; k++)
            std::fclose(std::fopen(("file" + std::to_string(k) + ".mdl").c_str(), "w"));
    }
    ~BigDirectory() { dir_change(home); }

private:
    ScratchDir scratch;
    std::string home;
};

void BM_PointerMoveOverTheDialog(benchmark::State& state)
{
    const int files = static_cast<int>(state.range(0));
    BigDirectory dir(files);
    FDialog* d = new FDialog(nullptr, Point(100, 150), 400, 300, "LOAD MODEL", "", 0, 0, 0, 1, 1);
    d->paintAllArea();
    int k = 0;
    for (auto _ : state) {
        ++k;
        theWinMgr.handleEvent(MouseEvent(Point(200 + (k & 63), 250), 0, IDLE));
    }
    theWinMgr.handleEvent(WinDelEvent(d));
    state.counters["files"] = files;
}
BENCHMARK(BM_PointerMoveOverTheDialog)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
