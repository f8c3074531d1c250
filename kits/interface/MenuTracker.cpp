#include <MenuTracker.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include <AppDefs.h>
#include <ControlLook.h>
#include <InterfaceDefs.h>
#include <Menu.h>
#include <MenuItem.h>
#include <MenuPrivate.h>
#include <MenuWindow.h>
#include <Message.h>
#include <MessageRunner.h>
#include <PopUpMenu.h>
#include <Screen.h>
#include <WindowPrivate.h>

namespace BPrivate {

namespace {

// How far the pointer may move from where the menu opened before the release of the
// button that opened it counts as the end of a press-drag rather than of a click.
const float kClickSlop = 3;

// How long Wait() sleeps between redraws of the window whose thread it blocks.
const bigtime_t kCallerUpdateInterval = 50000;

// How often a menu scrolls while the pointer rests on one of its arrows: an item at a time at
// first, an item more every second, so that a thousand items go by in seconds, not minutes.
const bigtime_t kArrowScrollInterval = 40000;
const int32 kArrowTicksPerSpeedUp = 25;
const int32 kArrowMostItems = 10;
// How many items a notch of the wheel scrolls.
const float kWheelItems = 3;

float Distance(BPoint a, BPoint b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// What the user does that the open menu swallows without acting on it.
bool IsIgnoredInput(uint32 what)
{
    switch (what) {
    case B_KEY_UP:
    case B_UNMAPPED_KEY_DOWN:
    case B_UNMAPPED_KEY_UP:
        return true;
    default:
        return false;
    }
}

} // namespace

MenuTracker::MenuTracker(BPopUpMenu* menu, const Options& options)
    : fMenu(menu), fOptions(options), fPointer(kOpen), fMovedSincePress(false), fPointerSeen(false),
      fArrowLevel(-1), fArrow(0), fArrowTicks(0), fKeyboardDriven(false), fClosed(false),
      fChoice(NULL)
{
}

MenuTracker::~MenuTracker() {}

// #pragma mark - On the caller's thread

status_t MenuTracker::Open(BWindow* opener)
{
    fMenu->fOpener = opener != NULL ? BMessenger(opener) : BMessenger();
    BPoint leftTop = fMenu->ScreenLocation();

    // A menu opened from a press follows the press until the button goes up.
    uint32 buttons = 0;
    fPressOrigin = leftTop;
    if (opener != NULL) {
        BPoint where;
        WindowPrivate::GetMouse(opener, &where, &buttons);
        fPressOrigin = where + opener->Frame().LeftTop();
    }
    fPointer = buttons != 0 ? kOpeningPress : kOpen;

    float width;
    float height;
    fMenu->GetPreferredSize(&width, &height);
    BRect frame = PlaceOnScreen(BScreen().Frame(), leftTop, width, height, NULL);
    MenuWindow* window = _OpenLevel(fMenu, frame);
    fRootMessenger = BMessenger(window);

    status_t status = B_ERROR;
    if (window->Lock()) {
        status = WindowPrivate::GrabInput(window);
        window->Unlock();
    }
    if (status != B_OK) {
        // A menu that does not hold the pointer could not be closed by a click elsewhere.
        Cancel();
        return status;
    }
    // The press now belongs to the menu: its release goes there.
    if (opener != NULL && buttons != 0)
        WindowPrivate::ForgetMouse(opener);
    return B_OK;
}

BMenuItem* MenuTracker::Wait(BWindow* caller)
{
    std::unique_lock<std::mutex> guard(fLock);
    while (!fClosed) {
        if (caller == NULL) {
            fClosedCondition.wait(guard);
            continue;
        }
        // The window whose thread waits here still draws, as it would behind an alert.
        fClosedCondition.wait_for(guard, std::chrono::microseconds(kCallerUpdateInterval));
        guard.unlock();
        caller->UpdateIfNeeded();
        guard.lock();
    }
    return fChoice;
}

void MenuTracker::Cancel(bool menuDeleted)
{
    // With the pop-up menu's window locked the tracking is not running, and the menu closes
    // here and now: a thread that holds that lock already (it deletes the menu as it would
    // any view of a window it locked) could not wait for the window's thread to close it.
    if (!fRootMessenger.LockTarget())
        return; // closed and gone
    BLooper* root = NULL;
    fRootMessenger.Target(&root);
    if (!fLevels.empty()) {
        _HoldLevels();
        _Finish(NULL, menuDeleted);
        _ReleaseLevels();
    }
    root->Unlock();
}

bool MenuTracker::IsOpen()
{
    std::lock_guard<std::mutex> guard(fLock);
    return !fClosed;
}

BRect MenuTracker::PlaceOnScreen(BRect screen, BPoint leftTop, float width, float height,
                                 const BRect* avoid)
{
    if (avoid != NULL && height > screen.Height())
        return _PlaceScrollingSubmenu(screen, leftTop, width, avoid);
    // A menu taller than the screen scrolls in a window as high as the screen.
    height = std::min(height, screen.Height());
    BRect frame(leftTop.x, leftTop.y, leftTop.x + width, leftTop.y + height);
    if (frame.right > screen.right) {
        if (avoid != NULL)
            frame.OffsetTo(avoid->left - width - 1, frame.top);
        else
            frame.OffsetBy(screen.right - frame.right, 0);
    }
    if (frame.left < screen.left)
        frame.OffsetTo(screen.left, frame.top);
    if (frame.bottom > screen.bottom) {
        // Above the point, its bottom edge under the pointer, when there is room there.
        if (avoid == NULL && leftTop.y - height >= screen.top)
            frame.OffsetTo(frame.left, leftTop.y - height);
        else
            frame.OffsetBy(0, screen.bottom - frame.bottom);
    }
    if (frame.top < screen.top)
        frame.OffsetTo(frame.left, screen.top);
    return frame;
}

BRect MenuTracker::_PlaceScrollingSubmenu(BRect screen, BPoint leftTop, float width,
                                          const BRect* avoid)
{
    // Its first item lies below the top scroll arrow: the window starts that much higher, so
    // that the item lines up with the superitem as in a submenu that fits, and reaches down
    // to the screen's bottom. Lower than half the screen it would show too few items at a
    // time: it is moved up until it shows that many.
    float top = leftTop.y - ControlLook::Default().MenuScrollArrowHeight();
    float lowestTop = screen.bottom - floorf(screen.Height() / 2);
    top = std::clamp(top, screen.top, lowestTop);
    BRect frame(leftTop.x, top, leftTop.x + width, screen.bottom);
    if (frame.right > screen.right)
        frame.OffsetTo(avoid->left - width - 1, frame.top);
    if (frame.left < screen.left)
        frame.OffsetTo(screen.left, frame.top);
    return frame;
}

// #pragma mark - On the menu's thread

bool MenuTracker::HandleMessage(BMessage* message)
{
    _HoldLevels();
    _CloseTakenLevels();
    bool handled = _HandleMessage(message);
    _ReleaseLevels();
    return handled;
}

void MenuTracker::_HoldLevels()
{
    // The pop-up menu's window is locked already: its thread is the one handling the input.
    for (size_t level = 1; level < fLevels.size(); level++)
        fLevels[level].held = fLevels[level].window->Lock();
}

void MenuTracker::_ReleaseLevels()
{
    // The levels closed meanwhile are gone with their locks; those opened were never held.
    for (Level& level : fLevels) {
        if (level.held)
            level.window->Unlock();
        level.held = false;
    }
}

void MenuTracker::_CloseTakenLevels()
{
    for (size_t level = 1; level < fLevels.size(); level++) {
        if (fLevels[level].window->Menu() == NULL) {
            _CloseLevelsAfter((int32)level - 1);
            return;
        }
    }
}

bool MenuTracker::_HandleMessage(BMessage* message)
{
    if (message->what == kMsgMenuLevelTaken)
        return true;
    if (message->what == kMsgMenuCancel) {
        _Finish(NULL);
        return true;
    }
    if (message->what == kMsgMenuScrollTick) {
        if (!fLevels.empty())
            _ScrollTick();
        return true;
    }
    if (message->what == B_MOUSE_WHEEL_CHANGED) {
        float delta = 0;
        if (!fLevels.empty() && message->FindFloat("be:wheel_delta_y", &delta) == B_OK)
            _Wheel(delta);
        return true;
    }
    bool pointer = message->what == B_MOUSE_MOVED || message->what == B_MOUSE_DOWN ||
                   message->what == B_MOUSE_UP;
    if (!pointer && message->what != B_KEY_DOWN)
        return IsIgnoredInput(message->what);
    // Input that comes after the menu closed goes nowhere.
    if (fLevels.empty())
        return true;

    if (message->what == B_KEY_DOWN) {
        const char* bytes = NULL;
        int32 modifiers = 0;
        message->FindInt32("modifiers", &modifiers);
        if (message->FindString("bytes", &bytes) == B_OK && bytes != NULL && bytes[0] != '\0' &&
            bytes[1] == '\0')
            _KeyDown(bytes[0], (uint32)modifiers);
        return true;
    }
    BPoint where;
    if (message->FindPoint("where", &where) != B_OK)
        return true;
    // The root window's coordinates, whether the pointer is over it or not.
    BPoint screenPoint = where + fLevels[0].frame.LeftTop();
    // The mouse takes over from the keyboard once it moves or clicks.
    if (message->what == B_MOUSE_DOWN || !fPointerSeen || screenPoint != fLastPointer)
        _ShowTriggers(false);
    fLastPointer = screenPoint;
    fPointerSeen = true;
    int32 buttons = 0;
    message->FindInt32("buttons", &buttons);
    switch (message->what) {
    case B_MOUSE_MOVED:
        _MouseMoved(screenPoint, (uint32)buttons);
        break;
    case B_MOUSE_DOWN:
        _MouseDown(screenPoint);
        break;
    case B_MOUSE_UP:
        _MouseUp(screenPoint);
        break;
    }
    return true;
}

void MenuTracker::_MouseMoved(BPoint screenPoint, uint32 buttons)
{
    if (fPointer == kOpeningPress) {
        // A release that never reached the menu (before it held the pointer) leaves it open.
        if (buttons == 0)
            fPointer = kOpen;
        else if (Distance(screenPoint, fPressOrigin) > kClickSlop)
            fMovedSincePress = true;
    }
    int32 level = _LevelAt(screenPoint);
    _RestOnArrow(level, _ArrowAt(level, screenPoint));
    _PointAt(level, _ItemAt(level, screenPoint));
}

void MenuTracker::_MouseDown(BPoint screenPoint)
{
    int32 level = _LevelAt(screenPoint);
    if (level < 0) {
        // A click outside closes the menu without a choice.
        _Finish(NULL);
        return;
    }
    fPointer = kPressInside;
    _PointAt(level, _ItemAt(level, screenPoint));
}

void MenuTracker::_MouseUp(BPoint screenPoint)
{
    switch (fPointer) {
    case kOpeningPress: {
        if (fMovedSincePress && _ChooseAt(screenPoint))
            return;
        fPointer = kOpen;
        bool staysOpen =
            fOptions.openAnyway || _LevelAt(screenPoint) >= 0 ||
            (fOptions.clickToOpen.IsValid() && fOptions.clickToOpen.Contains(screenPoint));
        if (!staysOpen)
            _Finish(NULL);
        break;
    }
    case kPressInside:
        fPointer = kOpen;
        // A release over nothing that can be chosen leaves the menu open.
        _ChooseAt(screenPoint);
        break;
    case kOpen:
        break;
    }
}

void MenuTracker::_KeyDown(char key, uint32 modifiers)
{
    _ShowTriggers(true);
    int32 last = (int32)fLevels.size() - 1;
    BMenu* menu = fLevels[last].menu;
    int32 current = menu->_Highlighted();
    BMenuItem* item = menu->ItemAt(current);
    switch (key) {
    case B_DOWN_ARROW:
    case B_UP_ARROW:
        _Highlight(last, menu->_NextSelectable(current, key == B_UP_ARROW), true);
        break;
    case B_HOME:
    case B_END:
        _Highlight(last, menu->_NextSelectable(-1, key == B_END), true);
        break;
    case B_PAGE_UP:
    case B_PAGE_DOWN:
        _Highlight(last, menu->_PageSelectable(current, key == B_PAGE_UP), true);
        break;
    case B_RIGHT_ARROW:
        if (item != NULL && item->Submenu() != NULL)
            _OpenSubmenu(last, item, true);
        break;
    case B_ENTER:
    case B_SPACE:
        _Enter(last, item);
        break;
    case B_LEFT_ARROW:
        // The pop-up menu itself stays: Left only leaves a submenu.
        if (last > 0)
            _CloseLevelsAfter(last - 1);
        break;
    case B_ESCAPE:
        if (last > 0)
            _CloseLevelsAfter(last - 1);
        else
            _Finish(NULL);
        break;
    default: {
        // Typed with the Command or Control key, a letter is a shortcut, not a trigger.
        if ((modifiers & (B_COMMAND_KEY | B_CONTROL_KEY | B_OPTION_KEY)) != 0)
            break;
        int32 triggered = menu->_ItemWithTrigger(key);
        if (triggered < 0)
            break;
        _Highlight(last, triggered, true);
        _Enter(last, menu->ItemAt(triggered));
        break;
    }
    }
}

void MenuTracker::_Enter(int32 level, BMenuItem* item)
{
    if (item == NULL || !item->_IsSelectable())
        return;
    if (item->Submenu() != NULL)
        _OpenSubmenu(level, item, true);
    else
        _Finish(item);
}

void MenuTracker::_ShowTriggers(bool shown)
{
    if (shown == fKeyboardDriven)
        return;
    fKeyboardDriven = shown;
    for (Level& level : fLevels) {
        if (level.window->Lock()) {
            level.menu->_SetTriggersShown(shown);
            level.window->Unlock();
        }
    }
}

void MenuTracker::_Wheel(float delta)
{
    // The menu under the pointer, or the innermost one when the pointer is over none.
    int32 level = fPointerSeen ? _LevelAt(fLastPointer) : -1;
    if (level < 0)
        level = (int32)fLevels.size() - 1;
    _ScrollLevel(level, delta * kWheelItems * fLevels[level].menu->_ScrollStep());
}

void MenuTracker::_RestOnArrow(int32 level, int32 arrow)
{
    if (level < 0 || arrow == 0) {
        level = -1;
        arrow = 0;
    }
    if (level == fArrowLevel && arrow == fArrow)
        return;
    fScrollRunner.reset();
    fArrowLevel = level;
    fArrow = arrow;
    fArrowTicks = 0;
    if (arrow == 0)
        return;
    // A step at once, so that a pointer that only passes over the arrow moves the menu too.
    _ScrollTick();
    BMessage tick(kMsgMenuScrollTick);
    fScrollRunner = std::make_unique<BMessageRunner>(fRootMessenger, &tick, kArrowScrollInterval);
}

void MenuTracker::_ScrollTick()
{
    if (fArrow == 0 || fArrowLevel >= (int32)fLevels.size())
        return;
    BMenu* menu = fLevels[fArrowLevel].menu;
    int32 items = std::min(1 + fArrowTicks / kArrowTicksPerSpeedUp, kArrowMostItems);
    fArrowTicks++;
    // At the end there is nothing more to do until the pointer comes back to an arrow.
    if (!_ScrollLevel(fArrowLevel, fArrow * items * menu->_ScrollStep()))
        fScrollRunner.reset();
}

bool MenuTracker::_ScrollLevel(int32 level, float delta)
{
    Level& target = fLevels[level];
    bool moved = false;
    if (target.window->Lock()) {
        moved = target.menu->_ScrollBy(delta);
        target.window->Unlock();
    }
    if (!moved)
        return false;
    // The item that opened a submenu may have scrolled away from it.
    _CloseLevelsAfter(level);
    if (fPointerSeen && _LevelAt(fLastPointer) == level)
        _PointAt(level, _ItemAt(level, fLastPointer));
    return true;
}

void MenuTracker::_PointAt(int32 level, int32 index)
{
    int32 last = (int32)fLevels.size() - 1;
    if (level < 0) {
        // Outside every menu: the innermost one shows no choice; the path to it stays lit.
        _Highlight(last, -1);
        return;
    }
    if (index < 0) {
        // Over an edge, a separator or a disabled item: an open submenu stays open.
        if (level == last)
            _Highlight(level, -1);
        return;
    }
    _Highlight(level, index);
    BMenuItem* item = fLevels[level].menu->ItemAt(index);
    bool submenuOpen = level < last && fLevels[level + 1].menu == item->Submenu();
    if (submenuOpen)
        return;
    _CloseLevelsAfter(level);
    if (item->Submenu() != NULL)
        _OpenSubmenu(level, item, false);
}

bool MenuTracker::_ChooseAt(BPoint screenPoint)
{
    int32 level = _LevelAt(screenPoint);
    BMenuItem* item = level >= 0 ? fLevels[level].menu->ItemAt(_ItemAt(level, screenPoint)) : NULL;
    if (item == NULL || item->Submenu() != NULL)
        return false;
    _Finish(item);
    return true;
}

int32 MenuTracker::_LevelAt(BPoint screenPoint) const
{
    for (int32 level = (int32)fLevels.size() - 1; level >= 0; level--) {
        if (fLevels[level].frame.Contains(screenPoint))
            return level;
    }
    return -1;
}

int32 MenuTracker::_ItemAt(int32 level, BPoint screenPoint) const
{
    if (level < 0)
        return -1;
    // Each menu fills its window from the window's left top.
    BPoint local = screenPoint - fLevels[level].frame.LeftTop();
    return fLevels[level].menu->_SelectableItemAtWindowPoint(local);
}

int32 MenuTracker::_ArrowAt(int32 level, BPoint screenPoint) const
{
    if (level < 0)
        return 0;
    return fLevels[level].menu->_ScrollArrowAt(screenPoint - fLevels[level].frame.LeftTop());
}

// #pragma mark - Levels

MenuWindow* MenuTracker::_OpenLevel(BMenu* menu, BRect frame)
{
    menu->_SetHighlighted(-1);
    // A submenu the keyboard opens shows its triggers at once.
    menu->_SetTriggersShown(fKeyboardDriven);
    MenuWindow* window = new MenuWindow(menu, frame, MenuPrivate::IsTranslucent(fMenu));
    if (fLevels.empty())
        window->SetTracker(shared_from_this());
    else
        window->SetRoot(fRootMessenger);
    fLevels.push_back({menu, window, frame, false});
    window->Show();
    // A submenu opened while an input is handled is read for the rest of it (its first
    // item highlighted, say) as the levels held are.
    if (fLevels.size() > 1)
        fLevels.back().held = window->Lock();
    return window;
}

void MenuTracker::_OpenSubmenu(int32 parent, BMenuItem* item, bool highlightFirst)
{
    BMenu* submenu = item->Submenu();
    if (submenu == NULL || !item->_IsSelectable())
        return;
    _CloseLevelsAfter(parent);

    float width;
    float height;
    submenu->GetPreferredSize(&width, &height);
    BPoint leftTop;
    MenuWindow* parentWindow = fLevels[parent].window;
    if (!parentWindow->Lock())
        return;
    leftTop = submenu->ScreenLocation();
    parentWindow->Unlock();
    BRect frame = PlaceOnScreen(BScreen().Frame(), leftTop, width, height, &fLevels[parent].frame);
    _OpenLevel(submenu, frame);
    if (highlightFirst)
        _Highlight(parent + 1, submenu->_NextSelectable(-1, false));
}

void MenuTracker::_CloseLevelsAfter(int32 level)
{
    while ((int32)fLevels.size() > level + 1) {
        Level closing = fLevels.back();
        fLevels.pop_back();
        // Quit() waits here until the submenu's thread has ended.
        if (closing.window->Lock()) {
            // A menu taken away may be gone already: nothing of it is touched.
            if (closing.window->Menu() != NULL) {
                closing.menu->_SetHighlighted(-1);
                closing.menu->_SetTriggersShown(false);
                closing.window->DetachMenu();
            }
            closing.window->Quit();
        }
    }
    if (fArrowLevel > level)
        _RestOnArrow(-1, 0);
}

void MenuTracker::_Highlight(int32 level, int32 index, bool show)
{
    if (level < 0 || level >= (int32)fLevels.size())
        return;
    Level& target = fLevels[level];
    if (target.window->Lock()) {
        target.menu->_SetHighlighted(index);
        if (show)
            target.menu->_ScrollToShow(index);
        target.window->Unlock();
    }
}

void MenuTracker::_Finish(BMenuItem* item, bool menuDeleted)
{
    if (fLevels.empty())
        return;
    _RestOnArrow(-1, 0);
    _CloseLevelsAfter(0);
    MenuWindow* root = fLevels[0].window;
    fLevels.clear();
    WindowPrivate::ReleaseInput(root);
    fMenu->_SetHighlighted(-1);
    fMenu->_SetTriggersShown(false);
    root->DetachMenu();

    if (item != NULL && (fOptions.deliversMessage || fOptions.async))
        item->Invoke();
    if (root->Thread() == find_thread(NULL)) {
        // Gone from the screen and from the application's windows at once; deleted, with
        // this tracker, once the current message has been handled.
        root->Quit();
    } else {
        // Closed from another thread (Cancel()), which may go on holding the window's lock:
        // the window goes as soon as its own thread gets to it.
        root->Hide();
        root->PostMessage(B_QUIT_REQUESTED);
    }

    bool destroy = fOptions.async && fOptions.autoDestruct && !menuDeleted;
    BPopUpMenu* menu = fMenu;
    {
        std::lock_guard<std::mutex> guard(fLock);
        fChoice = item;
        fClosed = true;
    }
    fClosedCondition.notify_all();
    // From here on a synchronous caller may delete the menu; only an asynchronous one that
    // asked for it is deleted here, the caller having let go of it.
    if (destroy)
        delete menu;
}

} // namespace BPrivate
