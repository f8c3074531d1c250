// A start of the program that runs to its end, for the tests of starting it.
#ifndef LAUNCH_SUPPORT_H
#define LAUNCH_SUPPORT_H

#include <string>
#include <vector>

#include <OS.h>

struct FinishedRun
{
    int status = -1;    // the exit status; -1 when it did not end by itself within 10 s
    std::string output; // standard output and standard error, as they came
    bigtime_t took = 0;
};

// Runs the program in the test's environment changed by environment, in env(1)'s words
// ("NAME=value", "-u", "NAME").
FinishedRun RunPreferences(const std::vector<std::string>& environment);

#endif // LAUNCH_SUPPORT_H
