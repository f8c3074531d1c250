// Where the dock's processor bars get their figures: the load of each processor over the
// time since the previous sample.
#ifndef CPU_LOAD_SOURCE_H
#define CPU_LOAD_SOURCE_H

#include <vector>

#include <SupportDefs.h>

class CpuLoadSource
{
public:
    virtual ~CpuLoadSource() {}

    // One share per processor, from 0 (idle) to 1 (busy all the time), of the time since the
    // previous call. An error leaves *loads as it was.
    virtual status_t Sample(std::vector<float>* loads) = 0;
};

#endif // CPU_LOAD_SOURCE_H
