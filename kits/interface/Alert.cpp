/*
 * Builds a modal alert from a text and up to three buttons, sizes it once during construction, and
 * reports which button was chosen. Button presses, Enter and shortcut keys all lead to _Answer(),
 * which records the first answer and quits the window; a quit request records -1 instead. One form
 * of Go() blocks until the alert is both answered and deleted, the other returns at once and
 * leaves the answer to an invoker. The window and a blocked Go() share a state object that
 * outlives the window.
 */
#include <Alert.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <string>
#include <strings.h>
#include <vector>

#include <Button.h>
#include <ControlLook.h>
#include <Invoker.h>
#include <Looper.h>
#include <Message.h>
#include <Screen.h>
#include <String.h>
#include <View.h>
#include <WindowPrivate.h>

#include "backend/WindowData.h"

namespace {

const uint32 kAlertButtonPressed = '_ALB';

const float kMinimumWidth = 310.0f;
const float kMargin = 10.0f;
const float kButtonSpacing = 8.0f;
// B_OFFSET_SPACING moves the leftmost button this much further to the left.
const float kOffsetSpacing = 20.0f;
const float kUsualButtonWidth = 75.0f;
const float kIconSize = 32.0f;
// The darker band down the left side that the icon sits on.
const float kStripeWidth = 30.0f;
const float kTextLeftWithIcon = 56.0f;

// How long Go() waits between redraws of the window whose thread it blocks.
const bigtime_t kParentUpdateInterval = 50000;

// Labels that Escape answers by default.
bool IsCancelLabel(const char* label)
{
    static const char* const kCancelLabels[] = {"Cancel", "No"};
    if (label == NULL)
        return false;
    // Trailing dots and spaces are dropped and case is ignored, so "Cancel..." and "NO" both
    // match.
    std::string text(label);
    while (!text.empty() && (text.back() == '.' || text.back() == ' '))
        text.pop_back();
    for (const char* cancel : kCancelLabels) {
        if (strcasecmp(text.c_str(), cancel) == 0)
            return true;
    }
    return false;
}

} // namespace

namespace BPrivate {

// What Go() waits for: the answer, then the alert's end.
struct AlertState
{
    // Guards the three fields below, which the alert writes and the thread blocked in Go() reads.
    std::mutex lock;
    std::condition_variable changed;
    // Stays -1 when the alert ends without a button being chosen.
    int32 result = -1;
    bool answered = false;
    bool deleted = false;
};

// The alert's background: the icon band, the icon and the text, wrapped to the width.
class AlertView : public BView
{
public:
    AlertView(BRect frame, alert_type type)
        : BView(frame, "TextView", B_FOLLOW_ALL, B_WILL_DRAW), fType(type)
    {
        SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
        SetLowColor(ui_color(B_PANEL_BACKGROUND_COLOR));
    }

    // Only stores the text: Draw() paints the lines that WrapText() made from it, so WrapText()
    // has to follow.
    void SetText(const char* text) { fText = text != NULL ? text : ""; }

    float TextLeft() const { return fType == B_EMPTY_ALERT ? kMargin : kTextLeftWithIcon; }

    // Breaks the text into lines no wider than width; returns the height they take.
    float WrapText(float width)
    {
        fLines.clear();
        size_t start = 0;
        // The <= lets an empty text, or the end after a final newline, still yield an empty line:
        // "a\n" takes two lines.
        while (start <= fText.size()) {
            size_t end = fText.find('\n', start);
            if (end == std::string::npos)
                end = fText.size();
            _WrapParagraph(fText.substr(start, end - start), width);
            start = end + 1;
        }
        return fLines.size() * _LineHeight();
    }

    virtual void Draw(BRect updateRect)
    {
        const ControlLook& look = ControlLook::Default();
        if (fType != B_EMPTY_ALERT) {
            BRect bounds = Bounds();
            SetHighColor(tint_color(ViewColor(), B_DARKEN_1_TINT));
            // BRect edges are inclusive, hence the -1: 0 to 29 covers 30 pixels.
            FillRect(BRect(bounds.left, bounds.top, bounds.left + kStripeWidth - 1, bounds.bottom));
            look.DrawAlertIcon(this, BRect(18, 6, 18 + kIconSize - 1, 6 + kIconSize - 1), fType);
        }
        font_height height;
        GetFontHeight(&height);
        SetHighColor(0, 0, 0);
        // DrawString() takes the baseline, so the first line starts one ascent below the margin.
        float y = kMargin + ceilf(height.ascent);
        for (const std::string& line : fLines) {
            DrawString(line.c_str(), BPoint(TextLeft(), y));
            y += _LineHeight();
        }
    }

private:
    float _LineHeight() const
    {
        font_height height;
        GetFontHeight(&height);
        return ceilf(height.ascent + height.descent + height.leading);
    }

    // Fills lines greedily, breaking at spaces only. A word wider than the width gets a line of
    // its own and runs over. Spaces at the start of a paragraph are lost, while repeated spaces
    // inside a line are kept, because each yields an empty word.
    void _WrapParagraph(const std::string& paragraph, float width)
    {
        std::string line;
        size_t position = 0;
        while (position < paragraph.size()) {
            size_t space = paragraph.find(' ', position);
            if (space == std::string::npos)
                space = paragraph.size();
            std::string word = paragraph.substr(position, space - position);
            std::string candidate = line.empty() ? word : line + " " + word;
            if (!line.empty() && StringWidth(candidate.c_str()) > width) {
                fLines.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
            position = space + 1;
        }
        // Also pushes an empty line, so that a blank paragraph keeps its height.
        fLines.push_back(line);
    }

    std::string fText;
    std::vector<std::string> fLines;
    alert_type fType;
};

} // namespace BPrivate

BAlert::BAlert(const char* title, const char* text, const char* button0, const char* button1,
               const char* button2, button_width width, alert_type type)
    : BWindow(BRect(0, 0, kMinimumWidth, 100), title, B_MODAL_WINDOW_LOOK, B_MODAL_APP_WINDOW_FEEL,
              B_NOT_RESIZABLE | B_NOT_ZOOMABLE | B_NOT_CLOSABLE | B_NOT_MINIMIZABLE)
{
    _Init(text, button0, button1, button2, width, B_EVEN_SPACING, type);
}

BAlert::BAlert(const char* title, const char* text, const char* button0, const char* button1,
               const char* button2, button_width width, button_spacing spacing, alert_type type)
    : BWindow(BRect(0, 0, kMinimumWidth, 100), title, B_MODAL_WINDOW_LOOK, B_MODAL_APP_WINDOW_FEEL,
              B_NOT_RESIZABLE | B_NOT_ZOOMABLE | B_NOT_CLOSABLE | B_NOT_MINIMIZABLE)
{
    _Init(text, button0, button1, button2, width, spacing, type);
}

status_t BAlert::Archive(BMessage* /*archive*/, bool /*deep*/) const
{
    return B_NOT_ALLOWED;
}

BAlert::~BAlert()
{
    // The alert owns the invoker it was given in Go(), so the caller must not delete it.
    delete fInvoker;
    std::lock_guard<std::mutex> guard(fState->lock);
    // This releases a blocked Go(), which waits for the deletion as well as for the answer.
    fState->deleted = true;
    fState->changed.notify_all();
}

void BAlert::_Init(const char* text, const char* button0, const char* button1, const char* button2,
                   button_width width, button_spacing spacing, alert_type type)
{
    fButtonCount = 0;
    fType = type;
    fInvoker = NULL;
    // Shared, because Go() still reads the result after the window and its own reference are gone.
    fState = std::make_shared<BPrivate::AlertState>();
    for (int32 i = 0; i < 3; i++) {
        fButtons[i] = NULL;
        fShortcuts[i] = 0;
    }

    fView = new BPrivate::AlertView(Bounds(), type);
    fView->SetText(text);
    AddChild(fView);

    const char* labels[3] = {button0, button1, button2};
    // The first NULL label ends the row: "OK", NULL, "Help" gives one button. Indices therefore
    // have no gaps, and fButtonCount is enough to check them.
    for (int32 i = 0; i < 3 && labels[i] != NULL; i++) {
        BMessage* message = new BMessage(kAlertButtonPressed);
        message->AddInt32("which", i);
        BString name("_b");
        name << i << "_";
        fButtons[i] = new BButton(BRect(0, 0, kUsualButtonWidth, 20), name.String(), labels[i],
                                  message, B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM);
        fButtonCount = i + 1;
    }
    // Escape answers with a button labelled like a cancel, or with a lone button. Without
    // any button an alert still shows its text; only a quit request ends it.
    int32 cancel = -1;
    // The last matching label wins: with "No" and "Cancel", Escape answers 1.
    for (int32 i = 0; i < fButtonCount; i++) {
        if (IsCancelLabel(labels[i]))
            cancel = i;
    }
    if (cancel < 0 && fButtonCount == 1)
        cancel = 0;
    if (cancel >= 0)
        fShortcuts[cancel] = B_ESCAPE;
    if (fButtonCount > 0) {
        fButtons[fButtonCount - 1]->MakeDefault(true);
        SetDefaultButton(fButtons[fButtonCount - 1]);
    }
    _LayOut(width, spacing);
}

// The buttons, not the text, decide how far the window grows beyond its minimum. For preferred
// widths 60, 80 and 75 with B_WIDTH_AS_USUAL, the row is 75 + 80 + 75 plus two gaps of 8, so 246,
// or 266 with offset spacing. An icon alert adds 56 on the left and 10 on the right, giving 332,
// and the text wraps at 266.
void BAlert::_LayOut(button_width width, button_spacing spacing)
{
    float widths[3] = {0, 0, 0};
    float heights[3] = {0, 0, 0};
    float buttonHeight = 0;
    float widest = 0;
    for (int32 i = 0; i < fButtonCount; i++) {
        fButtons[i]->GetPreferredSize(&widths[i], &heights[i]);
        buttonHeight = std::max(buttonHeight, heights[i]);
        widest = std::max(widest, widths[i]);
    }
    float total = 0;
    for (int32 i = 0; i < fButtonCount; i++) {
        if (width == B_WIDTH_FROM_WIDEST)
            widths[i] = widest;
        else if (width == B_WIDTH_AS_USUAL)
            widths[i] = std::max(widths[i], kUsualButtonWidth);
        total += widths[i] + (i > 0 ? kButtonSpacing : 0);
    }
    if (spacing == B_OFFSET_SPACING && fButtonCount > 1)
        total += kOffsetSpacing;

    float windowWidth = std::max(kMinimumWidth, total + fView->TextLeft() + kMargin);
    float textHeight = fView->WrapText(windowWidth - fView->TextLeft() - kMargin);
    // The icon ends at 38, so a single 15 pixel line (25 with its margin) still leaves the icon's
    // height in charge.
    float topPart = std::max(textHeight + kMargin, fType != B_EMPTY_ALERT ? 6 + kIconSize : 0);
    float windowHeight = topPart + kMargin + buttonHeight + kMargin;
    ResizeTo(windowWidth, windowHeight);
    fView->ResizeTo(windowWidth, windowHeight);

    // Places the buttons from the right edge leftwards. In the example above with offset spacing,
    // right starts at 322 and the buttons land at 247, 159 and 56, the last one flush with the
    // text.
    float right = windowWidth - kMargin;
    float top = windowHeight - kMargin - buttonHeight;
    for (int32 i = fButtonCount - 1; i >= 0; i--) {
        // Each button keeps its own height (the default one's ring makes it taller) and sits
        // centred on the row, so that the labels share one line.
        fButtons[i]->ResizeTo(widths[i], heights[i]);
        fButtons[i]->MoveTo(right - widths[i], top + floorf((buttonHeight - heights[i]) / 2));
        right -= widths[i] + kButtonSpacing;
        // Button 1 has just been placed, so the extra gap falls between buttons 0 and 1, whether
        // there are two or three.
        if (i == 1 && spacing == B_OFFSET_SPACING)
            right -= kOffsetSpacing;
    }
    // Attached only now that the view has its final size, so their follow modes don't shift them
    // during the resizing above.
    for (int32 i = 0; i < fButtonCount; i++)
        fView->AddChild(fButtons[i]);
}

// Centres the alert on its modal parent, or on the main screen if it has none, so SetModalParent()
// has to come first. A parent spanning 100 to 700 and an alert 310 wide give a left edge of 245.
void BAlert::_Position()
{
    BWindow* parent = BPrivate::WindowPrivate::ModalParent(this);
    BRect area = parent != NULL ? parent->Frame() : BScreen(B_MAIN_SCREEN_ID).Frame();
    BRect frame = Frame();
    MoveTo(floorf(area.left + (area.Width() - frame.Width()) / 2),
           floorf(area.top + (area.Height() - frame.Height()) / 2));
}

int32 BAlert::Go()
{
    // A copy of its own keeps the mutex and the result alive; once the alert is shown, its members
    // may vanish at any moment.
    std::shared_ptr<BPrivate::AlertState> state = fState;
    // NULL when the calling thread doesn't belong to a window; the alert is then centred on the
    // screen and the wait below needs no redraws.
    BWindow* caller = dynamic_cast<BWindow*>(BLooper::LooperForThread(find_thread(NULL)));
    if (caller == this)
        caller = NULL;
    BPrivate::WindowPrivate::SetModalParent(this, caller);
    _Position();
    _ShowActivated();

    // While the caller's own window waits here it still redraws, as on the platform.
    std::unique_lock<std::mutex> guard(state->lock);
    // Both flags are needed: the answer is recorded before the window is gone. Testing them again
    // after each wake-up also makes spurious ones harmless.
    while (!state->answered || !state->deleted) {
        if (caller == NULL) {
            state->changed.wait(guard);
            continue;
        }
        state->changed.wait_for(guard, std::chrono::microseconds(kParentUpdateInterval));
        // Redrawing happens without the lock, so that the alert can record its answer or finish
        // its destructor meanwhile.
        guard.unlock();
        caller->UpdateIfNeeded();
        guard.lock();
    }
    return state->result;
}

// Returns without waiting, and takes ownership of the invoker. With a NULL invoker the alert still
// works, but its answer is reported to nobody.
status_t BAlert::Go(BInvoker* invoker)
{
    // Must be set before the alert is shown, since its own thread may answer immediately.
    fInvoker = invoker;
    BWindow* caller = dynamic_cast<BWindow*>(BLooper::LooperForThread(find_thread(NULL)));
    BPrivate::WindowPrivate::SetModalParent(this, caller != this ? caller : NULL);
    _Position();
    _ShowActivated();
    return B_OK;
}

void BAlert::_ShowActivated()
{
    // A new alert takes the keyboard, so that Enter and Escape answer it at once. The alert
    // activates itself on its own thread: once shown, it may be answered and deleted at any
    // moment, so this thread must not touch it after Show().
    PostMessage(BPrivate::kMsgActivateWindow);
    Show();
}

void BAlert::_Answer(int32 index)
{
    {
        // The first answer wins; a second press or key that arrives before the window is gone is
        // dropped here. The lock ends with this block, so it isn't held while the invoker runs.
        std::lock_guard<std::mutex> guard(fState->lock);
        if (fState->answered)
            return;
        fState->result = index;
        fState->answered = true;
    }
    if (fInvoker != NULL && fInvoker->Message() != NULL && index >= 0) {
        // The index goes into a copy, which leaves the invoker's own message unchanged.
        BMessage answer(*fInvoker->Message());
        answer.AddInt32("which", index);
        fInvoker->Invoke(&answer);
    }
    fState->changed.notify_all();
    // Comes last, as it ends the window; the destructor that follows is what lets a blocked Go()
    // return.
    Quit();
}

// Replaces the button's key, including an Escape assigned by _Init(); 0 leaves it without one. An
// index outside the existing buttons is ignored.
void BAlert::SetShortcut(int32 index, char key)
{
    if (index < 0 || index >= fButtonCount)
        return;
    fShortcuts[index] = key;
}

char BAlert::Shortcut(int32 index) const
{
    return index >= 0 && index < fButtonCount ? fShortcuts[index] : 0;
}

BButton* BAlert::ButtonAt(int32 index) const
{
    return index >= 0 && index < fButtonCount ? fButtons[index] : NULL;
}

BTextView* BAlert::TextView() const
{
    // The text is drawn by AlertView itself, so there is no BTextView and callers have to cope
    // with NULL.
    return NULL;
}

alert_type BAlert::Type() const
{
    return fType;
}

void BAlert::MessageReceived(BMessage* message)
{
    if (message->what == kAlertButtonPressed) {
        int32 which = -1;
        // The index is checked because it comes from a message; one that names no button is
        // swallowed without an answer.
        if (message->FindInt32("which", &which) == B_OK && which >= 0 && which < fButtonCount)
            _Answer(which);
        return;
    }
    BWindow::MessageReceived(message);
}

// Looks at keys before the focused view gets them, so shortcuts work wherever the focus is. Only
// single-byte keys count; longer UTF-8 characters and unmatched keys take the normal path. Enter
// is tested first, so with buttons present a shortcut set to B_ENTER has no effect.
void BAlert::DispatchMessage(BMessage* message, BHandler* target)
{
    if (message->what == B_KEY_DOWN) {
        const char* bytes = NULL;
        if (message->FindString("bytes", &bytes) == B_OK && bytes != NULL && bytes[0] != 0 &&
            bytes[1] == 0) {
            char key = bytes[0];
            // Enter answers with the default, the rightmost button, unless the keyboard
            // has been moved onto another button: as in any window, that one is pressed.
            if (key == B_ENTER && fButtonCount > 0) {
                int32 answer = fButtonCount - 1;
                for (int32 i = 0; i < fButtonCount; i++) {
                    if (fButtons[i] == CurrentFocus())
                        answer = i;
                }
                _Answer(answer);
                return;
            }
            for (int32 i = 0; i < fButtonCount; i++) {
                // Letters match in either case, and if two buttons share a key the lower index
                // answers.
                if (fShortcuts[i] != 0 && tolower(fShortcuts[i]) == tolower(key)) {
                    _Answer(i);
                    return;
                }
            }
        }
    }
    BWindow::DispatchMessage(message, target);
}

// An answer already recorded is kept; otherwise the result is -1 and the invoker isn't called.
// Returning true lets the window go, which a blocked Go() still waits for.
bool BAlert::QuitRequested()
{
    {
        std::lock_guard<std::mutex> guard(fState->lock);
        if (!fState->answered) {
            fState->result = -1;
            fState->answered = true;
        }
    }
    fState->changed.notify_all();
    return true;
}
