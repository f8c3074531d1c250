// What the kit's own views know about each other beyond the public interface.
#ifndef _VIEW_PRIVATE_H
#define _VIEW_PRIVATE_H

#include <View.h>

namespace BPrivate {

class ViewPrivate
{
public:
    // A part is a child that a kit view made for itself (a text control's field, a scroll
    // view's bars, a tab view's container): the view's archive constructor makes it again,
    // so the view's archive leaves it out of its children.
    static void MarkAsPart(BView* view);
    static bool IsPart(const BView* view);
};

} // namespace BPrivate

#endif // _VIEW_PRIVATE_H
