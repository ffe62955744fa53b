// office_symbols.cpp: each kind's symbol, upright, the current running top to bottom.
#include "shell/print/office_symbols.h"
#include "circuit/circuit.h"
#include <algorithm>

namespace
{
// Drawing about the symbol's centre (cx, cy) in units of `s` points.
struct Pen {
    VectorPage *page;
    double cx, cy, s;
    double Width() const { return SymbolPen * std::min(1.0, s); }
    void Line(double x1, double y1, double x2, double y2, double dash = 0) const
    {
        PenLine(page, cx + s * x1, cy + s * y1, cx + s * x2, cy + s * y2, Width(), dash * s);
    }
    void Poly(std::initializer_list<std::pair<double, double>> points, bool closed,
              bool filled = false) const
    {
        std::vector<PathStep> steps;
        for (auto [x, y] : points)
            steps.push_back({steps.empty() ? PathMove : PathLine, cx + s * x, cy + s * y, 0, 0, 0});
        PenPath(page, steps, Width(), closed, filled);
    }
    void Box(double x, double y, double w, double h, bool filled = false) const
    {
        PenRect(page, cx + s * x, cy + s * y, s * w, s * h, Width(), filled);
    }
    void Circle(double x, double y, double r) const
    {
        PenCircle(page, cx + s * x, cy + s * y, s * r, Width());
    }
    void Arc(double x, double y, double r, double from, double to) const
    {
        PenArc(page, cx + s * x, cy + s * y, s * r, from, to, Width());
    }
};
} // namespace

// ---- contacts -------------------------------------------------------------------------
// Fixed contacts 8 units above and below the centre; the blade rises from the lower
// one to the left (open) or past the upper one's hook to the right (closed). Returns
// the blade's middle, where an actuator's link starts.
static double Contact(const Pen &p, bool closed)
{
    if (closed) {
        p.Line(0, 8, 7, -10);
        p.Line(0, -8, 7, -8);
        return 3.5;
    }
    p.Line(0, 8, -7, -10);
    return -3.5;
}

enum { ActuatorX = -16, LinkY = -1 };

static void Link(const Pen &p, double blade_x, double to_x)
{
    p.Line(blade_x, LinkY, to_x, LinkY, 1.5);
}

static void PushActuator(const Pen &p, double blade_x)
{
    Link(p, blade_x, ActuatorX);
    p.Poly({{ActuatorX + 3, LinkY - 4},
            {ActuatorX, LinkY - 4},
            {ActuatorX, LinkY + 4},
            {ActuatorX + 3, LinkY + 4}},
           false);
}

static void LimitActuator(const Pen &p, double blade_x)
{
    p.Poly({{blade_x, LinkY - 3}, {blade_x - 5, LinkY}, {blade_x, LinkY + 3}}, false);
}

static void ThermalActuator(const Pen &p, double blade_x)
{
    Link(p, blade_x, ActuatorX);
    p.Poly({{ActuatorX, LinkY},
            {ActuatorX, LinkY - 3},
            {ActuatorX - 4, LinkY - 3},
            {ActuatorX - 4, LinkY + 3},
            {ActuatorX - 8, LinkY + 3},
            {ActuatorX - 8, LinkY}},
           false);
}

// The delay's arc on the link: opening toward the blade when the contact is delayed as
// it is operated, away from it when it is delayed as it is let go.
static void DelayActuator(const Pen &p, double blade_x, bool on_delay)
{
    Link(p, blade_x, ActuatorX + 4);
    if (on_delay)
        p.Arc(ActuatorX, LinkY, 4, 270, 450);
    else
        p.Arc(ActuatorX + 8, LinkY, 4, 90, 270);
    p.Line(ActuatorX + 4, LinkY - 4, ActuatorX + 4, LinkY + 4);
}

// ---- coils and loads ------------------------------------------------------------------
static void CoilMark(const Pen &p, int kind)
{
    switch (kind) {
    case CoilTwoStrokes:
        p.Line(-5, 6, -1, -6);
        p.Line(1, 6, 5, -6);
        break;
    case CoilLinked:
        p.Line(-12, 0, -18, 0, 1.5);
        p.Poly({{-18, -3}, {-18, 3}, {-23, 0}}, true);
        break;
    case CoilPulseMark:
        p.Poly({{-7, 3}, {-3, 3}, {-3, -3}, {3, -3}, {3, 3}, {7, 3}}, false);
        break;
    case CoilUnderVoltage:
        PenText(p.page, p.cx, p.cy + 2.5 * p.s, 7 * p.s, "U<", AnchorMiddle);
        break;
    case CoilLinkedHourglass:
        p.Line(-12, 6, 12, -6);
        p.Line(-12, 0, -18, 0, 1.5);
        p.Poly({{-18, -4}, {-24, -4}, {-18, 4}, {-24, 4}}, true);
        break;
    case CoilDoubleStroke:
        p.Line(-12, 4, 4, -6);
        p.Line(-4, 6, 12, -4);
        break;
    default:
        break;
    }
}

// A timer's coil: the coil with a box beside it that says its kind: crossed for an
// on-delay (slow to operate), filled for an off-delay (slow to release), a pulse for
// the interval timer, a short one for the pulse timer.
static void TimerMark(const Pen &p, int kind)
{
    p.Box(-20, -6, 8, 12, kind == OffDelayTimer);
    if (kind == OnDelayTimer) {
        p.Line(-20, -6, -12, 6);
        p.Line(-20, 6, -12, -6);
    } else if (kind == IntervalTimer) {
        p.Poly({{-19, 3}, {-18, 3}, {-18, -3}, {-14, -3}, {-14, 3}, {-13, 3}}, false);
    } else if (kind == PulseTimer) {
        p.Poly({{-19, 3}, {-17, 3}, {-17, -3}, {-15, -3}, {-15, 3}, {-13, 3}}, false);
    }
}

static void LampMark(const Pen &p, double y, double r)
{
    double d = r * 0.7071;
    p.Circle(0, y, r);
    p.Line(-d, y - d, d, y + d);
    p.Line(-d, y + d, d, y - d);
}

// How far above and below the centre the symbol reaches, where its leads end.
static double Reach(int kind)
{
    if (kind < Coil)
        return 8;
    if (kind <= PulseTimer)
        return 6;
    return kind == LampOnBox ? 8 : 7;
}

void DrawSymbol(VectorPage *page, int kind, double cx, double top, double bottom, double scale)
{
    Pen p{page, cx, (top + bottom) / 2, scale};
    double reach = Reach(kind) * scale;
    PenLine(page, cx, top, cx, p.cy - reach, p.Width());
    PenLine(page, cx, p.cy + reach, cx, bottom, p.Width());
    if (kind < Coil) {
        double blade = Contact(p, kind >= ContactNC);
        switch (kind % 8) {
        case PushButtonNO:
            PushActuator(p, blade);
            break;
        case LimitSwitchNO:
            LimitActuator(p, blade);
            break;
        case ThermalContactNO:
            ThermalActuator(p, blade);
            break;
        case OnDelayContactNO:
        case OffDelayContactNO:
            DelayActuator(p, blade, kind % 8 == OnDelayContactNO);
            break;
        default:
            break;
        }
        return;
    }
    if (kind <= PulseTimer) {
        p.Box(-12, -6, 24, 12);
        if (IsTimerKind(kind))
            TimerMark(p, kind);
        else
            CoilMark(p, kind);
        return;
    }
    switch (kind) {
    case Lamp:
        LampMark(p, 0, 7);
        break;
    case Horn:
        p.Box(-4, -7, 8, 5);
        p.Poly({{-4, -2}, {-9, 7}, {9, 7}, {4, -2}}, false);
        break;
    case Bell:
        p.Arc(0, 2, 9, 180, 360);
        p.Line(-9, 2, 9, 2);
        p.Line(0, 2, 0, 7);
        break;
    case Siren:
        p.Line(-9, 3, 9, 3);
        p.Poly({{-6, 3}, {0, -7}, {6, 3}}, false);
        p.Line(0, 3, 0, 7);
        break;
    default: // the lamp on its box
        p.Box(-7, 2, 14, 6);
        LampMark(p, -3, 5);
        break;
    }
}
