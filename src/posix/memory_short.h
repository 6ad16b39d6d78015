// Telling a start that failed for want of memory from one that failed for
// another reason, and a little memory held back so that the program can
// still say that memory ran out once it has.
//
// Invariants: the reserve is held from the program's first moment until it
// is released, once; released, it is gone for good. memoryShort() changes
// nothing: what it takes to look, it gives back at once.
#pragma once

// Whether memory is too short for the game: a megabyte of address space
// cannot be had now. A library call that failed while this holds failed for
// want of memory, whatever it says.
bool memoryShort();

// Takes the reserve; false when even that cannot be had.
bool holdMemoryReserve();
// Gives the reserve back, for the words that say memory ran out.
void releaseMemoryReserve();
