// circuit_records.h: the record layouts both circuit files share with their reader
// and their writer: record sizes, the element file's header, 16-bit little-endian numbers.
#pragma once
#include <cstdint>

enum { ElementRecordSize = 13, NodeRecordSize = 10 };
enum { RecordsPerBlock = 4096 }; // records go to and from the disk in blocks of this many

inline const uint8_t CircuitHeader[ElementRecordSize] = {3, '@', '#', '$'};

inline void Put16(uint8_t *at, uint16_t v)
{
    at[0] = uint8_t(v);
    at[1] = uint8_t(v >> 8);
}

inline uint16_t Get16(const uint8_t *at)
{
    return uint16_t(at[0] | at[1] << 8);
}
