// circuit.h: the circuit: element and node records, their two lists, the grid's
// bookkeeping, and the operations that add to the lists or take from them.
#pragma once
#include <cstdint>
#include <type_traits>

// ---- element kinds ------------------------------------------------------------------
// Kinds 0-7 are contacts open at rest, k + 8 the same contact closed at rest;
// 16-31 are loads and stand only on the neutral row.
enum ElementKind : uint8_t {
    ContactNO = 0,
    OnDelayContactNO = 1,
    OffDelayContactNO = 2,
    LimitSwitchNO = 3,
    IntervalContactNO = 4,
    PulseContactNO = 5,
    ThermalContactNO = 6,
    PushButtonNO = 7,
    ContactNC = 8,
    OnDelayContactNC = 9,
    OffDelayContactNC = 10,
    LimitSwitchNC = 11,
    IntervalContactNC = 12,
    PulseContactNC = 13,
    ThermalContactNC = 14,
    PushButtonNC = 15,
    Coil = 16,
    CoilTwoStrokes = 17,
    CoilLinked = 18,
    CoilPulseMark = 19,
    CoilUnderVoltage = 20,
    CoilLinkedHourglass = 21,
    CoilDoubleStroke = 22,
    OnDelayTimer = 23,
    OffDelayTimer = 24,
    IntervalTimer = 25,
    PulseTimer = 26,
    Lamp = 27,
    Horn = 28,
    Bell = 29,
    Siren = 30,
    LampOnBox = 31,
};
enum { TimerHeld = 25, TimerIdle = 26 }; // values of TgtHour besides 0-23

bool IsContactKind(int kind);     // 0, 8, 1, 9, 2, 10, 4, 12, 5, 13: the variant with Driver
inline bool IsTimerKind(int kind) // 23 to 26: the variant with a time
{
    return kind >= OnDelayTimer && kind <= PulseTimer;
}
bool IsLoadKind(int kind); // 16 to 31

// ---- records --------------------------------------------------------------------------
struct PString3 { // a name: length byte and 3 code page 737 characters
    uint8_t len;
    char ch[3];
};

// Fields stand in the order that wastes the fewest bytes: a large circuit holds millions.
struct Element {
    Element *Next;
    PString3 Name;
    int16_t Posx, Posy; // column, row
    uint8_t Idle;       // 1 not energised, 0 energised
    uint8_t Kind;       // current kind; a run may change it
    uint8_t nn;         // 1: the next item of the scan is the next element
    uint8_t OrigKind;   // kind at rest
    uint16_t Upcon;     // always 0
    uint16_t Downcon;   // row a vertical wire from the bottom stub reaches; 0 none
    // Variant part: contacts use OnDone, OffDone, Driver; timers use the Tgt fields
    // and Delay. The flags of a contact share their bytes with the hour and minute of
    // a timer; only the fields of the element's kind have meaning.
    union {
        struct {
            uint8_t OnDone, OffDone;
        };
        struct {
            uint8_t TgtHour, TgtMin;
        };
    };
    int16_t Delay; // seconds
    uint8_t TgtSec, TgtHund;
    uint16_t TgtDay; // days since the run started, so targets never wrap
    Element *Driver;
};

struct Node {
    Node *Partner;
    Node *Next;
    uint16_t x, y;    // absolute node column and row
    uint16_t downcon; // node row a vertical wire reaches; equal to y when none
    uint8_t Idle;
    uint8_t ViaWire;
    uint8_t Fed;
    uint8_t nn; // 1: the next item of the scan is the current element
};

// ---- the lists of the records' fields ---------------------------------------------------
// What an edit compares (list_changes.cpp), the recovery copy's fingerprint
// (recovery_copy.cpp) and the file records (circuit_file.cpp) name the fields one by
// one, and each asserts this. A field added to a record stops the build here until each
// of those lists has been looked at and this is brought up to date with the record.
constexpr bool RecordFieldsListed()
{
    // Node's fields one by one: a binding for each.
    Node node{};
    [[maybe_unused]] auto &[Partner, Next, x, y, downcon, Idle, ViaWire, Fed, nn] = node;
    // Every byte of an Element is one of its fields, so that a new one makes it longer.
    return std::has_unique_object_representations_v<Element> &&
           sizeof(Element) == 2 * sizeof(void *) + 24;
}
static_assert(RecordFieldsListed());

// ---- state ----------------------------------------------------------------------------
extern Element *data_list; // head of the element list, ordered by (Posx, Posy)
extern Element *FirstElement, *LastElement;
extern Node *Node_list;     // head of the node list, ordered by (x, y)
extern uint16_t NeutralRow; // the loads' row; 7 at start, never less
extern int16_t ViewColumnPage, ViewRowPage;
extern uint8_t CircuitSaved; // 1 while the lists hold no unsaved change
// Changes no file holds: CircuitSaved is 0 with a circuit in the lists. Exit and New ask
// to save them first, the title marks them, and leaving the page asks.
bool CircuitUnsaved();

// ---- operations -------------------------------------------------------------------------
// Every change that the editor, Refresh, a run or Save makes to the lists, their heads
// and NeutralRow goes through these: each notes what it changes for the history
// (list_changes.h). Loading and New build the lists afresh and start the history anew.
// A run's own state (Kind, Idle, Fed, ViaWire, the contacts' and timers' flags) it
// writes directly, unnoted: the run puts every record back at rest when it ends, as it
// found it (ResetRunState), and no step of the history runs while it goes on.
// Puts an element into the cell, as a new record or over the one that stands there.
void StoreElement(const char *name, int16_t column, int16_t row, int16_t time, uint8_t kind);
// Adds the two partnered nodes of a connection between absolute node positions.
void AddConnection(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2);
// Takes n and its partner out of Node_list and releases both.
void RemoveConnection(Node *n);
// Takes e out of data_list and releases it; pred is the element before it, or e at the head.
void RemoveElement(Element *e, Element *pred);
// Releases every element and every node; both lists and the faults become empty. Whoever builds the
// lists afresh after it starts the history afresh too (history.h).
void ClearCircuit();
// One field of a record in the lists, or the neutral row; nothing when it holds the value.
void SetElementDowncon(Element *e, uint16_t row);
void SetElementRow(Element *e, int16_t row);
void SetOrigKind(Element *e, uint8_t kind);
void SetElementScan(Element *e, uint8_t nn);
void SetNodeDowncon(Node *n, uint16_t row);
void SetNodeScan(Node *n, uint8_t nn);
void SetNeutralRow(uint16_t row);

// Name helpers: a text of up to 3 characters and back.
void SetName(PString3 *name, const char *text);
bool SameName(const PString3 &a, const PString3 &b);
