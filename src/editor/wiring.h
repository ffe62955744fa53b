// wiring.h: joining nodes with wires and taking connections away.
#pragma once

extern void *WiringScratch; // an 11x11 block taken at start-up, kept for the whole run

void WiringMode(); // main loop: the wiring tool is picked and the pointer enters the area
// A first node waits for its partner: the pointer leaving the area would drop it.
bool WiringPickPending();
void ConnectNodes(int a, int b, int c, int d); // view node positions, first picked first
void DisconnectNodes(int a, int b, int c, int d);
