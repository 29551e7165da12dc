#include "allocations.hpp"

#include <cerrno>
#include <cstddef>

// Without AddressSanitizer the program's own malloc family stands in front of
// the C library's. AddressSanitizer owns malloc itself, and replacing it there
// would break the sanitizer; its allocator hooks see every allocation instead.

namespace {
bool counting = false;
long allocations = 0;
void CountOne() {
  if (counting) ++allocations;
}
}  // namespace

#if defined(__SANITIZE_ADDRESS__)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                                         void (*)(const volatile void*));
namespace {
const bool hooksInstalled = __sanitizer_install_malloc_and_free_hooks(
    [](const volatile void*, std::size_t) { CountOne(); }, [](const volatile void*) {});
}  // namespace
#else
// NOLINTBEGIN(bugprone-reserved-identifier): glibc's own entry points of its
// allocator, which the counting functions hand each request on to.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);

void* malloc(std::size_t size) noexcept {
  CountOne();
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
  CountOne();
  return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) noexcept {
  CountOne();
  return __libc_realloc(p, size);
}
void* memalign(std::size_t alignment, std::size_t size) noexcept {
  CountOne();
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
  CountOne();
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** p, std::size_t alignment, std::size_t size) noexcept {
  CountOne();
  *p = __libc_memalign(alignment, size);
  return *p != nullptr || size == 0 ? 0 : ENOMEM;
}
}
// NOLINTEND(bugprone-reserved-identifier)
namespace {
const bool hooksInstalled = true;
}  // namespace
#endif

namespace vtseq::test {

bool AllocationCounterLive() { return hooksInstalled; }

void StartCountingAllocations() {
  allocations = 0;
  counting = true;
}

long StopCountingAllocations() {
  counting = false;
  return allocations;
}

}  // namespace vtseq::test
