// Small pieces shared by the kit classes that answer the platform's standard scripting
// properties themselves (views, windows).
#ifndef _SCRIPTING_REPLY_H
#define _SCRIPTING_REPLY_H

#include <SupportDefs.h>

class BMessage;

namespace BPrivate {

// True when message is a get, set or count request whose current specifier names a
// property directly. The property text lives in specifier, which the caller keeps.
bool GetDirectScriptingProperty(BMessage* message, BMessage* specifier, const char** property);

// Answers a scripting request with reply, which gets "error"; a request that failed is
// answered as not understood.
void SendScriptingReply(BMessage* message, BMessage* reply, status_t error);

} // namespace BPrivate

#endif // _SCRIPTING_REPLY_H
