// What a tab's name looks like where the dock shows it: on the bar, in its tooltip and in the
// overflow mark's menu.
#ifndef TAB_LABEL_H
#define TAB_LABEL_H

#include <String.h>

class TabLabel
{
public:
    // The name on one line, each control character (a line break, a tab, an escape, ...) shown
    // as a space: a script may set a name holding any of them, and a font draws them as empty
    // boxes.
    static BString Printable(const char* name);
};

#endif // TAB_LABEL_H
