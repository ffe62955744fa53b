// contact_mirror.h: the circuit's devices as a drawing office lists them: which contacts
// each coil or timer operates (by name, as a run links them), each element's terminal
// markings, and every device with its elements.
#pragma once
#include "circuit/circuit.h"
#include <string>
#include <unordered_map>
#include <vector>

struct ElementMarks {
    std::string top, bottom; // terminal markings at the upper and lower lead, "" for none
    uint8_t kind;            // the kind drawn: a contact named after an interval or pulse
                             // timer as the run will make it
    const Element *driver;   // the coil or timer operating a contact, or none
};

struct Device {
    std::string name;                      // UTF-8
    const Element *main;                   // its coil, timer or load, else its first element
    std::vector<const Element *> elements; // in list order, that is path order
};

struct DeviceTable {
    std::unordered_map<const Element *, ElementMarks> marks;
    // For each coil or timer that operates contacts, those contacts in path order.
    std::unordered_map<const Element *, std::vector<const Element *>> mirror;
    std::vector<Device> devices; // the named ones, by name
};

// Reads the lists once; changes nothing.
DeviceTable BuildDeviceTable();
// Closed at rest: contacts of kinds 8 to 15.
inline bool ClosedAtRest(int kind)
{
    return kind >= ContactNC && kind <= PushButtonNC;
}
// What a kind is, for the device list: "contactor coil", "push-button", ...
const char *DeviceKindText(int kind);
