// The display without a screen: windows draw into their pictures all the same, which
// tests read back; BE_OFFSCREEN_SNAPSHOT names a PNG that gets each redrawn picture.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "../Display.h"
#include "../Painter.h"
#include <PlainMutex.h>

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

    void Present(const Canvas& canvas, BRect area) override
    {
        const char* snapshot = getenv("BE_OFFSCREEN_SNAPSHOT");
        if (canvas.IsValid() && snapshot != NULL && snapshot[0] != '\0') {
            // Every window writes the one file: one at a time, so that two pictures never
            // interleave in it.
            std::lock_guard<PlainMutex> guard(_SnapshotLock());
            canvas.WritePNG(snapshot);
        }
        Display::FramePresented();
    }

private:
    // Never destroyed: a window thread may still present while the process exits.
    static PlainMutex& _SnapshotLock()
    {
        static PlainMutex* sLock = new PlainMutex;
        return *sLock;
    }
};

class OffscreenDisplay : public Display
{
public:
    OffscreenDisplay()
    {
        int32 width = kDefaultWidth;
        int32 height = kDefaultHeight;
        const char* size = getenv("BE_OFFSCREEN_SCREEN");
        if (size != NULL && size[0] != '\0' && !_ParseSize(size, &width, &height)) {
            fprintf(stderr, "BE_OFFSCREEN_SCREEN=%s is not WIDTHxHEIGHT; using %dx%d\n", size,
                    (int)kDefaultWidth, (int)kDefaultHeight);
            width = kDefaultWidth;
            height = kDefaultHeight;
        }
        fSize = _Pack(width, height);
    }

    const char* Name() const override { return "offscreen"; }
    bool IsOffscreen() const override { return true; }
    BRect ScreenFrame() override
    {
        int64 size = fSize.load();
        return BRect(0, 0, (int32)(size >> 32) - 1, (int32)(size & 0xffffffff) - 1);
    }

    NativeWindow* CreateWindow(BWindow* window, const NativeWindowSettings& settings) override
    {
        return new OffscreenWindow(window);
    }

    bool HasCompositingManager() override { return fCompositing.load(); }

    void SetScreenSize(int32 width, int32 height)
    {
        fSize = _Pack(width, height);
        NativeWindow::NotifyScreenChanged();
    }

    void SetCompositing(bool running)
    {
        fCompositing = running;
        NativeWindow::NotifyScreenChanged();
    }

private:
    // Both sides in one word, so that a reader on another thread never sees half a change.
    static int64 _Pack(int32 width, int32 height) { return ((int64)width << 32) | height; }

    std::atomic<int64> fSize;
    std::atomic<bool> fCompositing{false};
};

OffscreenDisplay* _TheOffscreenDisplay()
{
    return dynamic_cast<OffscreenDisplay*>(Display::Default());
}

} // namespace

Display* CreateOffscreenDisplay()
{
    return new OffscreenDisplay;
}

status_t SetOffscreenScreenSize(int32 width, int32 height)
{
    OffscreenDisplay* display = _TheOffscreenDisplay();
    if (display == NULL)
        return B_NOT_ALLOWED;
    if (width < 1 || width > 32767 || height < 1 || height > 32767)
        return B_BAD_VALUE;
    display->SetScreenSize(width, height);
    return B_OK;
}

status_t SetOffscreenCompositing(bool running)
{
    OffscreenDisplay* display = _TheOffscreenDisplay();
    if (display == NULL)
        return B_NOT_ALLOWED;
    display->SetCompositing(running);
    return B_OK;
}

} // namespace BPrivate
