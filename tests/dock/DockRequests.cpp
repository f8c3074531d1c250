/*
 * Builds scripting requests addressed to a window named "Dock", pairs them with the answers they
 * should get, and judges the replies. The request builders produce plain BMessages, and the two
 * case lists wrap these, with a description, an expected error and sometimes an expected value,
 * into RequestCase entries. CheckReply then takes one such entry and the reply to it, and returns
 * an empty string when they agree or a sentence about the first difference. The list of valid
 * requests is a script in which later cases rely on the changes made by earlier ones, so it has to
 * run in order against one dock; the list of bad requests expects each case to be refused.
 */
#include "DockRequests.h"

#include <cstdio>
#include <cstring>

namespace {

// Specifiers form a stack that is resolved from the last one added, so the builders call this
// after their own AddSpecifier calls. Added earlier, the window would no longer be the first thing
// looked up.
void AddWindow(BMessage* message)
{
    message->AddSpecifier("Window", "Dock");
}

// Leaving out the response is itself an expectation: CheckReply then fails a reply that carries a
// "response". Sets, creates, deletes and refused requests use that form, while gets and counts
// that succeed pass the value they should return.
RequestCase Expect(std::string description, BMessage request, status_t error,
                   std::optional<PropertyValue> response = std::nullopt)
{
    return RequestCase{std::move(description), request, error, response, false};
}

// For requests whose window specifier is missing, names no such window or has the wrong form. It
// takes no response, since such a request is expected to end in an error, and it differs from
// Expect in setting the last field to true.
RequestCase ExpectFromApplication(std::string description, BMessage request, status_t error)
{
    return RequestCase{std::move(description), request, error, std::nullopt, true};
}

// The returned std::string copies the characters before any temporary made in this expression goes
// away, so no pointer into it outlives the call.
std::string Describe(const PropertyValue& value)
{
    return FormatValue(value).String();
}

} // namespace

// The field gets the type code of whichever alternative the variant holds, and that is what makes
// a type mismatch testable: an int32 stays an int32 even when meant for a bool property. The
// colour goes in as its raw 4 bytes. The last branch takes whatever the others left, so a new
// alternative in PropertyValue needs its own branch here, or std::get throws.
void AddValue(BMessage* message, const char* name, const PropertyValue& value)
{
    if (const bool* flag = std::get_if<bool>(&value))
        message->AddBool(name, *flag);
    else if (const int32* number = std::get_if<int32>(&value))
        message->AddInt32(name, *number);
    else if (const BString* string = std::get_if<BString>(&value))
        message->AddString(name, *string);
    else
        message->AddData(name, B_RGB_COLOR_TYPE, &std::get<rgb_color>(value), sizeof(rgb_color));
}

// The property is a direct specifier, a name with no index. The name is not checked, so
// BadRequests can ask for "Volume", or for "Name", which belongs to a tab.
BMessage GetDock(const char* property)
{
    BMessage message(B_GET_PROPERTY);
    message.AddSpecifier(property);
    AddWindow(&message);
    return message;
}

// The new value travels in the field "data". Nothing here matches its type to the property, which
// lets the same builder make both valid sets and the mismatched ones.
BMessage SetDock(const char* property, const PropertyValue& value)
{
    BMessage message(B_SET_PROPERTY);
    message.AddSpecifier(property);
    AddWindow(&message);
    AddValue(&message, "data", value);
    return message;
}

// Three levels, resolved in reverse order of adding: the window, then the tab by its index from 0,
// then the property of that tab. The index is passed on unchecked, so -1 and 3 can be sent on
// purpose.
BMessage GetTab(const char* property, int32 tab)
{
    BMessage message(B_GET_PROPERTY);
    message.AddSpecifier(property);
    message.AddSpecifier("tab", tab);
    AddWindow(&message);
    return message;
}

BMessage SetTab(const char* property, int32 tab, const PropertyValue& value)
{
    BMessage message(B_SET_PROPERTY);
    message.AddSpecifier(property);
    message.AddSpecifier("tab", tab);
    AddWindow(&message);
    AddValue(&message, "data", value);
    return message;
}

// Counting uses the plural "tabs", whereas creating, deleting and reaching a tab use the singular.
// BadRequests swaps the two and expects a syntax error both ways.
BMessage CountTabs()
{
    BMessage message(B_COUNT_PROPERTIES);
    message.AddSpecifier("tabs");
    AddWindow(&message);
    return message;
}

// No index is given, because a new tab is expected at the end: with three tabs present it becomes
// index 3.
BMessage CreateTab()
{
    BMessage message(B_CREATE_PROPERTY);
    message.AddSpecifier("tab");
    AddWindow(&message);
    return message;
}

BMessage DeleteTab(int32 tab)
{
    BMessage message(B_DELETE_PROPERTY);
    message.AddSpecifier("tab", tab);
    AddWindow(&message);
    return message;
}

// The request has no property specifier, so the window itself is the target, and a get or set at
// that level stands for the same-colour flag.
BMessage GetSameColor()
{
    BMessage message(B_GET_PROPERTY);
    AddWindow(&message);
    return message;
}

BMessage SetSameColor(bool sameColor)
{
    BMessage message(B_SET_PROPERTY);
    AddWindow(&message);
    message.AddBool("data", sameColor);
    return message;
}

// A name at exactly the permitted length. Adding a single character to it gives the shortest name
// that must be refused, as BadRequests does.
BString LongestName(char fill)
{
    BString name;
    name.SetTo(fill, DockModel::kMaxNameLength);
    return name;
}

// Fills a model with values at the upper end of what it takes: full colour channels, the longest
// delay and names of full length. With tabs at 0 or below, the loop does not run and the model is
// left with no tabs.
DockModel LargestModel(int32 tabs)
{
    DockModel model;
    const rgb_color widest = {255, 255, 255, 255};
    model.SetDockProperty("BackColor", widest);
    model.SetDockProperty("HideEffectDelay", DockModel::kMaxHideDelay);
    model.SetDockProperty("DockLocation", BString("bottom"));
    // Starting from no tabs makes the tab added in each round the one at index i, which the
    // SetTabProperty calls below depend on.
    model.RemoveAllTabs();
    for (int32 i = 0; i < tabs; i++) {
        model.AddTab();
        // Each name its own, so that a tab lost or moved shows.
        BString name = LongestName();
        // Room for any int32 in decimal, at most 11 characters with the sign, plus the terminator.
        char mark[16];
        snprintf(mark, sizeof(mark), "%d", static_cast<int>(i));
        // The digits overwrite the start of the name instead of being put in front, so its length
        // stays at the maximum. For i = 12 the first two characters become "12" and the rest keep
        // the fill; the terminator is not copied, as it would cut the name short.
        for (size_t at = 0; mark[at] != '\0'; at++)
            name[at] = mark[at];
        model.SetTabProperty(i, "Name", name);
        model.SetTabProperty(i, "FrameColor", widest);
    }
    return model;
}

// The first block of gets pins down the starting state: three tabs, the first named "Tab 1", and
// the dock's initial values. The later blocks change that state and read it back, so moving,
// dropping or repeating a case can break those after it.
std::vector<RequestCase> EveryRequestForm()
{
    const rgb_color grey = {216, 216, 216, 255};
    // The alpha of 128 differs from the 255 of the other colours, so a set that dropped or forced
    // alpha would show when the value is read back.
    const rgb_color blue = {10, 20, 30, 128};
    const rgb_color red = {200, 0, 0, 255};
    // Declared as int32 so that the expected value holds the int32 alternative, whose type
    // CheckReply compares as well as its number.
    const int32 second = 1000000;
    const int32 longest = 5000000;
    // The tab cases trace as follows. Tab 2 is renamed "Mail"; the create adds "Tab 4" at index 3,
    // making four tabs; deleting tab 1 moves "Mail" to index 1 and "Tab 4" to index 2. Three tabs
    // remain, so index 3 must now give B_BAD_INDEX. AutoHide exists both on the dock and on a tab:
    // tab 0 is set to true, the dock to false, and tab 0 must still read true.
    return {
        Expect("get AutoHide", GetDock("AutoHide"), B_OK, false),
        Expect("get BackColor", GetDock("BackColor"), B_OK, grey),
        Expect("get HideEffectDelay", GetDock("HideEffectDelay"), B_OK, second),
        Expect("get AlwaysOnTop", GetDock("AlwaysOnTop"), B_OK, true),
        Expect("get DockLocation", GetDock("DockLocation"), B_OK, BString("bottom")),
        Expect("get DrawOuterFrame", GetDock("DrawOuterFrame"), B_OK, true),
        Expect("get TransparentMenus", GetDock("TransparentMenus"), B_OK, false),
        Expect("get ShowToolTips", GetDock("ShowToolTips"), B_OK, true),
        Expect("get HideStandardDeskbar", GetDock("HideStandardDeskbar"), B_OK, false),
        Expect("get UseWindowShapping", GetDock("UseWindowShapping"), B_OK, false),
        Expect("count tabs", CountTabs(), B_OK, static_cast<int32>(3)),
        Expect("get the same-colour flag", GetSameColor(), B_OK, false),
        Expect("get Name of tab 0", GetTab("Name", 0), B_OK, BString("Tab 1")),
        Expect("get AutoHide of tab 1", GetTab("AutoHide", 1), B_OK, false),
        Expect("get DrawCpuUsageBars of tab 2", GetTab("DrawCpuUsageBars", 2), B_OK, false),
        Expect("get DoAlphaBlendedActiveHandles of tab 0", GetTab("DoAlphaBlendedActiveHandles", 0),
               B_OK, true),
        Expect("get FrameColor of tab 1", GetTab("FrameColor", 1), B_OK,
               rgb_color{80, 160, 90, 255}),

        Expect("set AutoHide", SetDock("AutoHide", true), B_OK),
        Expect("get AutoHide after the set", GetDock("AutoHide"), B_OK, true),
        Expect("set BackColor", SetDock("BackColor", blue), B_OK),
        Expect("get BackColor keeps alpha", GetDock("BackColor"), B_OK, blue),
        Expect("set HideEffectDelay", SetDock("HideEffectDelay", longest), B_OK),
        Expect("get HideEffectDelay after", GetDock("HideEffectDelay"), B_OK, longest),
        Expect("set AlwaysOnTop", SetDock("AlwaysOnTop", false), B_OK),
        Expect("set DockLocation", SetDock("DockLocation", BString("top")), B_OK),
        Expect("get DockLocation after", GetDock("DockLocation"), B_OK, BString("top")),
        Expect("set DrawOuterFrame", SetDock("DrawOuterFrame", false), B_OK),
        Expect("set TransparentMenus", SetDock("TransparentMenus", true), B_OK),
        Expect("set ShowToolTips", SetDock("ShowToolTips", false), B_OK),
        Expect("set HideStandardDeskbar", SetDock("HideStandardDeskbar", true), B_OK),
        Expect("set UseWindowShapping", SetDock("UseWindowShapping", true), B_OK),
        Expect("get UseWindowShapping after", GetDock("UseWindowShapping"), B_OK, true),
        Expect("set Name of tab 2", SetTab("Name", 2, BString("Mail")), B_OK),
        Expect("get Name of tab 2 after", GetTab("Name", 2), B_OK, BString("Mail")),
        Expect("set DrawCpuUsageBars of tab 1", SetTab("DrawCpuUsageBars", 1, true), B_OK),
        Expect("get DrawCpuUsageBars of tab 1 after", GetTab("DrawCpuUsageBars", 1), B_OK, true),
        Expect("set DoAlphaBlendedActiveHandles of tab 0",
               SetTab("DoAlphaBlendedActiveHandles", 0, false), B_OK),
        Expect("set FrameColor of tab 0", SetTab("FrameColor", 0, red), B_OK),
        Expect("get FrameColor of tab 0 after", GetTab("FrameColor", 0), B_OK, red),
        Expect("set AutoHide of tab 0", SetTab("AutoHide", 0, true), B_OK),
        Expect("dock-wide AutoHide is apart from the tab's", SetDock("AutoHide", false), B_OK),
        Expect("get AutoHide of tab 0 after", GetTab("AutoHide", 0), B_OK, true),
        Expect("set the same-colour flag", SetSameColor(true), B_OK),
        Expect("get the same-colour flag after", GetSameColor(), B_OK, true),
        Expect("rename a tab to nothing", SetTab("Name", 0, BString("")), B_OK),
        Expect("get the empty name", GetTab("Name", 0), B_OK, BString("")),

        Expect("create a tab", CreateTab(), B_OK),
        Expect("count after the create", CountTabs(), B_OK, static_cast<int32>(4)),
        Expect("the new tab is last, with a numbered name", GetTab("Name", 3), B_OK,
               BString("Tab 4")),
        Expect("delete tab 1", DeleteTab(1), B_OK),
        Expect("count after the delete", CountTabs(), B_OK, static_cast<int32>(3)),
        Expect("the tabs after it moved down", GetTab("Name", 1), B_OK, BString("Mail")),
        Expect("and the last one too", GetTab("Name", 2), B_OK, BString("Tab 4")),
        Expect("no gap at the end", GetTab("Name", 3), B_BAD_INDEX),
    };
}

// The cases assume three tabs, so index 3 is the first one past the end; EveryRequestForm also
// finishes with three. The expected errors fall into groups: an unknown name at a level, an index
// out of range, data of the wrong type, data of the right type but unusable or absent, and a known
// name used with the wrong command or specifier form. As no case should succeed, none should
// change the dock.
std::vector<RequestCase> BadRequests()
{
    std::vector<RequestCase> cases = {
        Expect("unknown property", GetDock("Volume"), B_NAME_NOT_FOUND),
        Expect("tab property at the window", GetDock("Name"), B_NAME_NOT_FOUND),
        Expect("unknown tab property", GetTab("DockLocation", 0), B_NAME_NOT_FOUND),
        Expect("tab index past the end", GetTab("Name", 3), B_BAD_INDEX),
        Expect("negative tab index", GetTab("Name", -1), B_BAD_INDEX),
        Expect("set on a tab past the end", SetTab("Name", 3, BString("x")), B_BAD_INDEX),
        Expect("delete a tab past the end", DeleteTab(3), B_BAD_INDEX),
        Expect("bool property given an int32", SetDock("AutoHide", static_cast<int32>(1)),
               B_BAD_TYPE),
        Expect("colour property given an int32", SetTab("FrameColor", 0, static_cast<int32>(7)),
               B_BAD_TYPE),
        Expect("string property given a bool", SetTab("Name", 0, true), B_BAD_TYPE),
        Expect("delay given a string", SetDock("HideEffectDelay", BString("1")), B_BAD_TYPE),
        Expect(
            "flag given an int32",
            [] {
                // SetSameColor cannot make this request, because its bool parameter would turn the
                // 1 into true. Changing the command of a get keeps its specifiers and leaves the
                // data free to choose.
                BMessage message = GetSameColor();
                message.what = B_SET_PROPERTY;
                message.AddInt32("data", 1);
                return message;
            }(),
            B_BAD_TYPE),
        Expect("location that is no edge", SetDock("DockLocation", BString("middle")), B_BAD_VALUE),
        Expect("location not in lower case", SetDock("DockLocation", BString("Top")), B_BAD_VALUE),
        Expect("negative delay", SetDock("HideEffectDelay", static_cast<int32>(-1)), B_BAD_VALUE),
        Expect(
            "set without data",
            [] {
                // Built from a get because SetDock puts in "data" each time.
                BMessage message = GetDock("AutoHide");
                message.what = B_SET_PROPERTY;
                return message;
            }(),
            B_BAD_VALUE),
        Expect(
            "set of a tab without data",
            [] {
                // An empty name is a valid value for this property, so absent data must be told
                // apart from an empty string.
                BMessage message = GetTab("Name", 0);
                message.what = B_SET_PROPERTY;
                return message;
            }(),
            B_BAD_VALUE),
        Expect(
            "colour of 3 bytes",
            [] {
                BMessage message = GetDock("BackColor");
                message.what = B_SET_PROPERTY;
                // The type code is the right one and only the size is wrong, 3 bytes instead of 4,
                // so the answer is B_BAD_VALUE and not B_BAD_TYPE.
                message.AddData("data", B_RGB_COLOR_TYPE, "abc", 3);
                return message;
            }(),
            B_BAD_VALUE),
        Expect(
            "two values",
            [] {
                BMessage message = SetDock("AutoHide", true);
                // A second bool under the same name becomes item 1 of the field. Item 0 is valid
                // by itself, so a receiver that reads only the first item would wrongly accept the
                // request.
                message.AddBool("data", false);
                return message;
            }(),
            B_BAD_VALUE),
        Expect(
            "count a property",
            [] {
                // The property exists, so the refusal has to concern the command. An unknown name
                // would give B_NAME_NOT_FOUND instead.
                BMessage message = GetDock("AutoHide");
                message.what = B_COUNT_PROPERTIES;
                return message;
            }(),
            B_BAD_SCRIPT_SYNTAX),
        Expect(
            "create a property",
            [] {
                BMessage message = GetDock("DockLocation");
                message.what = B_CREATE_PROPERTY;
                return message;
            }(),
            B_BAD_SCRIPT_SYNTAX),
        Expect(
            "execute a property",
            [] {
                BMessage message = GetDock("AutoHide");
                message.what = B_EXECUTE_PROPERTY;
                return message;
            }(),
            B_BAD_SCRIPT_SYNTAX),
        Expect(
            "get the tab collection",
            [] {
                // The plural answers to counting alone; reading it has no meaning here, even
                // though the name is known.
                BMessage message = CountTabs();
                message.what = B_GET_PROPERTY;
                return message;
            }(),
            B_BAD_SCRIPT_SYNTAX),
        Expect(
            "count by the singular",
            [] {
                BMessage message = CreateTab();
                message.what = B_COUNT_PROPERTIES;
                return message;
            }(),
            B_BAD_SCRIPT_SYNTAX),
        Expect(
            "create by the plural",
            [] {
                BMessage message = CountTabs();
                message.what = B_CREATE_PROPERTY;
                return message;
            }(),
            B_BAD_SCRIPT_SYNTAX),
        Expect(
            "get a whole tab",
            [] {
                BMessage message(B_GET_PROPERTY);
                // Index 0 is in range, which rules out B_BAD_INDEX: the request is refused because
                // it names a tab but no property of it.
                message.AddSpecifier("tab", 0);
                AddWindow(&message);
                return message;
            }(),
            B_BAD_SCRIPT_SYNTAX),
        Expect(
            "delete a tab property",
            [] {
                // Deleting applies to a tab, not to something inside one, so the extra specifier
                // below the tab makes the request invalid.
                BMessage message = GetTab("Name", 0);
                message.what = B_DELETE_PROPERTY;
                return message;
            }(),
            B_BAD_SCRIPT_SYNTAX),
        Expect(
            "delete the window",
            [] {
                BMessage message = GetSameColor();
                message.what = B_DELETE_PROPERTY;
                return message;
            }(),
            B_BAD_SCRIPT_SYNTAX),
        Expect(
            "property by index",
            [] {
                BMessage message(B_GET_PROPERTY);
                // AutoHide is a single value, so an index has nothing to select and only the
                // direct form fits. Even 0 is refused.
                message.AddSpecifier("AutoHide", 0);
                AddWindow(&message);
                return message;
            }(),
            B_BAD_SCRIPT_SYNTAX),
        Expect(
            "tab by name",
            [] {
                BMessage message(B_GET_PROPERTY);
                message.AddSpecifier("Name");
                // "Tab 1" is the name tab 0 starts with, so the refusal is about naming a tab at
                // all, not about failing to find it.
                message.AddSpecifier("tab", "Tab 1");
                AddWindow(&message);
                return message;
            }(),
            B_BAD_SCRIPT_SYNTAX),
        Expect(
            "tab property by index",
            [] {
                BMessage message(B_GET_PROPERTY);
                // The tab specifier is correct here, so this checks the form of the property
                // specifier one level further down than the dock property by index.
                message.AddSpecifier("Name", 1);
                message.AddSpecifier("tab", 0);
                AddWindow(&message);
                return message;
            }(),
            B_BAD_SCRIPT_SYNTAX),
        Expect(
            "specifiers left over",
            [] {
                BMessage message(B_GET_PROPERTY);
                message.AddSpecifier("Name");
                // Resolved from the end, the window comes first and then AutoHide, which is
                // already a complete property. "Name" stays unused, and the request must be
                // refused instead of answered as a plain get of AutoHide.
                message.AddSpecifier("AutoHide");
                AddWindow(&message);
                return message;
            }(),
            B_BAD_SCRIPT_SYNTAX),
        Expect(
            "the window twice",
            [] {
                BMessage message = GetDock("AutoHide");
                // The last specifier reaches the window, and the other "Window" is then looked up
                // inside it, where it counts as an unknown property. That is why the error is
                // B_NAME_NOT_FOUND and not one of syntax.
                AddWindow(&message);
                return message;
            }(),
            B_NAME_NOT_FOUND),
        ExpectFromApplication(
            "no window specifier",
            [] {
                BMessage message(B_GET_PROPERTY);
                // AutoHide is a property of the window, so without the window specifier there is
                // nothing to apply it to.
                message.AddSpecifier("AutoHide");
                return message;
            }(),
            B_BAD_SCRIPT_SYNTAX),
        ExpectFromApplication("no specifier at all", BMessage(B_GET_PROPERTY), B_BAD_SCRIPT_SYNTAX),
        ExpectFromApplication(
            "another window",
            [] {
                BMessage message(B_GET_PROPERTY);
                message.AddSpecifier("AutoHide");
                message.AddSpecifier("Window", "Tracker");
                return message;
            }(),
            B_NAME_NOT_FOUND),
        ExpectFromApplication(
            "the window's name in another case",
            [] {
                BMessage message(B_GET_PROPERTY);
                message.AddSpecifier("AutoHide");
                // Differs from the right name only in its first letter, so a comparison that
                // ignores case would let it through.
                message.AddSpecifier("Window", "dock");
                return message;
            }(),
            B_NAME_NOT_FOUND),
        ExpectFromApplication(
            "a window index past the end",
            [] {
                BMessage message(B_GET_PROPERTY);
                message.AddSpecifier("AutoHide");
                // Relies on the application having no more than five windows, since indexes start
                // at 0. The form is accepted and the number is not, hence B_BAD_INDEX.
                message.AddSpecifier("Window", 5);
                return message;
            }(),
            B_BAD_INDEX),
        ExpectFromApplication(
            "the window by a direct specifier",
            [] {
                BMessage message(B_GET_PROPERTY);
                message.AddSpecifier("AutoHide");
                // A direct specifier does not say which window is meant, so it is refused for its
                // form, unlike a wrong name or index.
                message.AddSpecifier("Window");
                return message;
            }(),
            B_BAD_SCRIPT_SYNTAX),
        Expect("a delay past the longest",
               SetDock("HideEffectDelay", static_cast<int32>(DockModel::kMaxHideDelay + 1)),
               B_BAD_VALUE),
        Expect("a name past the longest", SetTab("Name", 0, BString(LongestName()) << "x"),
               B_BAD_VALUE),
        Expect(
            "a tab property of the plural by index",
            [] {
                BMessage message(B_GET_PROPERTY);
                message.AddSpecifier("Name");
                // Index 0 would be valid with the singular "tab", so only the plural is at fault
                // in this request.
                message.AddSpecifier("tabs", 0);
                AddWindow(&message);
                return message;
            }(),
            B_BAD_SCRIPT_SYNTAX),
    };
    return cases;
}

// The checks run from the general to the specific, and the first that fails decides the message:
// error code, presence of a response, its type, then its value. The wrong error code is therefore
// reported even when the response differs too.
std::string CheckReply(const RequestCase& test, const BMessage& reply)
{
    int32 error = 0;
    // The field is required on success as well: a reply without it fails even where B_OK is
    // expected.
    if (reply.FindInt32("error", &error) != B_OK)
        return "the reply has no int32 \"error\"";
    if (error != test.error)
        return "\"error\" is " + std::to_string(error) + ", expected " + std::to_string(test.error);
    type_code type;
    // type is filled in only when the field exists, so it must not be read until hasResponse has
    // been tested.
    bool hasResponse = reply.GetInfo("response", &type) == B_OK;
    if (!test.response.has_value())
        return hasResponse ? "a \"response\" where none belongs" : "";
    if (!hasResponse)
        return "no \"response\"";
    const PropertyValue& expected = *test.response;
    // Compared before decoding, so that an int32 1 in place of a bool true is reported as a type
    // error and not as a difference in value.
    if (type != TypeOfValue(expected))
        return "\"response\" has the wrong type";
    // FindData hands out a pointer into the reply's own storage. It needs no freeing and holds
    // only while the reply exists unchanged, so each branch below copies the value out.
    const void* data = NULL;
    ssize_t size = 0;
    if (reply.FindData("response", type, &data, &size) != B_OK)
        return "\"response\" cannot be read";
    PropertyValue actual;
    switch (type) {
    case B_BOOL_TYPE:
        actual = *static_cast<const bool*>(data);
        break;
    case B_INT32_TYPE:
        actual = *static_cast<const int32*>(data);
        break;
    case B_STRING_TYPE:
        actual = BString(static_cast<const char*>(data));
        break;
    default:
        // With bool, int32 and string handled above, a colour is what remains. The size is tested
        // before the cast, because a shorter field would be read past its end.
        if (size != 4)
            return "a colour \"response\" that is not 4 bytes";
        actual = *static_cast<const rgb_color*>(data);
    }
    // Both variants hold the same kind of value by now, so a difference here is one of content,
    // and the message can show the two side by side.
    if (actual != expected)
        return "\"response\" is " + Describe(actual) + ", expected " + Describe(expected);
    return "";
}
