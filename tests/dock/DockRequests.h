// Requests to the dock and the replies a dock started from its defaults must give, in order,
// shared by the tests that talk to the scripting code directly and those that talk to a
// running dock.
#ifndef DOCK_REQUESTS_H
#define DOCK_REQUESTS_H

#include <optional>
#include <string>
#include <vector>

#include <Message.h>

#include "DockModel.h"
#include "PropertyValue.h"

struct RequestCase
{
    std::string description;
    BMessage request;
    status_t error;
    // The "response" a successful get or count carries; nothing for the other requests.
    std::optional<PropertyValue> response;
    // Answered by the application rather than its window: the request never reaches the
    // window "Dock".
    bool answeredByApplication = false;
};

// Builders of the protocol's request forms, each with "Window" = "Dock" added last.
BMessage GetDock(const char* property);
BMessage SetDock(const char* property, const PropertyValue& value);
BMessage GetTab(const char* property, int32 tab);
BMessage SetTab(const char* property, int32 tab, const PropertyValue& value);
BMessage CountTabs();
BMessage CreateTab();
BMessage DeleteTab(int32 tab);
BMessage GetSameColor();
BMessage SetSameColor(bool sameColor);
void AddValue(BMessage* message, const char* name, const PropertyValue& value);

// Every request form, with the replies of a dock that started from its defaults, to be
// sent in order (later rows see what earlier ones changed).
std::vector<RequestCase> EveryRequestForm();
// Bad requests, each to fail without changing anything.
std::vector<RequestCase> BadRequests();

// The longest name a tab can have, and the longest to write down: every byte a control
// character, which the settings file escapes in four characters.
BString LongestName(char fill = '\x01');

// The largest state the model allows, with that many tabs (DockModel::kMaxTabs at most):
// every name at its longest, every number and colour at its widest.
DockModel LargestModel(int32 tabs);

// Empty when the reply is what the case expects, else what is wrong.
std::string CheckReply(const RequestCase& test, const BMessage& reply);

#endif // DOCK_REQUESTS_H
