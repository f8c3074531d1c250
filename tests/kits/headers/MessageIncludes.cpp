/*
 * Message.h must bring BRect and BPoint: width 9 plus y 3 gives 12.
 */
#include <Message.h>

#include <SupportDefs.h>

#include "HeaderIncludes.h"

float MessageBringsRectAndPoint()
{
    BMessage message;
    message.AddRect("frame", BRect(0, 0, 9, 4));
    message.AddPoint("where", BPoint(2, 3));
    return message.FindRect("frame").Width() + message.FindPoint("where").y;
}
