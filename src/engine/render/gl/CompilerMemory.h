#pragma once

namespace engine {

// What the graphics driver's shader compiler leaves in the process. A software rasteriser compiles
// each form of a program on the CPU, and with an empty shader cache (a player's first run) that is
// tens of megabytes a form of short-lived blocks among the few it keeps: what is freed stays with the
// C library's allocator, in the pages between the kept blocks, unless handed back.

// Fixes where the C library's allocator takes blocks from, which it would otherwise move as large
// blocks are freed: blocks of 1 MiB and more (textures) come from the system and go straight back;
// smaller ones, among them the vertices the rasteriser shades for each draw (a few hundred KiB, every
// frame), are reused from the heap, whose top goes back to the system only past 32 MiB free (a
// frame's rasteriser memory comes and goes there), so that no frame faults in fresh pages. What
// compiling frees goes back through ReturnFreedPages. Once, before the first program is built.
void SetAllocatorThresholds();

// The whole pages of freed memory go back to the system: after a form is compiled.
void ReturnFreedPages();

}  // namespace engine
