// A program with one plain window (titled by its argument) and an icon, for the tests of a
// program's first window: it shows the window and waits to be killed.
#include <View.h>
#include <Window.h>

#include <unistd.h>

namespace {

class PanelView : public BView
{
public:
    explicit PanelView(BRect frame) : BView(frame, "panel", B_FOLLOW_ALL_SIDES, B_WILL_DRAW) {}

    void Draw(BRect updateRect) override
    {
        SetHighColor(216, 216, 216);
        FillRect(Bounds());
        SetHighColor(0, 0, 0);
        DrawString("First frame", BPoint(20, 40));
    }
};

} // namespace

int main(int argc, char** argv)
{
    const char* title = argc > 1 ? argv[1] : "First frame";
    BWindow* window = new BWindow(BRect(20, 560, 339, 799), title, B_TITLED_WINDOW,
                                  B_NOT_RESIZABLE | B_NOT_ZOOMABLE);
    window->AddChild(new PanelView(BRect(0, 0, 319, 239)));
    window->Show();
    for (;;)
        pause();
}
