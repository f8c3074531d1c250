// How much of a text from a request the dock repeats, in its failure replies and in its
// request log: enough to recognise the text, and never so much that a huge value travels
// back whole or fills the disk that holds the log.
#ifndef QUOTED_TEXT_H
#define QUOTED_TEXT_H

#include <String.h>
#include <SupportDefs.h>

// The bytes of a text that a quote keeps.
const int32 kQuotedLength = 64;

// A text cut for quoting: the start that is kept, and what follows the quote when the text
// was longer (its whole length, "... (N bytes)", so that the reader knows what came), empty
// when the text was kept whole.
struct CutText
{
    BString kept;
    BString mark;

    bool WasCut() const { return mark.Length() > 0; }
};

// The text cut to at most limit bytes, never within a UTF-8 character.
CutText CutForQuote(const char* text, int32 length, int32 limit = kQuotedLength);
CutText CutForQuote(const BString& text, int32 limit = kQuotedLength);

#endif // QUOTED_TEXT_H
