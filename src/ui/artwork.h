// artwork.h: every image made once at start-up on the hidden page.
#pragma once

// ---- images (made by BuildArtwork, never released) ------------------------------------
extern void *ElementImage[32]; // white, by image number; null where no image exists
extern void *LiveImage[32];    // green twins; null where none (0, 1, 2, 3, 6, 7: an open
                               // contact is shown energised by its closed form's twin)
extern void *PointerImage;     // 10x5 white arrow head
extern void *CellFrameImage;   // 41x29 white outline, columns 0 and 40 black
extern void *EraseBlock;       // 9x11 light grey
extern void *WiringToolImage;  // 11x10 white filled dot
extern void *NodeImage;        // 5x5 white dot
extern void *LiveNodeImage;    // 5x5 green dot
extern void *RedCrossImage;    // 7x7 light red cross
extern void *GreenCrossImage;  // 7x7 light green cross
extern void *GreenCrossSpare;  // 7x7 block taken with it, for the wiring mode
extern void *BlankCellImage;   // 36x36 black
extern void *HighlightImage59, *HighlightImage90, *HighlightImage131; // 11 high, green

// Image n's conductor column and size, as the artwork table gives them.
struct ImageShape {
    int width, height, conductor;
};
extern const ImageShape ElementImageShape[32]; // width 0 where image n does not exist

// ---- operations -----------------------------------------------------------------------
void BuildArtwork(); // once at start-up, page 1 hidden and active
// A heap block for a width x height image; ends the program with status 1 when
// none can be had.
void *TakeImageBlock(int width, int height);
