// The conversation between the tests and the recording dock (RecordingDock.cpp), a stand-in
// for the dock that keeps every request it is sent and answers as the tests tell it to.
#ifndef RECORDING_DOCK_H
#define RECORDING_DOCK_H

#include <SupportDefs.h>

// Sent to the recording dock's application (not to its window), each answered with "error".
enum : uint32
{
    // Replaces the dock's state: one field per dock-wide property (the property's name and
    // type), "TabSameColor" (bool), and one message "tab" per tab holding the five tab
    // properties as fields. Or, for more tabs than a message holds, int32 "GeneratedTabs":
    // that many tabs named "Tab 0", "Tab 1"... with every flag false and a grey frame; the
    // requests about them are counted, not kept.
    kRecordingSetState = 'RSst',
    // Adds a rule for the requests that match "what" (0: any), "property" (the innermost
    // property named, "" for none, "*" for any) and "index" (the tab, -1 for none, -2 for
    // any) and answers them as "mode" says; the first rule that matches counts.
    kRecordingAddRule = 'RSru',
    // Answers with the requests received since the first int64 "seen" of them, oldest
    // first, as messages "request", and the int32 "generated", the number of requests about
    // generated tabs since the dock started; forgets the first "seen" requests only. A
    // test whose wait for the answer ran out asks again from where it was, and loses none.
    kRecordingTakeLog = 'RSlg'
};

// How the recording dock answers a request that matches a rule.
enum RecordingMode : int32
{
    kAnswerNormally = 0,
    kAnswerError = 1,           // "error" = B_ERROR and nothing else
    kAnswerWithoutError = 2,    // no "error" field at all
    kAnswerWithoutResponse = 3, // "error" = 0, no "response"
    kAnswerWrongType = 4,       // "error" = 0, "response" as an int64
    kAnswerNever = 5,           // keeps the request and never answers it
    kAnswerLate = 6             // answers normally, a tenth of a second late
};

#endif // RECORDING_DOCK_H
