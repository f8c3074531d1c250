/*
 * Recognises requests to get, set or count a directly named property, and sends replies that carry
 * an error code.
 */
#include <ScriptingReply.h>

#include <AppDefs.h>
#include <Message.h>

namespace BPrivate {

bool GetDirectScriptingProperty(BMessage* message, BMessage* specifier, const char** property)
{
    if (message->what != B_GET_PROPERTY && message->what != B_SET_PROPERTY &&
        message->what != B_COUNT_PROPERTIES)
        return false;
    int32 index;
    int32 what;
    *property = NULL;
    // The specifier's form is checked last, so *property may be set although the result is false.
    return message->GetCurrentSpecifier(&index, specifier, &what, property) == B_OK &&
           *property != NULL && what == B_DIRECT_SPECIFIER;
}

void SendScriptingReply(BMessage* message, BMessage* reply, status_t error)
{
    if (error != B_OK)
        reply->what = B_MESSAGE_NOT_UNDERSTOOD;
    reply->AddInt32("error", error);
    message->SendReply(reply);
}

} // namespace BPrivate
