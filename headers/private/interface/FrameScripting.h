// The scripting properties that views and windows share: "Frame" (a BRect in the parent's
// or the screen's coordinates) and "Hidden" (a bool), each to get and to set.
#ifndef _FRAME_SCRIPTING_H
#define _FRAME_SCRIPTING_H

#include <cstring>

#include <AppDefs.h>
#include <Message.h>
#include <Rect.h>

namespace BPrivate {

// Answers a get or set of "Frame" or "Hidden" of target into reply, with the status in
// *error; false when the request is for another property. ownHidden says whether the target
// itself is hidden, whatever its parents are: only that changes with a set.
template <class Target>
bool AnswerFrameOrHidden(Target* target, bool ownHidden, const char* property, BMessage* message,
                         BMessage* reply, status_t* error)
{
    bool get = message->what == B_GET_PROPERTY;
    bool set = message->what == B_SET_PROPERTY;
    *error = B_OK;
    if (strcmp(property, "Frame") == 0 && get) {
        reply->AddRect("result", target->Frame());
    } else if (strcmp(property, "Frame") == 0 && set) {
        BRect frame;
        *error = message->FindRect("data", &frame);
        if (*error == B_OK && !frame.IsValid())
            *error = B_BAD_VALUE;
        if (*error == B_OK) {
            target->MoveTo(frame.LeftTop());
            target->ResizeTo(frame.Width(), frame.Height());
        }
    } else if (strcmp(property, "Hidden") == 0 && get) {
        reply->AddBool("result", target->IsHidden());
    } else if (strcmp(property, "Hidden") == 0 && set) {
        bool hidden;
        *error = message->FindBool("data", &hidden);
        if (*error == B_OK && hidden != ownHidden) {
            if (hidden)
                target->Hide();
            else
                target->Show();
        }
    } else {
        return false;
    }
    return true;
}

} // namespace BPrivate

#endif // _FRAME_SCRIPTING_H
