/* scan_anchor.c: the run's scan of elements and nodes in merged order, one item a pass,
   as plain C: the steps of the run without polls, drawing, timers or a record. Its
   records are the program's, field for field. */
#include "scan_anchor.h"

#include <stddef.h>
#include <stdint.h>

struct AElement {
    struct AElement *Next;
    uint8_t len, ch[3];
    int16_t Posx, Posy;
    uint8_t Idle, Kind, nn, OrigKind;
    uint16_t Upcon, Downcon;
    uint8_t OnDone, OffDone;
    int16_t Delay;
    uint8_t TgtSec, TgtHund;
    uint16_t TgtDay;
    struct AElement *Driver;
};

struct ANode {
    struct ANode *Partner, *Next;
    uint16_t x, y, downcon;
    uint8_t Idle, ViaWire, Fed, nn;
};

static int IsOpen(uint8_t kind)
{
    return kind <= 7;
}

/* Plain contacts follow their driver; the other kinds are left alone here. */
static void Actuate(struct AElement *e)
{
    if (e->Kind != 0 && e->Kind != 8)
        return;
    int on = e->len != 0 && e->Driver && e->Driver->Idle == 0;
    if (on && !e->OnDone) {
        e->OnDone = 1;
        e->OffDone = 0;
        e->Kind = e->OrigKind < 8 ? e->OrigKind + 8 : e->OrigKind - 8;
    } else if (!on && !e->OffDone && e->Kind != e->OrigKind) {
        e->OffDone = 1;
        e->OnDone = 0;
        e->Kind = e->OrigKind;
    }
}

/* Where the last fields stand; wide_scan.cpp asserts the same of the program's records. */
_Static_assert(offsetof(struct AElement, Driver) == sizeof(void *) + 24, "as Element");
_Static_assert(offsetof(struct ANode, nn) == 2 * sizeof(void *) + 9, "as Node");

long ScanAnchor(void *elements, void *nodes, long items)
{
    struct AElement *first = elements, *e = first;
    struct ANode *node_list = nodes, *n = node_list;
    int node_step = n && !((e->Posx != n->x - 1) ? e->Posx < n->x - 1 : e->Posy < n->y);
    uint8_t cut = e->Posy != 0, bridge = 0;
    uint16_t bx = 0, by = 0;
    long sum = 0;
    for (long k = 0; k < items; k++) {
        if (!node_step) {
            Actuate(e);
            if (e->Posy == 0) {
                e->Idle = IsOpen(e->Kind);
                cut = e->Idle;
            } else if (IsOpen(e->Kind) || cut == 1) {
                e->Idle = 1;
                cut = 1;
            } else {
                e->Idle = 0;
            }
            sum += e->Idle;
            node_step = e->nn == 0;
            struct AElement *done = e;
            if (!e->Next) {
                e = first;
                if (done->nn == 1 || n->x - 1 != done->Posx)
                    cut = 1;
            } else {
                struct AElement *next = e->Next;
                if (done->nn == 1 && done->Posx == next->Posx && done->Downcon < next->Posy)
                    cut = 1;
                if (done->Posx != next->Posx) {
                    if (next->Posy != 0 && done->nn != 0)
                        cut = 1;
                    if (done->nn == 0 && n && n->x - 1 != done->Posx)
                        cut = 1;
                }
                e = next;
            }
            if (done->nn == 0 && n && n->x - 1 == done->Posx) {
                int at_bottom = n->y == done->Posy + 1;
                int wire_end = done->Downcon > done->Posy && done->Downcon == n->y;
                if (!at_bottom && !wire_end)
                    cut = 1;
            }
            continue;
        }
        struct ANode *r = n->Partner;
        if (n->Next && n->Next->x == n->x && n->Next->y == n->y && cut == 1 && bridge == 0) {
            for (struct ANode *m = n; m && m->x == n->x && m->y == n->y && !bridge; m = m->Next)
                if (m->Partner->Fed == 1 && m->Partner->Idle == 0) {
                    bridge = 1;
                    bx = n->x;
                    by = n->y;
                }
        }
        if (cut == 1) {
            if (r->Fed == 1) {
                n->Idle = r->Idle;
            } else if (r->ViaWire == 0) {
                n->Idle = 1;
                n->ViaWire = 0;
            } else {
                n->Idle = 0;
            }
            n->Fed = 0;
        } else {
            n->Idle = 0;
            n->Fed = 1;
            n->ViaWire = 0;
        }
        if (bridge == 1) {
            n->Idle = 0;
            n->ViaWire = 1;
        }
        sum += n->Idle;
        if (bridge == 0)
            cut = n->Idle;
        node_step = n->nn == 0;
        struct ANode *last = n;
        n = n->Next ? n->Next : node_list;
        if (bridge == 1 && (n->x != bx || n->y != by)) {
            cut = 0;
            bridge = 0;
        }
        if (last->nn == 0) {
            if (n->x != last->x || n->y != last->downcon || (n->y != last->y && n->downcon < n->y))
                cut = 1;
        } else if (e->Posx == last->x - 1) {
            int at_point = e->Posy == last->y;
            int wire_end = last->downcon > last->y && last->downcon == e->Posy;
            if (!at_point && !wire_end)
                cut = 1;
        } else if (e->Posy != 0) {
            cut = 1;
        }
    }
    return sum;
}
