// Editable text on one line: a caret, a selection, UTF-8 input (a multi-byte character is
// one caret step) and the usual editing keys. Offsets count bytes of the UTF-8 text and
// always fall between characters.
#ifndef _TEXT_VIEW_H
#define _TEXT_VIEW_H

#include <InterfaceDefs.h>
#include <View.h>

#include <string>

class BClipboard;
class BMessageRunner;

class BTextView : public BView
{
public:
    // textRect, in the view's coordinates, is where the text goes.
    BTextView(BRect frame, const char* name, BRect textRect, uint32 resizingMode, uint32 flags);
    // Besides the view's fields: the text ("_text"), the text rectangle ("_trect"), the
    // alignment ("_align"), the selection ("_sel", start and end) and, for a view that is
    // not editable, "_nonedit".
    BTextView(BMessage* archive);
    virtual ~BTextView();

    virtual status_t Archive(BMessage* archive, bool deep = true) const;
    static BArchivable* Instantiate(BMessage* archive);

    virtual void AttachedToWindow();
    virtual void Draw(BRect updateRect);
    virtual void MouseDown(BPoint where);
    virtual void MouseMoved(BPoint where, uint32 transit, const BMessage* dragged);
    virtual void MouseUp(BPoint where);
    virtual void KeyDown(const char* bytes, int32 numBytes);
    virtual void MakeFocus(bool focus = true);
    // B_CUT, B_COPY and B_PASTE use be_clipboard; B_SELECT_ALL selects all. The window's
    // standard shortcuts post them to the focus view.
    virtual void MessageReceived(BMessage* message);

    // The whole text is replaced; the caret goes to the end.
    void SetText(const char* text);
    void SetText(const char* text, int32 length);
    const char* Text() const;
    int32 TextLength() const;

    // Inserts at the caret (replacing nothing; the selection moves along) or at offset.
    void Insert(const char* text);
    void Insert(const char* text, int32 length);
    void Insert(int32 offset, const char* text, int32 length);
    // Deletes the selection, or the bytes from start up to finish.
    virtual void Delete();
    void Delete(int32 start, int32 finish);

    // start and finish are pinned to the text and moved back to a character boundary.
    virtual void Select(int32 start, int32 finish);
    virtual void SelectAll();
    void GetSelection(int32* start, int32* finish) const;

    // Copy puts the selection on the clipboard as "text/plain"; Cut also deletes it when the
    // view is editable. Paste replaces the selection with the clipboard's text, made one line
    // (line breaks at its end dropped, other control characters turned into spaces).
    virtual void Cut(BClipboard* clipboard);
    virtual void Copy(BClipboard* clipboard);
    virtual void Paste(BClipboard* clipboard);
    // Whether Paste would insert anything: the view is editable and the clipboard has text.
    virtual bool AcceptsPaste(BClipboard* clipboard);

    void MakeEditable(bool editable = true);
    bool IsEditable() const;
    void SetAlignment(alignment flag);
    alignment Alignment() const;
    void SetTextRect(BRect rect);
    BRect TextRect() const;

    // The offset nearest to point, and the point (top left of the line) of an offset.
    int32 OffsetAt(BPoint point) const;
    BPoint PointAt(int32 offset, float* height = NULL) const;

protected:
    // Every change of the text passes through these two.
    virtual void InsertText(const char* text, int32 length, int32 offset);
    virtual void DeleteText(int32 fromOffset, int32 toOffset);

private:
    void _HandleEditingKey(char key, bool extend);
    void _MoveCaret(int32 offset, bool extend);
    void _ReplaceSelection(const char* text, int32 length);
    int32 _PreviousOffset(int32 offset) const;
    int32 _NextOffset(int32 offset) const;
    int32 _Boundary(int32 offset) const;
    float _TextWidth(int32 length) const;
    float _TextStart() const;
    void _SelectWordAt(int32 offset);
    void _EndMouseSelection();
    bool _ClipboardText(BClipboard* clipboard, std::string* text) const;
    void _ScrollToCaret();
    int32 _CaretOffset() const;
    void _FillMargins(rgb_color background);
    void _SetAutoScroll(int32 direction);
    void _AutoScrollStep();
    uint32 _CurrentModifiers() const;

    std::string fText;
    BRect fTextRect;
    int32 fSelectionStart;
    int32 fSelectionEnd;
    int32 fAnchor;
    float fScrollOffset;
    alignment fAlignment;
    bool fEditable;
    bool fTrackingMouse;
    // While a drag selection is held past the left (-1) or the right (1) end of the text
    // rectangle, the runner's ticks extend it a character at a time.
    int32 fAutoScrollDirection;
    BMessageRunner* fAutoScrollRunner;
};

#endif // _TEXT_VIEW_H
