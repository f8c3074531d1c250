#include "QuotedText.h"

namespace {

// The length of the longest start of text that fits limit bytes without splitting a
// character.
int32 KeptLength(const char* text, int32 length, int32 limit)
{
    if (length <= limit)
        return length;
    int32 cut = limit;
    // UTF-8 continuation bytes are 10xxxxxx.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xc0) == 0x80)
        cut--;
    return cut;
}

} // namespace

CutText CutForQuote(const char* text, int32 length, int32 limit)
{
    CutText cut;
    int32 kept = KeptLength(text, length, limit);
    cut.kept.SetTo(text, kept);
    if (kept < length)
        cut.mark << "... (" << length << " bytes)";
    return cut;
}

CutText CutForQuote(const BString& text, int32 limit)
{
    return CutForQuote(text.String(), text.Length(), limit);
}
