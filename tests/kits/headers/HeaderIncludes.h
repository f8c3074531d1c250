// Each source of this test includes one kit header alone and uses what the platform's
// header brings with it, so that code written for the platform builds here. The test passes
// when it builds; the functions return something to look at so that nothing is left out.
#ifndef HEADER_INCLUDES_H
#define HEADER_INCLUDES_H

#include <SupportDefs.h>

float MessageBringsRectAndPoint();
size_t StringBringsStringFunctions();
bool MessengerBringsMessage();
int32 LooperBringsListAndArchivable();
int32 WindowBringsList();
float ApplicationBringsGeometryAndInterfaceDefs();
int32 ListViewBringsList();
float ListItemBringsRect();
bool HandlerBringsArchivable();
bool BitmapBringsArchivableAndInterfaceDefs();
bigtime_t ScreenBringsOS();
int32 SupportDefsBringsMinAndMax();

#endif // HEADER_INCLUDES_H
