// Draws the dock: its background (see-through where the window is translucent), a bevelled
// outer frame when asked for, each tab in its frame colour with its handle and its name, the
// processors' load behind the name of a tab that shows it, the handle under the pointer
// highlighted, and a mark for the tabs that do not fit. The pointer's moves go to a listener,
// the window.
#ifndef DOCK_VIEW_H
#define DOCK_VIEW_H

#include <vector>

#include <String.h>
#include <View.h>

#include "DockLayout.h"

class DockModel;

// What the window decides and the view shows.
struct DockScene
{
    explicit DockScene(const DockLayout& layout) : layout(layout) {}

    DockLayout layout;
    // The tab under the pointer, or -1.
    int32 hovered = -1;
    // The load of each processor, 0 to 1; empty until the first sample.
    std::vector<float> cpuLoads;
    // The window's picture has alpha: the background keeps the alpha of its colour.
    bool translucent = false;
};

class DockPointerListener
{
public:
    virtual ~DockPointerListener() {}
    virtual void PointerMoved(BPoint where, uint32 transit) = 0;
    virtual void PointerPressed(BPoint where) = 0;
};

class DockView : public BView
{
public:
    // The colour of a highlighted handle, and how much white the alpha-blended highlight
    // lays over a handle.
    static rgb_color SolidHighlight(rgb_color frameColor);
    static constexpr uint8 kHighlightAlpha = 112;

    // The model, the scene and the listener belong to the window and outlive the view.
    DockView(BRect frame, const DockModel* model, const DockScene* scene,
             DockPointerListener* listener);

    void Draw(BRect updateRect) override;
    void MouseMoved(BPoint where, uint32 transit, const BMessage* dragged) override;
    void MouseDown(BPoint where) override;

    // Where a tab's processor bars go: its body inside the bevel.
    static BRect CpuBarsFrame(const DockLayout& layout, int32 index);

private:
    void _DrawOuterFrame(rgb_color background);
    void _DrawTab(int32 index);
    void _DrawHandle(BRect handle, rgb_color color, bool highlighted, bool alphaBlended,
                     bool vertical);
    void _DrawCpuBars(BRect frame, rgb_color color);
    void _DrawLabel(BRect body, BString name, rgb_color color);
    void _DrawOverflowMark(BRect frame, bool vertical, rgb_color color);

    const DockModel* fModel;
    const DockScene* fScene;
    DockPointerListener* fListener;
};

#endif // DOCK_VIEW_H
