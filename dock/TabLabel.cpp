#include "TabLabel.h"

#include <cstring>

const char* const TabLabel::kEllipsis = "\xe2\x80\xa6";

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
    BString kept(label);
    while (kept.Length() > 0) {
        int32 length = kept.Length() - 1;
        while (length > 0 && (static_cast<uint8>(kept[length]) & 0xc0) == 0x80)
            length--;
        kept.Truncate(length);
        BString cut(kept);
        cut << kEllipsis;
        if (widthOf(cut.String()) <= room)
            return cut;
    }
    // Not even the ellipsis fits: nothing is drawn rather than a sliver of it.
    return BString();
}
