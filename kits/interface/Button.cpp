/*
 * Draws a push button and works out its size, leaving clicks and keys to BControl. What it adds is
 * the default state, held both in fDefault and by the window, and MakeDefault() keeps the two in
 * step.
 */
#include <Button.h>

#include <ArchiveFields.h>
#include <ControlLook.h>
#include <Window.h>

#include <algorithm>
#include <cmath>

using BPrivate::ControlLook;

BButton::BButton(BRect frame, const char* name, const char* label, BMessage* message,
                 uint32 resizingMode, uint32 flags)
    : BControl(frame, name, label, message, resizingMode, flags), fDefault(false)
{
}

BButton::BButton(BMessage* archive)
    : BControl(archive), fDefault(BPrivate::ArchivedBool(archive, "_default"))
{
}

BButton::~BButton() {}

status_t BButton::Archive(BMessage* archive, bool deep) const
{
    status_t status = BControl::Archive(archive, deep);
    if (status == B_OK && fDefault)
        status = archive->AddBool("_default", true);
    return status;
}

BArchivable* BButton::Instantiate(BMessage* archive)
{
    if (!validate_instantiation(archive, "BButton"))
        return NULL;
    return new BButton(archive);
}

void BButton::AttachedToWindow()
{
    BControl::AttachedToWindow();
    float height;
    GetPreferredSize(NULL, &height);
    // The width from the frame is kept, but the height is replaced by the preferred one.
    ResizeTo(Bounds().Width(), height);
    // A default button restored from an archive had no window to register with until now.
    if (fDefault)
        Window()->SetDefaultButton(this);
}

void BButton::Draw(BRect updateRect)
{
    uint32 flags = LookFlags() | (fDefault ? ControlLook::kDefault : 0);
    ControlLook::Default().DrawButton(this, Bounds(), Label(), flags);
}

void BButton::GetPreferredSize(float* width, float* height)
{
    ControlLook& look = ControlLook::Default();
    float outline = fDefault ? 2 * look.DefaultButtonInset() : 0;
    if (width != NULL) {
        float label = Label() != NULL ? std::ceil(StringWidth(Label())) : 0;
        *width = std::max(label + 2 * look.ButtonHorizontalMargin(), 50.0f) + outline;
    }
    // A view's height is one less than its number of pixel rows, hence the final 1: 24 rows make a
    // height of 23.
    if (height != NULL)
        *height = look.LineHeight(this) + 2 * look.ButtonVerticalMargin() + outline - 1;
}

void BButton::MakeDefault(bool flag)
{
    if (flag == fDefault)
        return;
    // Stored before the window is told; otherwise its call back would pass the check and come
    // round again.
    fDefault = flag;
    BWindow* window = Window();
    if (window != NULL) {
        // The window answers by calling back here, which the check above ends.
        if (flag)
            window->SetDefaultButton(this);
        else if (window->DefaultButton() == this)
            window->SetDefaultButton(NULL);
        Invalidate();
    }
}

bool BButton::IsDefault() const
{
    return fDefault;
}
