/*
 * Keeps the state of one menu entry and turns it into pixels and, when chosen, into a message.
 * Drawing, measuring and redraw requests all go through the menu in fMenu, so an item in no menu
 * only stores its state. Setters change a field and then tell the menu; the next Draw() reads the
 * fields back through _LookFlags(). An item with a submenu owns it and leaves the enabled state to
 * it. A separator is an item that stays disabled and draws its own line.
 */
#include <MenuItem.h>

#include <cmath>
#include <cstring>
#include <vector>

#include <ControlLook.h>
#include <InterfaceDefs.h>
#include <Menu.h>
#include <Message.h>
#include <TextCut.h>

namespace {

using BPrivate::kEllipsis;

// The modifier keys a shortcut names, in the order they are written before its key. The
// Command key is Ctrl (or Alt) on this system, and written so.
const struct
{
    uint32 modifier;
    const char* name;
} kShortcutModifiers[] = {
    {B_SHIFT_KEY, "Shift+"},
    {B_OPTION_KEY, "Super+"},
};

} // namespace

BMenuItem::BMenuItem(const char* label, BMessage* message, char shortcut, uint32 modifiers)
    : fSubmenu(NULL), fModifiers(modifiers), fShortcut(shortcut)
{
    _Init(label, message);
}

// The label is copied from the submenu's name here, once; renaming the submenu later does not
// change it.
BMenuItem::BMenuItem(BMenu* submenu, BMessage* message)
    : fSubmenu(submenu), fModifiers(0), fShortcut(0)
{
    _Init(submenu != NULL ? submenu->Name() : NULL, message);
    if (submenu != NULL)
        submenu->fSuperitem = this;
}

void BMenuItem::_Init(const char* label, BMessage* message)
{
    SetMessage(message);
    fLabel = label != NULL ? label : "";
    fMenu = NULL;
    fTrigger = 0;
    fMenuTrigger = 0;
    // A negative offset means that no letter of the label is underlined.
    fTriggerOffset = -1;
    fEnabled = true;
    fMarked = false;
    fSelected = false;
}

status_t BMenuItem::Archive(BMessage* /*archive*/, bool /*deep*/) const
{
    return B_NOT_ALLOWED;
}

BMenuItem::~BMenuItem()
{
    // The menu must let go of the item while its fields are still intact, or it would keep a
    // dangling pointer.
    if (fMenu != NULL)
        fMenu->RemoveItem(this);
    if (fSubmenu != NULL) {
        // The back link goes first, so that the submenu's destructor cannot reach this
        // half-destroyed item.
        fSubmenu->fSuperitem = NULL;
        delete fSubmenu;
    }
}

void BMenuItem::SetLabel(const char* label)
{
    fLabel = label != NULL ? label : "";
    if (fMenu != NULL)
        fMenu->_ItemChanged(this);
}

const char* BMenuItem::Label() const
{
    return fLabel.String();
}

void BMenuItem::SetEnabled(bool enabled)
{
    // With a submenu the state lives there alone: fEnabled is neither changed here nor read by
    // IsEnabled().
    if (fSubmenu != NULL) {
        fSubmenu->SetEnabled(enabled);
        return;
    }
    if (enabled == fEnabled)
        return;
    fEnabled = enabled;
    if (fMenu != NULL)
        fMenu->Invalidate(fFrame);
}

bool BMenuItem::IsEnabled() const
{
    if (fSubmenu != NULL)
        return fSubmenu->IsEnabled();
    return fEnabled && (fMenu == NULL || fMenu->IsEnabled());
}

void BMenuItem::SetMarked(bool marked)
{
    if (marked == fMarked)
        return;
    fMarked = marked;
    if (fMenu != NULL) {
        fMenu->Invalidate(fFrame);
        fMenu->_MarkChanged(this);
    }
}

bool BMenuItem::IsMarked() const
{
    return fMarked;
}

void BMenuItem::SetTrigger(char trigger)
{
    if (trigger == fTrigger)
        return;
    fTrigger = trigger;
    if (fMenu != NULL) {
        // The other items may get other letters now.
        fMenu->fTriggersValid = false;
        fMenu->Invalidate();
    }
}

char BMenuItem::Trigger() const
{
    return fTrigger;
}

void BMenuItem::SetShortcut(char shortcut, uint32 modifiers)
{
    fShortcut = shortcut;
    fModifiers = modifiers;
    if (fMenu != NULL)
        fMenu->_ItemChanged(this);
}

char BMenuItem::Shortcut(uint32* modifiers) const
{
    if (modifiers != NULL)
        *modifiers = fModifiers;
    return fShortcut;
}

BMenu* BMenuItem::Submenu() const
{
    return fSubmenu;
}

BMenu* BMenuItem::Menu() const
{
    return fMenu;
}

BRect BMenuItem::Frame() const
{
    return fFrame;
}

status_t BMenuItem::Invoke(BMessage* message)
{
    if (!IsEnabled())
        return B_ERROR;
    // The mark moves before the message is looked at, so an item without a message still gets
    // marked in radio mode, though B_BAD_VALUE is returned.
    if (fMenu != NULL && fMenu->IsRadioMode())
        SetMarked(true);
    if (message == NULL)
        message = Message();
    if (message == NULL)
        return B_BAD_VALUE;

    // The fields are added to a copy: the item's own message is used again for the next choice and
    // would otherwise collect one more "when", "source" and "index" each time.
    BMessage copy(*message);
    copy.AddInt64("when", system_time());
    copy.AddPointer("source", this);
    copy.AddInt32("index", fMenu != NULL ? fMenu->IndexOf(this) : -1);
    if (Messenger().IsValid())
        return BInvoker::Invoke(&copy);
    // An item without a valid target of its own sends to its menu's default target. With no menu
    // either, the messenger is invalid and sending returns its error.
    BMessenger fallback = fMenu != NULL ? fMenu->_DefaultTarget() : BMessenger();
    return fallback.SendMessage(&copy);
}

// #pragma mark - Drawing

void BMenuItem::GetContentSize(float* width, float* height)
{
    const BPrivate::ControlLook& look = BPrivate::ControlLook::Default();
    if (width != NULL)
        *width = fMenu != NULL ? fMenu->StringWidth(Label()) : 0;
    if (height != NULL)
        *height = fMenu != NULL ? look.LineHeight(fMenu) : 0;
}

// The caller's buffer must hold the whole label plus the ellipsis and the final zero, since the
// full label is copied in before it is measured.
void BMenuItem::TruncateLabel(float maxWidth, char* newLabel)
{
    if (newLabel == NULL)
        return;
    strcpy(newLabel, Label());
    if (fMenu == NULL || fMenu->StringWidth(newLabel) <= maxWidth)
        return;
    size_t fitting = BPrivate::FittingStartBeforeEllipsis(
        Label(), fLabel.Length(), maxWidth,
        [this](const char* text) { return fMenu->StringWidth(text); });
    // The byte count that fits leaves room for the ellipsis, whose copy also ends the string.
    memcpy(newLabel, Label(), fitting);
    strcpy(newLabel + fitting, kEllipsis);
}

void BMenuItem::DrawContent()
{
    if (fMenu == NULL)
        return;
    const BPrivate::ControlLook& look = BPrivate::ControlLook::Default();
    BPoint where = ContentLocation();
    where.y += look.Ascent(fMenu);
    // A maximum of 0 or less means no limit.
    float maxWidth = fMenu->MaxContentWidth();
    if (maxWidth > 0 && fMenu->StringWidth(Label()) > maxWidth) {
        std::vector<char> truncated(fLabel.Length() + strlen(kEllipsis) + 1);
        TruncateLabel(maxWidth, truncated.data());
        look.DrawMenuItemText(fMenu, truncated.data(), where, _LookFlags());
        _DrawTrigger(truncated.data(), where);
        return;
    }
    look.DrawMenuItemText(fMenu, Label(), where, _LookFlags());
    _DrawTrigger(Label(), where);
}

// Expects the text really drawn, with its baseline point. The pointer is compared with Label() to
// tell a shortened copy from the full label.
void BMenuItem::_DrawTrigger(const char* label, BPoint where)
{
    // A disabled item does not answer its trigger: nothing to show.
    if (!fMenu->_AreTriggersShown() || !IsEnabled())
        return;
    // Must come before fTriggerOffset is read: SetTrigger() on any item of the menu makes the
    // offsets stale.
    fMenu->_UpdateTriggers();
    int32 offset = fTriggerOffset;
    // A label cut short keeps its start; the trigger may be in the part cut off.
    bool truncated = label != Label();
    // Counts only bytes kept from the label. If 4 bytes remain before the ellipsis, a trigger at
    // offset 3 is underlined and one at offset 4 is not.
    int32 shown = (int32)strlen(label) - (truncated ? (int32)strlen(kEllipsis) : 0);
    if (offset < 0 || offset >= shown)
        return;
    BString before(label, offset);
    const char letter[] = {label[offset], '\0'};
    float left = where.x + fMenu->StringWidth(before.String());
    float width = fMenu->StringWidth(letter);
    // One row high, just below the baseline, and widened to whole pixels: left 20.4 and width 6.2
    // give columns 20 to 26.
    BPrivate::ControlLook::Default().DrawMenuTrigger(
        fMenu, BRect(floorf(left), where.y + 1, ceilf(left + width) - 1, where.y + 1),
        _LookFlags());
}

void BMenuItem::Draw()
{
    if (fMenu == NULL || !fFrame.IsValid())
        return;
    const BPrivate::ControlLook& look = BPrivate::ControlLook::Default();
    uint32 flags = _LookFlags();
    look.DrawMenuItemBackground(fMenu, fFrame, flags);
    if (fMarked) {
        // BRect includes its right edge, hence the 1 less: with the frame at 0 and a label left of
        // 20, the mark gets columns 0 to 19.
        BRect margin(fFrame.left, fFrame.top, fFrame.left + look.MenuLabelLeft() - 1,
                     fFrame.bottom);
        look.DrawMenuMark(fMenu, margin, flags);
    }
    DrawContent();

    float right = fFrame.right - look.MenuLabelRight();
    // The arrow takes the place of the shortcut, so an item with a submenu shows no shortcut even
    // if one is set.
    if (fSubmenu != NULL) {
        BRect arrow(fFrame.right - look.MenuSubmenuArrowWidth() + 1, fFrame.top, fFrame.right,
                    fFrame.bottom);
        look.DrawMenuSubmenuArrow(fMenu, arrow, flags);
    } else if (fShortcut != 0) {
        BString shortcut = _ShortcutLabel();
        BPoint where(right - fMenu->StringWidth(shortcut.String()),
                     ContentLocation().y + look.Ascent(fMenu));
        look.DrawMenuItemText(fMenu, shortcut.String(), where, flags);
    }
}

// The argument is not used: the repaint takes the look from fSelected, which _SetSelected()
// updates before calling this.
void BMenuItem::Highlight(bool highlighted)
{
    if (fMenu != NULL)
        fMenu->Invalidate(fFrame);
}

bool BMenuItem::IsSelected() const
{
    return fSelected;
}

BPoint BMenuItem::ContentLocation() const
{
    const BPrivate::ControlLook& look = BPrivate::ControlLook::Default();
    return BPoint(fFrame.left + look.MenuLabelLeft(), fFrame.top + look.MenuItemTopPadding());
}

// #pragma mark - Private

uint32 BMenuItem::_LookFlags() const
{
    return (IsEnabled() ? 0 : BPrivate::ControlLook::kDisabled) |
           (fSelected ? BPrivate::ControlLook::kHighlighted : 0);
}

// Ctrl is written for every shortcut, whatever fModifiers holds. For 's' with B_SHIFT_KEY the
// result is "Shift+Ctrl+S"; without a key it is empty.
BString BMenuItem::_ShortcutLabel() const
{
    BString label;
    if (fShortcut == 0)
        return label;
    for (const auto& modifier : kShortcutModifiers) {
        if ((fModifiers & modifier.modifier) != 0)
            label << modifier.name;
    }
    label << "Ctrl+";
    char key = fShortcut;
    if (key >= 'a' && key <= 'z')
        key -= 'a' - 'A';
    label << key;
    return label;
}

void BMenuItem::_SetMenu(BMenu* menu)
{
    fMenu = menu;
    // Set directly, not through _SetSelected(), which would ask the new menu for a redraw.
    fSelected = false;
}

void BMenuItem::_SetSelected(bool selected)
{
    if (selected == fSelected)
        return;
    fSelected = selected;
    Highlight(selected);
}

bool BMenuItem::_IsSelectable() const
{
    if (!IsEnabled())
        return false;
    // A submenu without items cannot be opened, so its item counts as not selectable even while
    // enabled.
    return fSubmenu == NULL || fSubmenu->CountItems() > 0;
}

// #pragma mark - BSeparatorItem

BSeparatorItem::BSeparatorItem() : BMenuItem("", NULL)
{
    // The base version is named because this class's own SetEnabled() does nothing.
    BMenuItem::SetEnabled(false);
}

BSeparatorItem::~BSeparatorItem() {}

// Left empty so that a separator cannot be enabled and become selectable.
void BSeparatorItem::SetEnabled(bool enabled) {}

void BSeparatorItem::GetContentSize(float* width, float* height)
{
    if (width != NULL)
        *width = 0;
    if (height != NULL)
        *height = BPrivate::ControlLook::Default().MenuSeparatorHeight();
}

// Replaces the base drawing completely: no mark, label, shortcut or highlight, whatever the item's
// state.
void BSeparatorItem::Draw()
{
    BMenu* menu = Menu();
    if (menu == NULL || !Frame().IsValid())
        return;
    const BPrivate::ControlLook& look = BPrivate::ControlLook::Default();
    look.DrawMenuItemBackground(menu, Frame(), BPrivate::ControlLook::kDisabled);
    look.DrawMenuSeparator(menu, Frame());
}
