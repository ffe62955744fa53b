// contact_mirror.cpp: contacts linked to their coils and timers by name, terminal
// markings, and the list of devices, each in one walk of the element list.
#include "shell/print/contact_mirror.h"
#include "platform/cp737.h"
#include <algorithm>
#include <map>

static std::string NameKey(const Element *e)
{
    return std::string(e->Name.ch, std::min<int>(e->Name.len, 3));
}

// A contact's drivers by kind: 0 and 8 a coil (16-22), the timer contacts their timer.
static int DriverClass(int kind)
{
    switch (kind % 8) {
    case ContactNO:
        return Coil;
    case OnDelayContactNO:
        return OnDelayTimer;
    case OffDelayContactNO:
        return OffDelayTimer;
    case IntervalContactNO:
        return IntervalTimer;
    case PulseContactNO:
        return PulseTimer;
    default:
        return -1;
    }
}

static int ClassOf(int kind)
{
    return kind >= Coil && kind <= CoilDoubleStroke ? Coil : kind;
}

static bool TimedContact(int kind)
{
    int k = kind % 8;
    return kind < Coil && k != ContactNO && k != LimitSwitchNO && k != ThermalContactNO &&
           k != PushButtonNO;
}

DeviceTable BuildDeviceTable()
{
    DeviceTable t;
    // The first element of each name and class that may drive a contact, and the first
    // interval or pulse timer of each name.
    std::map<std::pair<std::string, int>, const Element *> first;
    std::map<std::string, int> renamed;
    for (const Element *e = data_list; e; e = e->Next) {
        std::string key = NameKey(e);
        first.emplace(std::make_pair(key, ClassOf(e->OrigKind)), e);
        if (e->OrigKind == IntervalTimer || e->OrigKind == PulseTimer)
            renamed.emplace(key, e->OrigKind);
    }
    std::map<std::string, size_t> device_of;
    std::map<std::string, int> sequence;
    for (const Element *e = data_list; e; e = e->Next) {
        std::string key = NameKey(e);
        ElementMarks m{"", "", e->OrigKind, nullptr};
        auto timer = renamed.find(key);
        if (timer != renamed.end() && (m.kind == ContactNO || m.kind == ContactNC))
            m.kind = uint8_t(m.kind + (timer->second == IntervalTimer ? 4 : 5));
        int driver = DriverClass(m.kind);
        if (m.kind < Coil && driver >= 0) {
            auto d = first.find({key, driver});
            if (d != first.end()) {
                m.driver = d->second;
                t.mirror[m.driver].push_back(e);
            }
        }
        if (!key.empty()) {
            if (m.kind >= Coil) {
                bool coil = m.kind <= PulseTimer;
                m.top = coil ? "A1" : "X1";
                m.bottom = coil ? "A2" : "X2";
            } else if (m.kind % 8 == ThermalContactNO) {
                m.top = ClosedAtRest(m.kind) ? "95" : "97";
                m.bottom = ClosedAtRest(m.kind) ? "96" : "98";
            } else {
                int n = ++sequence[key];
                int function = (TimedContact(m.kind) ? 5 : 1) + (ClosedAtRest(m.kind) ? 0 : 2);
                m.top = std::to_string(n * 10 + function);
                m.bottom = std::to_string(n * 10 + function + 1);
            }
            auto [at, added] = device_of.emplace(key, t.devices.size());
            if (added)
                t.devices.push_back({Cp737ToUtf8(key), e, {}});
            Device &d = t.devices[at->second];
            d.elements.push_back(e);
            if (e->OrigKind >= Coil && d.main->OrigKind < Coil)
                d.main = e;
        }
        t.marks.emplace(e, m);
    }
    std::sort(t.devices.begin(), t.devices.end(),
              [](const Device &a, const Device &b) { return a.name < b.name; });
    return t;
}

const char *DeviceKindText(int kind)
{
    static const char *const texts[32] = {
        "auxiliary contact",
        "on-delay contact",
        "off-delay contact",
        "limit switch",
        "interval contact",
        "pulse contact",
        "thermal overload",
        "push-button",
        "auxiliary contact",
        "on-delay contact",
        "off-delay contact",
        "limit switch",
        "interval contact",
        "pulse contact",
        "thermal overload",
        "push-button",
        "contactor coil",
        "coil, two windings",
        "coil, linked",
        "coil, pulse-operated",
        "undervoltage coil",
        "coil, linked, delayed",
        "coil, double",
        "on-delay timer",
        "off-delay timer",
        "interval timer",
        "pulse timer",
        "signal lamp",
        "horn",
        "bell",
        "siren",
        "lamp on a box",
    };
    return kind >= 0 && kind < 32 ? texts[kind] : "";
}
