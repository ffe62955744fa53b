// scan_anchor.h: the anchor the scan benchmarks measure the run against: the run's scan
// of the same records written as plain C, with no polls, no drawing and no record,
// on records laid out as the program's (scan_anchor.c declares them field by field).
#pragma once
#ifdef __cplusplus
extern "C" {
#endif

// `items` items of the scan from the first element of the list at `elements`, the node
// list at `nodes`, both prepared as a run prepares them; returns a sum of the states
// met, so that nothing is left out.
long ScanAnchor(void *elements, void *nodes, long items);

#ifdef __cplusplus
}
#endif
