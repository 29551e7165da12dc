// Counts the heap allocations of the program: malloc and its family, and so
// operator new, which allocates through them. Linking a test that calls
// AllocationsOf puts the counter in front of the C library's allocator (or,
// under AddressSanitizer, which owns malloc itself, into its allocator
// hooks).
#pragma once

namespace vtseq::test {

// False when the counter is not in place; a count of zero then means nothing.
bool AllocationCounterLive();

void StartCountingAllocations();
long StopCountingAllocations();  // the number since the start

// The number of heap allocations that calls makes.
template <typename F>
long AllocationsOf(F calls) {
  StartCountingAllocations();
  calls();
  return StopCountingAllocations();
}

}  // namespace vtseq::test
