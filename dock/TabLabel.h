// What a tab's name looks like where the dock shows it: on the bar, in its tooltip and in the
// overflow mark's menu.
#ifndef TAB_LABEL_H
#define TAB_LABEL_H

#include <functional>

#include <String.h>

class TabLabel
{
public:
    // The name on one line, each control character (a line break, a tab, an escape, ...) shown
    // as a space: a script may set a name holding any of them, and a font draws them as empty
    // boxes.
    static BString Printable(const char* name);

    // The label cut to its room: a label too wide loses its end, a whole character at a time,
    // and ends in an ellipsis, so that a person sees that there is more to it (the tooltip
    // shows the whole name).
    static BString Fit(const BString& label, float room,
                       const std::function<float(const char*)>& widthOf);

    static const char* const kEllipsis;
};

#endif // TAB_LABEL_H
