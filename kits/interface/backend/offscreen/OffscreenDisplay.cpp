// The display without a screen: windows draw into their pictures all the same, which
// tests read back; BE_OFFSCREEN_SNAPSHOT names a PNG that gets each redrawn picture.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <cairo.h>

#include "../Display.h"

namespace BPrivate {

namespace {

const int32 kDefaultWidth = 1024;
const int32 kDefaultHeight = 768;

// "WxH" with both sides in 1..32767; false for anything else.
bool _ParseSize(const char* text, int32* width, int32* height)
{
    if (text == NULL)
        return false;
    char* end = NULL;
    long parsedWidth = strtol(text, &end, 10);
    if (end == text || (*end != 'x' && *end != 'X'))
        return false;
    const char* heightText = end + 1;
    long parsedHeight = strtol(heightText, &end, 10);
    if (end == heightText || *end != '\0')
        return false;
    if (parsedWidth < 1 || parsedWidth > 32767 || parsedHeight < 1 || parsedHeight > 32767)
        return false;
    *width = (int32)parsedWidth;
    *height = (int32)parsedHeight;
    return true;
}

class OffscreenWindow : public NativeWindow
{
public:
    explicit OffscreenWindow(BWindow* window) : NativeWindow(window) {}

    void SetTitle(const char* title) override {}
    void SetFrame(BRect frame) override {}
    void SetLook(uint32 look, uint32 feel, uint32 flags) override {}
    void SetSizeLimits(float minWidth, float maxWidth, float minHeight, float maxHeight) override {}
    void SetModalParent(NativeWindow* parent) override {}
    void Show() override {}
    void Hide() override {}
    void Activate() override {}

    void Present(cairo_surface_t* surface, BRect area) override
    {
        const char* snapshot = getenv("BE_OFFSCREEN_SNAPSHOT");
        if (surface != NULL && snapshot != NULL && snapshot[0] != '\0') {
            cairo_surface_flush(surface);
            cairo_surface_write_to_png(surface, snapshot);
        }
        Display::FramePresented();
    }
};

class OffscreenDisplay : public Display
{
public:
    OffscreenDisplay() : fWidth(kDefaultWidth), fHeight(kDefaultHeight)
    {
        const char* size = getenv("BE_OFFSCREEN_SCREEN");
        if (size != NULL && size[0] != '\0' && !_ParseSize(size, &fWidth, &fHeight)) {
            fprintf(stderr, "BE_OFFSCREEN_SCREEN=%s is not WIDTHxHEIGHT; using %dx%d\n", size,
                    (int)kDefaultWidth, (int)kDefaultHeight);
        }
    }

    const char* Name() const override { return "offscreen"; }
    bool IsOffscreen() const override { return true; }
    BRect ScreenFrame() override { return BRect(0, 0, fWidth - 1, fHeight - 1); }

    NativeWindow* CreateWindow(BWindow* window, const NativeWindowSettings& settings) override
    {
        return new OffscreenWindow(window);
    }

private:
    int32 fWidth;
    int32 fHeight;
};

} // namespace

Display* CreateOffscreenDisplay()
{
    return new OffscreenDisplay;
}

} // namespace BPrivate
