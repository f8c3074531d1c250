#include "TabLabel.h"

#include <cstring>

#include <TextCut.h>

const char* const TabLabel::kEllipsis = BPrivate::kEllipsis;

BString TabLabel::Printable(const char* name)
{
    BString printable;
    if (name == NULL)
        return printable;
    size_t length = strlen(name);
    for (size_t index = 0; index < length; index++) {
        unsigned char byte = static_cast<unsigned char>(name[index]);
        // The C1 controls, U+0080 to U+009F, are the two bytes C2 80 to C2 9F in UTF-8.
        bool c1Control = byte == 0xc2 && index + 1 < length &&
                         (static_cast<unsigned char>(name[index + 1]) & 0xe0) == 0x80;
        if (byte < 0x20 || byte == 0x7f || c1Control) {
            printable << ' ';
            if (c1Control)
                index++;
        } else {
            printable << static_cast<char>(byte);
        }
    }
    return printable;
}

BString TabLabel::Fit(const BString& label, float room,
                      const std::function<float(const char*)>& widthOf)
{
    if (widthOf(label.String()) <= room)
        return label;
    size_t kept =
        BPrivate::FittingStartBeforeEllipsis(label.String(), label.Length(), room, widthOf);
    if (kept == 0) {
        // Not even the ellipsis fits: nothing is drawn rather than a sliver of it.
        return widthOf(kEllipsis) <= room ? BString(kEllipsis) : BString();
    }
    BString cut(label.String(), kept);
    cut << kEllipsis;
    return cut;
}
