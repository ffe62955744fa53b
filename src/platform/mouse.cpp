// mouse.cpp: the interrupt 33h driver: keeps the pointer position and buttons as the
// front end feeds them, clamped to the ranges the program sets.
#include "platform/mouse.h"
#include "platform/feed.h"
#include "platform/host.h"

// ---- state ------------------------------------------------------------------------
static struct {
    int x = 320, y = 175; // as last fed or reset, before clamping
    uint16_t buttons;
    int xmin = 0, xmax = 639, ymin = 0, ymax = 349;
} mouse;
uint64_t Int33Version = 1;

static int Clamp(int value, int min, int max)
{
    return value < min ? min : value > max ? max : value;
}

// A range given the wrong way round is taken the right way round, as drivers do.
static void SetRange(int *min, int *max, uint16_t a, uint16_t b)
{
    *min = a < b ? a : b;
    *max = a < b ? b : a;
}

// What function 3 reads may have changed.
static void Changed()
{
    Int33Version++;
    PollNews++;
}

// ---- operations -----------------------------------------------------------------------
void MouseFeed(int x, int y, uint16_t buttons)
{
    if (x == mouse.x && y == mouse.y && buttons == mouse.buttons)
        return;
    Changed();
    mouse.x = x;
    mouse.y = y;
    mouse.buttons = buttons;
}

static void ReadPosition(MouseRegs *regs)
{
    regs->bx = mouse.buttons;
    regs->cx = uint16_t(Clamp(mouse.x, mouse.xmin, mouse.xmax));
    regs->dx = uint16_t(Clamp(mouse.y, mouse.ymin, mouse.ymax));
}

bool Int33ChangedSincePoll(MouseRegs *regs, uint64_t *seen)
{
    if (*seen == Int33Version)
        return false;
    *seen = Int33Version;
    ReadPosition(regs);
    return true;
}

void Int33(MouseRegs *regs)
{
    if (regs->ax != 0x03 && regs->ax != 0x0F)
        Changed(); // a reset or a range
    switch (regs->ax) {
    case 0x00:
        mouse.x = 320;
        mouse.y = 175;
        mouse.buttons = 0;
        mouse.xmin = 0, mouse.xmax = 639;
        mouse.ymin = 0, mouse.ymax = 349;
        regs->ax = HostHasMouse() ? 0xFFFF : 0;
        regs->bx = HostHasMouse() ? 2 : 0;
        break;
    case 0x03:
        MachinePoll();
        ReadPosition(regs);
        break;
    case 0x07:
        SetRange(&mouse.xmin, &mouse.xmax, regs->cx, regs->dx);
        break;
    case 0x08:
        SetRange(&mouse.ymin, &mouse.ymax, regs->cx, regs->dx);
        break;
    case 0x0F:
        break; // the front ends give absolute positions: the speed moves nothing
    }
}
