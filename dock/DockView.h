// Draws the dock: its background colour, an outer frame when asked for, each tab as a
// handle in its frame colour with its name on it, and a mark for the tabs that do not fit.
#ifndef DOCK_VIEW_H
#define DOCK_VIEW_H

#include <View.h>

class DockModel;

class DockView : public BView
{
public:
    // The model belongs to the window and outlives the view.
    DockView(BRect frame, const DockModel* model);

    void Draw(BRect updateRect) override;

private:
    void _DrawHandle(BRect frame, const char* name, rgb_color color);
    void _DrawOverflowMark(BRect frame, bool vertical, rgb_color color);

    const DockModel* fModel;
};

#endif // DOCK_VIEW_H
