// changed_rows.cpp: which rows of the shown picture a front end has to put on its screen
// again, against the copy of the picture it last put there.
#include "front/changed_rows.h"
#include <cstring>

void ChangedRows(const uint8_t (*kept)[ShownWidth], const uint8_t *pixels, int *top, int *bottom)
{
    int t = 0, b = ShownHeight;
    while (t < b && !memcmp(kept[t], pixels + t * ShownWidth, ShownWidth))
        t++;
    while (b > t && !memcmp(kept[b - 1], pixels + (b - 1) * ShownWidth, ShownWidth))
        b--;
    *top = t;
    *bottom = b;
}
