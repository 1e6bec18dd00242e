// CPU time per second of wall time while the game waits, sits in the menu or plays, and what
// the music's synthesis alone costs; the peak resident size and the allocations of play.
#pragma once

namespace bench {

struct CpuShare {
    double processPercent = 0;  // every thread, as getrusage(RUSAGE_SELF) counts them
    double mainPercent = 0;     // the game's thread alone
};

struct RestFigures {
    CpuShare waitsWithMusic;
    CpuShare menuWithMusic;
    CpuShare playWithMusic;
    CpuShare musicAlone;  // a plain sleep of the game's thread while the music plays
    CpuShare silence;     // a plain sleep with no music: the idle audio device
    CpuShare waits;
    CpuShare menu;
    CpuShare play;
    bool musicPlaying = false;
    long long playFrames = 0;
    double playAllocationsPerFrame = 0;         // the game's thread
    double playProcessAllocationsPerFrame = 0;  // every thread
    long long peakResidentKiB = 0;              // VmHWM after play
    long long residentKiB = 0;                  // VmRSS after play
};

// With the game started and its music asked for; stops the music for the second half.
RestFigures measureRest(double secondsEach);

}  // namespace bench
