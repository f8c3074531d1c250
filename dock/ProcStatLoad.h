// The processors' load as Linux counts it in /proc/stat (or a file of the same form): the
// lines "cpu0", "cpu1"... with the time each processor spent in each state, in ticks since
// it started. The load between two samples is the share of the ticks not spent idle.
#ifndef PROC_STAT_LOAD_H
#define PROC_STAT_LOAD_H

#include <string>

#include "CpuLoadSource.h"

class ProcStatLoad : public CpuLoadSource
{
public:
    explicit ProcStatLoad(const char* path = "/proc/stat");

    // B_ENTRY_NOT_FOUND for a file that cannot be read, B_BAD_DATA for one without a
    // processor line.
    status_t Sample(std::vector<float>* loads) override;

private:
    struct Ticks
    {
        uint64 busy = 0;
        uint64 total = 0;
    };

    status_t _Read(std::vector<Ticks>* ticks) const;

    std::string fPath;
    std::vector<Ticks> fPrevious;
};

#endif // PROC_STAT_LOAD_H
