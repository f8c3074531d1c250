#include <TextView.h>

#include <AppDefs.h>
#include <ArchiveFields.h>
#include <Clipboard.h>
#include <ClipboardBacking.h>
#include <ControlLook.h>
#include <Message.h>
#include <MessageRunner.h>
#include <Messenger.h>
#include <TypeConstants.h>
#include <Window.h>
#include <WindowPrivate.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

using BPrivate::ControlLook;

namespace {

bool IsContinuationByte(char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Letters, digits and every multi-byte character count as parts of a word.
bool IsWordByte(char byte)
{
    unsigned char value = (unsigned char)byte;
    return value >= 0x80 || std::isalnum(value) || value == '_';
}

const char kTextField[] = "text/plain";

// The tick of a drag selection held past the text's edge, and how often it comes: about
// twenty characters a second, slow enough to stop where one wants.
const uint32 kMsgAutoScroll = '_TAS';
const bigtime_t kAutoScrollInterval = 50000;

// The view holds one line: a pasted text loses the line breaks at its end (text copied from
// a terminal usually ends with one), and its other control characters become spaces, a
// CR LF line break one space like any other line break.
std::string OneLine(const std::string& text)
{
    size_t length = text.size();
    while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r'))
        length--;
    std::string line;
    line.reserve(length);
    for (size_t i = 0; i < length; i++) {
        unsigned char value = (unsigned char)text[i];
        if (value == '\r' && i + 1 < length && text[i + 1] == '\n')
            continue;
        line += value < 0x20 || value == 0x7f ? ' ' : text[i];
    }
    return line;
}

} // namespace

BTextView::BTextView(BRect frame, const char* name, BRect textRect, uint32 resizingMode,
                     uint32 flags)
    : BView(frame, name, resizingMode, flags), fTextRect(textRect), fSelectionStart(0),
      fSelectionEnd(0), fAnchor(0), fScrollOffset(0), fAlignment(B_ALIGN_LEFT), fEditable(true),
      fTrackingMouse(false), fAutoScrollDirection(0), fAutoScrollRunner(NULL)
{
}

BTextView::BTextView(BMessage* archive)
    : BView(archive), fText(BPrivate::ArchivedString(archive, "_text", "")),
      fTextRect(BPrivate::ArchivedRect(archive, "_trect", Bounds())), fSelectionStart(0),
      fSelectionEnd(0), fAnchor(0), fScrollOffset(0),
      fAlignment(alignment(BPrivate::ArchivedInt32(archive, "_align", B_ALIGN_LEFT))),
      fEditable(!BPrivate::ArchivedBool(archive, "_nonedit")), fTrackingMouse(false),
      fAutoScrollDirection(0), fAutoScrollRunner(NULL)
{
    int32 start = 0;
    int32 finish = 0;
    if (archive != NULL && archive->FindInt32("_sel", 0, &start) == B_OK &&
        archive->FindInt32("_sel", 1, &finish) == B_OK) {
        Select(start, finish);
    }
}

BTextView::~BTextView()
{
    delete fAutoScrollRunner;
}

status_t BTextView::Archive(BMessage* archive, bool deep) const
{
    status_t status = BView::Archive(archive, deep);
    if (status != B_OK)
        return status;
    return BPrivate::FirstError({
        archive->AddString("_text", fText.c_str()),
        archive->AddRect("_trect", fTextRect),
        archive->AddInt32("_align", fAlignment),
        archive->AddInt32("_sel", fSelectionStart),
        archive->AddInt32("_sel", fSelectionEnd),
        fEditable ? B_OK : archive->AddBool("_nonedit", true),
    });
}

BArchivable* BTextView::Instantiate(BMessage* archive)
{
    if (!validate_instantiation(archive, "BTextView"))
        return NULL;
    return new BTextView(archive);
}

void BTextView::AttachedToWindow()
{
    BView::AttachedToWindow();
}

void BTextView::Draw(BRect updateRect)
{
    ControlLook& look = ControlLook::Default();
    rgb_color textColor = HighColor();
    rgb_color background = ViewColor();
    SetHighColor(background);
    FillRect(Bounds());

    float start = _TextStart();
    float top = fTextRect.top;
    float bottom = top + look.LineHeight(this) - 1;
    uint32 flags = fEditable ? 0 : ControlLook::kDisabled;
    // Only the focus view shows its selection, so that one field at most looks selected.
    if (fSelectionStart != fSelectionEnd && IsFocus()) {
        SetHighColor(look.SelectionColor(flags));
        FillRect(BRect(start + _TextWidth(fSelectionStart), top,
                       start + _TextWidth(fSelectionEnd) - 1, bottom));
    }
    SetHighColor(textColor);
    SetLowColor(background);
    DrawString(fText.c_str(), BPoint(start, top + look.Ascent(this)));
    if (IsFocus() && fEditable && fSelectionStart == fSelectionEnd) {
        float x = std::min(std::floor(start + _TextWidth(fSelectionStart)), fTextRect.right);
        look.DrawTextCaret(this, x, top, bottom, flags);
    }
    _FillMargins(background);
    SetHighColor(textColor);
}

// A text scrolled sideways runs past the text rectangle; the view draws only inside its own
// bounds, so painting the margins over again keeps the text, its selection and the caret
// to the text rectangle.
void BTextView::_FillMargins(rgb_color background)
{
    BRect bounds = Bounds();
    BRect text = fTextRect & bounds;
    SetHighColor(background);
    if (!text.IsValid()) {
        FillRect(bounds);
        return;
    }
    if (text.left > bounds.left)
        FillRect(BRect(bounds.left, bounds.top, text.left - 1, bounds.bottom));
    if (text.right < bounds.right)
        FillRect(BRect(text.right + 1, bounds.top, bounds.right, bounds.bottom));
    if (text.top > bounds.top)
        FillRect(BRect(text.left, bounds.top, text.right, text.top - 1));
    if (text.bottom < bounds.bottom)
        FillRect(BRect(text.left, text.bottom + 1, text.right, bounds.bottom));
}

void BTextView::MouseDown(BPoint where)
{
    if (!IsFocus())
        MakeFocus(true);
    int32 clicks = 1;
    int32 buttons = B_PRIMARY_MOUSE_BUTTON;
    if (Window() != NULL && Window()->CurrentMessage() != NULL) {
        Window()->CurrentMessage()->FindInt32("clicks", &clicks);
        Window()->CurrentMessage()->FindInt32("buttons", &buttons);
    }
    int32 offset = OffsetAt(where);
    // As in every X program, the middle button pastes the text last selected with the mouse,
    // where it is clicked.
    if (buttons == B_TERTIARY_MOUSE_BUTTON) {
        if (fEditable) {
            _MoveCaret(offset, false);
            Paste(BPrivate::PrimarySelection());
        }
        return;
    }
    if (clicks == 2) {
        _SelectWordAt(offset);
        _EndMouseSelection();
        return;
    }
    if (clicks >= 3) {
        SelectAll();
        _EndMouseSelection();
        return;
    }
    _MoveCaret(offset, (_CurrentModifiers() & B_SHIFT_KEY) != 0);
    fTrackingMouse = true;
    SetMouseEventMask(B_POINTER_EVENTS, 0);
}

void BTextView::MouseMoved(BPoint where, uint32 transit, const BMessage* dragged)
{
    if (!fTrackingMouse) {
        BView::MouseMoved(where, transit, dragged);
        return;
    }
    int32 buttons = 1;
    if (Window() != NULL && Window()->CurrentMessage() != NULL)
        Window()->CurrentMessage()->FindInt32("buttons", &buttons);
    if (buttons == 0) {
        fTrackingMouse = false;
        _EndMouseSelection();
        return;
    }
    _MoveCaret(OffsetAt(where), true);
    if (where.x < fTextRect.left)
        _SetAutoScroll(-1);
    else if (where.x > fTextRect.right)
        _SetAutoScroll(1);
    else
        _SetAutoScroll(0);
}

void BTextView::MouseUp(BPoint where)
{
    if (!fTrackingMouse)
        return;
    fTrackingMouse = false;
    _EndMouseSelection();
}

void BTextView::KeyDown(const char* bytes, int32 numBytes)
{
    if (numBytes < 1) {
        return;
    }
    uint32 modifiers = _CurrentModifiers();
    // Command keys are shortcuts, not text (the window has handled those it knows).
    bool command = (modifiers & (B_COMMAND_KEY | B_CONTROL_KEY)) != 0;
    unsigned char first = (unsigned char)bytes[0];
    if (numBytes == 1 && first < 0x20) {
        switch (first) {
        case B_BACKSPACE:
        case B_LEFT_ARROW:
        case B_RIGHT_ARROW:
        case B_UP_ARROW:
        case B_DOWN_ARROW:
        case B_HOME:
        case B_END:
            _HandleEditingKey(bytes[0], (modifiers & B_SHIFT_KEY) != 0);
            return;
        default:
            // Enter, Tab, Escape and the rest belong to the window.
            BView::KeyDown(bytes, numBytes);
            return;
        }
    }
    if (numBytes == 1 && first == B_DELETE) {
        _HandleEditingKey(bytes[0], false);
        return;
    }
    if (command || !fEditable) {
        BView::KeyDown(bytes, numBytes);
        return;
    }
    _ReplaceSelection(bytes, numBytes);
}

void BTextView::MakeFocus(bool focus)
{
    BView::MakeFocus(focus);
    if (Window() != NULL)
        Invalidate();
}

void BTextView::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case B_CUT:
        Cut(be_clipboard);
        return;
    case B_COPY:
        Copy(be_clipboard);
        return;
    case B_PASTE:
        Paste(be_clipboard);
        return;
    case B_SELECT_ALL:
        SelectAll();
        return;
    case kMsgAutoScroll:
        _AutoScrollStep();
        return;
    }
    BView::MessageReceived(message);
}

void BTextView::Cut(BClipboard* clipboard)
{
    Copy(clipboard);
    if (fEditable && fSelectionStart != fSelectionEnd)
        Delete();
}

void BTextView::Copy(BClipboard* clipboard)
{
    if (clipboard == NULL || fSelectionStart == fSelectionEnd || !clipboard->Lock())
        return;
    clipboard->Clear();
    clipboard->Data()->AddData(kTextField, B_MIME_TYPE, fText.data() + fSelectionStart,
                               fSelectionEnd - fSelectionStart);
    clipboard->Commit();
    clipboard->Unlock();
}

void BTextView::Paste(BClipboard* clipboard)
{
    std::string text;
    if (!fEditable || !_ClipboardText(clipboard, &text))
        return;
    text = OneLine(text);
    _ReplaceSelection(text.data(), (int32)text.size());
}

bool BTextView::AcceptsPaste(BClipboard* clipboard)
{
    std::string text;
    return fEditable && _ClipboardText(clipboard, &text);
}

bool BTextView::_ClipboardText(BClipboard* clipboard, std::string* text) const
{
    if (clipboard == NULL || !clipboard->Lock())
        return false;
    const void* data = NULL;
    ssize_t size = 0;
    bool found = clipboard->Data()->FindData(kTextField, B_MIME_TYPE, &data, &size) == B_OK;
    if (found)
        text->assign((const char*)data, (size_t)size);
    clipboard->Unlock();
    return found;
}

void BTextView::SetText(const char* text)
{
    SetText(text, text != NULL ? (int32)strlen(text) : 0);
}

void BTextView::SetText(const char* text, int32 length)
{
    BPrivate::WindowPrivate::CheckLocked(this, "BTextView::SetText()");
    if (!fText.empty())
        DeleteText(0, TextLength());
    if (text != NULL && length > 0)
        InsertText(text, length, 0);
    fSelectionStart = fSelectionEnd = fAnchor = TextLength();
    fScrollOffset = 0;
    _ScrollToCaret();
    if (Window() != NULL)
        Invalidate();
}

const char* BTextView::Text() const
{
    BPrivate::WindowPrivate::CheckLocked(this, "BTextView::Text()");
    return fText.c_str();
}

int32 BTextView::TextLength() const
{
    BPrivate::WindowPrivate::CheckLocked(this, "BTextView::TextLength()");
    return (int32)fText.size();
}

void BTextView::Insert(const char* text)
{
    Insert(text, text != NULL ? (int32)strlen(text) : 0);
}

void BTextView::Insert(const char* text, int32 length)
{
    Insert(fSelectionStart, text, length);
}

void BTextView::Insert(int32 offset, const char* text, int32 length)
{
    BPrivate::WindowPrivate::CheckLocked(this, "BTextView::Insert()");
    if (text == NULL || length <= 0)
        return;
    length = (int32)strnlen(text, length);
    offset = _Boundary(offset);
    InsertText(text, length, offset);
    if (fSelectionStart >= offset)
        fSelectionStart += length;
    if (fSelectionEnd >= offset)
        fSelectionEnd += length;
    if (fAnchor >= offset)
        fAnchor += length;
    _ScrollToCaret();
    if (Window() != NULL)
        Invalidate();
}

void BTextView::Delete()
{
    Delete(fSelectionStart, fSelectionEnd);
}

void BTextView::Delete(int32 start, int32 finish)
{
    BPrivate::WindowPrivate::CheckLocked(this, "BTextView::Delete()");
    start = _Boundary(start);
    finish = _Boundary(finish);
    if (start > finish)
        std::swap(start, finish);
    if (start == finish)
        return;
    DeleteText(start, finish);
    auto shift = [start, finish](int32 offset) {
        if (offset >= finish)
            return offset - (finish - start);
        return std::min(offset, start);
    };
    fSelectionStart = shift(fSelectionStart);
    fSelectionEnd = shift(fSelectionEnd);
    fAnchor = shift(fAnchor);
    _ScrollToCaret();
    if (Window() != NULL)
        Invalidate();
}

void BTextView::Select(int32 start, int32 finish)
{
    BPrivate::WindowPrivate::CheckLocked(this, "BTextView::Select()");
    start = _Boundary(start);
    finish = _Boundary(finish);
    if (start > finish)
        std::swap(start, finish);
    fSelectionStart = start;
    fSelectionEnd = finish;
    fAnchor = start;
    _ScrollToCaret();
    if (Window() != NULL)
        Invalidate();
}

void BTextView::SelectAll()
{
    Select(0, TextLength());
}

void BTextView::GetSelection(int32* start, int32* finish) const
{
    if (start != NULL)
        *start = fSelectionStart;
    if (finish != NULL)
        *finish = fSelectionEnd;
}

void BTextView::MakeEditable(bool editable)
{
    fEditable = editable;
    if (Window() != NULL)
        Invalidate();
}

bool BTextView::IsEditable() const
{
    return fEditable;
}

void BTextView::SetAlignment(alignment flag)
{
    fAlignment = flag;
    if (Window() != NULL)
        Invalidate();
}

alignment BTextView::Alignment() const
{
    return fAlignment;
}

void BTextView::SetTextRect(BRect rect)
{
    fTextRect = rect;
    _ScrollToCaret();
    if (Window() != NULL)
        Invalidate();
}

BRect BTextView::TextRect() const
{
    return fTextRect;
}

// The character boundary nearest to point, along the line.
int32 BTextView::OffsetAt(BPoint point) const
{
    float x = point.x - _TextStart();
    int32 best = 0;
    float bestDistance = std::fabs(x);
    int32 offset = 0;
    while (offset < TextLength()) {
        offset = _NextOffset(offset);
        float distance = std::fabs(x - _TextWidth(offset));
        if (distance < bestDistance) {
            best = offset;
            bestDistance = distance;
        }
    }
    return best;
}

BPoint BTextView::PointAt(int32 offset, float* height) const
{
    if (height != NULL)
        *height = ControlLook::Default().LineHeight(const_cast<BTextView*>(this));
    return BPoint(_TextStart() + _TextWidth(_Boundary(offset)), fTextRect.top);
}

void BTextView::InsertText(const char* text, int32 length, int32 offset)
{
    fText.insert((size_t)offset, text, (size_t)length);
}

void BTextView::DeleteText(int32 fromOffset, int32 toOffset)
{
    fText.erase((size_t)fromOffset, (size_t)(toOffset - fromOffset));
}

void BTextView::_HandleEditingKey(char key, bool extend)
{
    bool hasSelection = fSelectionStart != fSelectionEnd;
    int32 caret = _CaretOffset();
    switch (key) {
    case B_BACKSPACE:
        if (!fEditable)
            return;
        if (hasSelection)
            Delete();
        else
            Delete(_PreviousOffset(fSelectionStart), fSelectionStart);
        return;
    case B_DELETE:
        if (!fEditable)
            return;
        if (hasSelection)
            Delete();
        else
            Delete(fSelectionStart, _NextOffset(fSelectionStart));
        return;
    case B_LEFT_ARROW:
        if (hasSelection && !extend)
            _MoveCaret(fSelectionStart, false);
        else
            _MoveCaret(_PreviousOffset(caret), extend);
        return;
    case B_RIGHT_ARROW:
        if (hasSelection && !extend)
            _MoveCaret(fSelectionEnd, false);
        else
            _MoveCaret(_NextOffset(caret), extend);
        return;
    case B_UP_ARROW:
    case B_HOME:
        _MoveCaret(0, extend);
        return;
    default:
        _MoveCaret(TextLength(), extend);
        return;
    }
}

// Puts the caret at offset; when extending, the selection runs from the anchor to it.
void BTextView::_MoveCaret(int32 offset, bool extend)
{
    offset = _Boundary(offset);
    int32 anchor = extend ? fAnchor : offset;
    fSelectionStart = std::min(anchor, offset);
    fSelectionEnd = std::max(anchor, offset);
    fAnchor = anchor;
    _ScrollToCaret();
    if (Window() != NULL)
        Invalidate();
}

void BTextView::_ReplaceSelection(const char* text, int32 length)
{
    if (fSelectionStart != fSelectionEnd)
        Delete();
    int32 offset = fSelectionStart;
    InsertText(text, length, offset);
    fSelectionStart = fSelectionEnd = fAnchor = offset + length;
    _ScrollToCaret();
    if (Window() != NULL)
        Invalidate();
}

int32 BTextView::_PreviousOffset(int32 offset) const
{
    if (offset <= 0)
        return 0;
    offset--;
    while (offset > 0 && IsContinuationByte(fText[offset]))
        offset--;
    return offset;
}

int32 BTextView::_NextOffset(int32 offset) const
{
    int32 length = TextLength();
    if (offset >= length)
        return length;
    offset++;
    while (offset < length && IsContinuationByte(fText[offset]))
        offset++;
    return offset;
}

int32 BTextView::_Boundary(int32 offset) const
{
    offset = std::clamp(offset, (int32)0, TextLength());
    while (offset > 0 && offset < TextLength() && IsContinuationByte(fText[offset]))
        offset--;
    return offset;
}

float BTextView::_TextWidth(int32 length) const
{
    if (length <= 0)
        return 0;
    std::string prefix = fText.substr(0, (size_t)length);
    return const_cast<BTextView*>(this)->StringWidth(prefix.c_str());
}

// Where the text's first character starts, after alignment and horizontal scrolling.
float BTextView::_TextStart() const
{
    float width = _TextWidth(TextLength());
    float room = fTextRect.Width() + 1;
    float start = fTextRect.left;
    if (width < room && fAlignment == B_ALIGN_RIGHT)
        start += room - width;
    else if (width < room && fAlignment == B_ALIGN_CENTER)
        start += std::floor((room - width) / 2);
    return std::floor(start - fScrollOffset);
}

void BTextView::_SelectWordAt(int32 offset)
{
    int32 start = offset;
    int32 end = offset;
    while (start > 0 && IsWordByte(fText[start - 1]))
        start--;
    while (end < TextLength() && IsWordByte(fText[end]))
        end++;
    Select(start, end);
}

// A selection made with the mouse becomes the primary selection, which a middle click in
// this or any other program pastes.
void BTextView::_EndMouseSelection()
{
    _SetAutoScroll(0);
    Copy(BPrivate::PrimarySelection());
}

// The pointer stops moving once it is past the field's edge, so the view scrolls on by
// itself for as long as the button is held there.
void BTextView::_SetAutoScroll(int32 direction)
{
    if (direction == fAutoScrollDirection)
        return;
    delete fAutoScrollRunner;
    fAutoScrollRunner = NULL;
    fAutoScrollDirection = direction;
    if (direction == 0 || Window() == NULL)
        return;
    BMessage tick(kMsgAutoScroll);
    fAutoScrollRunner = new BMessageRunner(BMessenger(this), &tick, kAutoScrollInterval);
}

void BTextView::_AutoScrollStep()
{
    if (!fTrackingMouse) {
        _SetAutoScroll(0);
        return;
    }
    int32 caret = _CaretOffset();
    _MoveCaret(fAutoScrollDirection < 0 ? _PreviousOffset(caret) : _NextOffset(caret), true);
}

// Keeps the caret inside the text rectangle by sliding the text sideways.
void BTextView::_ScrollToCaret()
{
    float room = fTextRect.Width();
    float width = _TextWidth(TextLength());
    if (width <= room) {
        fScrollOffset = 0;
        return;
    }
    int32 caret = _CaretOffset();
    float x = _TextWidth(caret);
    if (x - fScrollOffset > room)
        fScrollOffset = x - room;
    else if (x - fScrollOffset < 0)
        fScrollOffset = x;
    fScrollOffset = std::clamp(fScrollOffset, 0.0f, std::max(0.0f, width - room));
}

// The moving end of the selection: the one away from the anchor.
int32 BTextView::_CaretOffset() const
{
    return fAnchor == fSelectionStart ? fSelectionEnd : fSelectionStart;
}

uint32 BTextView::_CurrentModifiers() const
{
    int32 modifiers = 0;
    if (Window() != NULL && Window()->CurrentMessage() != NULL)
        Window()->CurrentMessage()->FindInt32("modifiers", &modifiers);
    return (uint32)modifiers;
}
