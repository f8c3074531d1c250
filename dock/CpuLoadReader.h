// The load of each processor over the last interval, from the kernel's counters in
// /proc/stat, for the CPU bars of the dock's tabs. Each Update() reads the file once and
// compares it with the previous read; the dock calls it once a second while some tab shows
// bars.
//
// The counters are trusted only as far as they deserve: processors come and go (hot plug,
// a container's changing set), a counter can run backwards (iowait does on some kernels,
// steal in some virtual machines) or wrap on a 32-bit kernel, and the file can be
// unreadable or hold lines that are not what they should be. None of that gives a load
// outside 0 to 1 or an error beyond Update's status.
#ifndef CPU_LOAD_READER_H
#define CPU_LOAD_READER_H

#include <string>
#include <vector>

#include <SupportDefs.h>

class CpuLoadReader
{
public:
    // The file to read: /proc/stat, or a fixture in tests.
    explicit CpuLoadReader(const char* statPath = "/proc/stat");

    // Reads the counters. B_OK when the file was read (even when it names no processor);
    // otherwise the error of opening or reading it, and no processor is known until a later
    // read succeeds, which then starts afresh.
    status_t Update();

    // The processors of the last successful read, by ascending number (cpu0, cpu1, ...;
    // numbers can have gaps when processors are offline).
    int32 CountProcessors() const { return static_cast<int32>(fProcessors.size()); }
    // The kernel's number of the processor at that index, -1 past the end.
    int32 ProcessorNumberAt(int32 index) const;
    // Its load between the two last reads, 0 (idle) to 1 (busy); 0 past the end and for a
    // processor seen for the first time. An interval in which no time passed keeps the load
    // the processor had.
    float LoadAt(int32 index) const;

private:
    // user, nice, system, idle, iowait, irq, softirq, steal: guest time is already counted
    // in user and nice, so the two guest fields are left out.
    static const int kCounterCount = 8;
    struct Processor
    {
        int32 number;
        uint64 counters[kCounterCount];
        float load;
    };

    static bool _ParseLine(const char* line, Processor* processor);
    static float _LoadBetween(const Processor& previous, const Processor& current);

    std::string fPath;
    std::vector<Processor> fProcessors;
};

#endif // CPU_LOAD_READER_H
