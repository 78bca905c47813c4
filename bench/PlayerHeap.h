#pragma once
// The program's player opens a file as soon as one is current, and libmpv's
// probe of it allocates and frees a buffer of about 10 MiB; the C library's
// allocator then raises its own thresholds to that size (it maps only larger
// blocks afresh, and keeps up to twice as much freed memory before handing
// it back to the kernel). Benchmarks of the window's work with a stand-in
// player, or none, open one file through libmpv first, so that their
// allocator works as it does in the program: with the thresholds it starts
// with, a listing just freed went back to the kernel by chance of timing
// and the next one faulted its pages in again.
#include "BareMpv.h"

namespace bench {

inline void openOneFileAsThePlayerDoes()
{
    BareMpv player;
    player.load(QByteArray(ONDASORT_FIXTURE_DIR) + "/media/tone.wav");
    player.waitForRestart();
    player.stop();
}

} // namespace bench
