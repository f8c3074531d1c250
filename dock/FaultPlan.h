// Faults the dock can be told to show, so that its clients' handling of a misbehaving dock
// can be tested: failing a request, answering late, never answering, or answering with a
// reply that lacks a field or carries the wrong type.
//
// Each fault names what it applies to: a property name ("AutoHide", "Name", ...), "tab"
// (create and delete), "tabs" (count), "TabSameColor" (the flag read or set at the window
// itself), or "*" for every request.
#ifndef FAULT_PLAN_H
#define FAULT_PLAN_H

#include <map>
#include <string>

#include <String.h>
#include <SupportDefs.h>

struct Fault
{
    // B_OK: do not fail. Otherwise the request fails with this status and changes nothing.
    status_t failStatus = B_OK;
    // Microseconds to wait before the reply goes out.
    bigtime_t delay = 0;
    // Accept the request and never answer it.
    bool silent = false;
    bool omitError = false;
    bool omitResponse = false;
    // "response" of another type than the property's.
    bool wrongType = false;
};

class FaultPlan
{
public:
    // The command-line options, as listed by Describe(); each takes one argument.
    static bool IsFaultOption(const char* option);
    static const char* Describe();

    // Adds the fault of one option. B_BAD_VALUE, with an explanation in *error, for an
    // argument that is not what the option takes.
    status_t AddOption(const char* option, const char* argument, BString* error);

    // What applies to requests about that target: its own faults and those of "*".
    Fault For(const char* target) const;
    bool IsEmpty() const { return fFaults.empty(); }

private:
    std::map<std::string, Fault> fFaults;
};

#endif // FAULT_PLAN_H
