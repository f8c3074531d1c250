#include "ProcStatLoad.h"

#include <cctype>
#include <fstream>
#include <sstream>

ProcStatLoad::ProcStatLoad(const char* path) : fPath(path != NULL ? path : "") {}

status_t ProcStatLoad::_Read(std::vector<Ticks>* ticks) const
{
    std::ifstream file(fPath);
    if (!file)
        return B_ENTRY_NOT_FOUND;
    std::string line;
    while (std::getline(file, line)) {
        // "cpu" alone is the sum of all; "cpuN" is processor N.
        if (line.compare(0, 3, "cpu") != 0 || line.size() < 4 || !isdigit((unsigned char)line[3]))
            continue;
        size_t space = line.find(' ');
        if (space == std::string::npos)
            return B_BAD_DATA;
        std::istringstream fields(line.substr(space));
        // user nice system idle iowait irq softirq steal; guest time is counted in user.
        uint64 values[8] = {};
        int32 count = 0;
        while (count < 8 && fields >> values[count])
            count++;
        if (count < 4)
            return B_BAD_DATA;
        Ticks processor;
        for (int32 index = 0; index < count; index++)
            processor.total += values[index];
        processor.busy = processor.total - values[3] - (count > 4 ? values[4] : 0);
        ticks->push_back(processor);
    }
    return ticks->empty() ? B_BAD_DATA : B_OK;
}

status_t ProcStatLoad::Sample(std::vector<float>* loads)
{
    std::vector<Ticks> now;
    status_t status = _Read(&now);
    if (status != B_OK)
        return status;
    // Processors that came or went since: counted afresh.
    if (fPrevious.size() != now.size())
        fPrevious.assign(now.size(), Ticks());
    loads->resize(now.size());
    for (size_t index = 0; index < now.size(); index++) {
        uint64 total = now[index].total - fPrevious[index].total;
        uint64 busy = now[index].busy - fPrevious[index].busy;
        // A counter that went back (a file replaced) says nothing.
        (*loads)[index] = total == 0 || now[index].total < fPrevious[index].total ||
                                  now[index].busy < fPrevious[index].busy
                              ? 0
                              : (float)busy / (float)total;
    }
    fPrevious = now;
    return B_OK;
}
