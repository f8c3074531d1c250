#include "CpuLoadReader.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <Errors.h>

#include "StatusNames.h"

namespace {

// Reads one unsigned decimal number and the spaces before it; false for anything else
// (a sign, a number past 64 bits).
bool ReadCounter(const char** cursor, uint64* value)
{
    const char* text = *cursor;
    while (*text == ' ' || *text == '\t')
        text++;
    if (!isdigit(static_cast<unsigned char>(*text)))
        return false;
    errno = 0;
    char* end = NULL;
    unsigned long long number = strtoull(text, &end, 10);
    if (errno == ERANGE)
        return false;
    *value = number;
    *cursor = end;
    return true;
}

bool IsProcessorLine(const char* line)
{
    return strncmp(line, "cpu", 3) == 0;
}

} // namespace

CpuLoadReader::CpuLoadReader(const char* statPath) : fPath(statPath != NULL ? statPath : "") {}

status_t CpuLoadReader::Update()
{
    FILE* file = fopen(fPath.c_str(), "re");
    if (file == NULL) {
        status_t status = StatusFromErrno(errno);
        fProcessors.clear();
        return status;
    }

    std::vector<Processor> current;
    char* line = NULL;
    size_t capacity = 0;
    bool seenProcessors = false;
    errno = 0;
    while (getline(&line, &capacity, file) >= 0) {
        // The processor lines come first; the rest of the file (interrupt counts, one line
        // can hold thousands of numbers) is not worth reading once a second.
        if (!IsProcessorLine(line)) {
            if (seenProcessors)
                break;
            continue;
        }
        seenProcessors = true;
        Processor processor;
        if (_ParseLine(line, &processor))
            current.push_back(processor);
    }
    bool failed = ferror(file) != 0;
    int readError = errno;
    free(line);
    fclose(file);
    if (failed) {
        fProcessors.clear();
        return StatusFromErrno(readError);
    }

    std::stable_sort(current.begin(), current.end(),
                     [](const Processor& a, const Processor& b) { return a.number < b.number; });
    // A processor named twice is a damaged file; the first line counts.
    current.erase(
        std::unique(current.begin(), current.end(),
                    [](const Processor& a, const Processor& b) { return a.number == b.number; }),
        current.end());

    for (Processor& processor : current) {
        auto previous = std::lower_bound(
            fProcessors.begin(), fProcessors.end(), processor.number,
            [](const Processor& known, int32 number) { return known.number < number; });
        if (previous != fProcessors.end() && previous->number == processor.number)
            processor.load = _LoadBetween(*previous, processor);
    }
    fProcessors.swap(current);
    return B_OK;
}

int32 CpuLoadReader::ProcessorNumberAt(int32 index) const
{
    if (index < 0 || index >= CountProcessors())
        return -1;
    return fProcessors[index].number;
}

float CpuLoadReader::LoadAt(int32 index) const
{
    if (index < 0 || index >= CountProcessors())
        return 0;
    return fProcessors[index].load;
}

// "cpuN user nice system idle [iowait irq softirq steal [guest guest_nice]]": kernels before
// 2.6 give only the first four counters. The line of all processors together ("cpu ") and
// anything malformed is left out.
bool CpuLoadReader::_ParseLine(const char* line, Processor* processor)
{
    const char* cursor = line + 3;
    if (!isdigit(static_cast<unsigned char>(*cursor)))
        return false;
    errno = 0;
    char* end = NULL;
    long number = strtol(cursor, &end, 10);
    if (errno == ERANGE || number > INT32_MAX || (*end != ' ' && *end != '\t'))
        return false;
    cursor = end;

    processor->number = static_cast<int32>(number);
    processor->load = 0;
    int read = 0;
    for (; read < kCounterCount; read++) {
        if (!ReadCounter(&cursor, &processor->counters[read]))
            break;
    }
    if (read < 4)
        return false;
    std::fill(processor->counters + read, processor->counters + kCounterCount, 0);
    return true;
}

// A counter that went backwards (a kernel's quirk, a 32-bit wrap, a replaced processor)
// counts as no time in this interval rather than as a huge one.
float CpuLoadReader::_LoadBetween(const Processor& previous, const Processor& current)
{
    const int kIdle = 3;
    const int kIOWait = 4;
    // In floating point: the sum of eight 64-bit differences can pass 64 bits.
    double total = 0;
    double idle = 0;
    for (int i = 0; i < kCounterCount; i++) {
        double delta = current.counters[i] >= previous.counters[i]
                           ? static_cast<double>(current.counters[i] - previous.counters[i])
                           : 0;
        total += delta;
        if (i == kIdle || i == kIOWait)
            idle += delta;
    }
    if (total == 0)
        return previous.load;
    return static_cast<float>(std::clamp((total - idle) / total, 0.0, 1.0));
}
