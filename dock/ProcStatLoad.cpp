/*
 * Updates the reader and, only if that succeeds, fills the caller's vector with one load per
 * processor; a failure leaves it untouched.
 */
#include "ProcStatLoad.h"

ProcStatLoad::ProcStatLoad(const char* path) : fReader(path) {}

status_t ProcStatLoad::Sample(std::vector<float>* loads)
{
    status_t status = fReader.Update();
    if (status != B_OK)
        return status;
    loads->resize(fReader.CountProcessors());
    for (int32 index = 0; index < fReader.CountProcessors(); index++)
        (*loads)[index] = fReader.LoadAt(index);
    return B_OK;
}
