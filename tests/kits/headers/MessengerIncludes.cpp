/*
 * Messenger.h must bring BMessage; a default BMessenger must not be valid.
 */
#include <Messenger.h>

#include "HeaderIncludes.h"

bool MessengerBringsMessage()
{
    BMessage message('ping');
    return message.what == 'ping' && !BMessenger().IsValid();
}
