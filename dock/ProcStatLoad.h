// The processors' load as the kernel counts it in /proc/stat (or a file of its form), read
// by CpuLoadReader, for the dock's processor bars.
#ifndef PROC_STAT_LOAD_H
#define PROC_STAT_LOAD_H

#include "CpuLoadReader.h"
#include "CpuLoadSource.h"

class ProcStatLoad : public CpuLoadSource
{
public:
    explicit ProcStatLoad(const char* path = "/proc/stat");

    // The load of each processor since the previous sample: 0 for each at the first. The
    // error of reading the file otherwise.
    status_t Sample(std::vector<float>* loads) override;

private:
    CpuLoadReader fReader;
};

#endif // PROC_STAT_LOAD_H
