// The game's own heap, counted: the game's executable replaces the global
// operator new and delete, and every block is put down to the game or to the
// libraries by where the call came from. A call from the game's own machine
// code (everything compiled into the executable: the game, the engine, the
// templates of the C++ library it uses, strings among them) is the game's; a
// call from a shared library (the GL driver's shader compiler, the C++
// library's own compiled code such as paths, the sound library) is the
// libraries'. The interface's
// allocations and the physics library's are the game's too: both are handed
// allocation functions that count there.
//
// Each block carries a 16-byte header with its size and side, so its delete
// takes off what its new put on. Sanitised builds leave new and delete to the
// sanitiser, and nothing is counted.

#include <LinearMath/btAlignedAllocator.h>
#include <imgui.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "MemoryUse.hpp"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VL_HEAP_UNCOUNTED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VL_HEAP_UNCOUNTED 1
#endif
#endif

#ifndef VL_HEAP_UNCOUNTED

// Where the linker puts the executable's first byte and the end of its code.
extern "C" const char __executable_start;
extern "C" const char etext;

namespace {

using vl::heap_detail::Side;

constexpr std::uint32_t kMagic = 0x7a11e7u;

struct alignas(16) Header {
  std::size_t size;
  std::uint32_t offset;  // from the start of the underlying block to the caller's pointer
  std::uint16_t side;
  std::uint16_t magic;
};
static_assert(sizeof(Header) == 16);

Side sideOf(const void* caller) {
  const char* at = static_cast<const char*>(caller);
  return at >= &__executable_start && at < &etext ? Side::Game : Side::Libraries;
}

void* take(std::size_t size, std::size_t align, Side side) noexcept {
  const std::size_t offset = align > sizeof(Header) ? align : sizeof(Header);
  if (size > SIZE_MAX - 2 * offset) return nullptr;
  void* block = offset == sizeof(Header) ? std::malloc(size + offset)
                                         : std::aligned_alloc(offset, (size + offset + offset - 1) / offset * offset);
  if (!block) return nullptr;
  char* user = static_cast<char*>(block) + offset;
  *reinterpret_cast<Header*>(user - sizeof(Header)) = {size, std::uint32_t(offset), std::uint16_t(side),
                                                       std::uint16_t(kMagic)};
  vl::heap_detail::add(side, std::int64_t(size));
  return user;
}

void give(void* p) noexcept {
  if (!p) return;
  char* user = static_cast<char*>(p);
  const Header h = *reinterpret_cast<Header*>(user - sizeof(Header));
  // A block this file did not hand out (none should reach here) goes back as it came.
  if (h.magic != std::uint16_t(kMagic)) return std::free(p);
  vl::heap_detail::add(Side(h.side), -std::int64_t(h.size));
  std::free(user - h.offset);
}

[[gnu::noinline]] void* allocate(std::size_t size, std::size_t align, const void* caller) {
  const Side side = sideOf(caller);
  for (;;) {
    if (void* p = take(size ? size : 1, align, side)) return p;
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

[[gnu::noinline]] void* allocateOrNull(std::size_t size, std::size_t align, const void* caller) noexcept {
  try {
    return allocate(size, align, caller);
  } catch (...) {
    return nullptr;
  }
}

// The interface and the physics library allocate through these.
void* gameAllocate(std::size_t size) noexcept { return take(size ? size : 1, 16, Side::Game); }
void* interfaceAllocate(std::size_t size, void*) { return gameAllocate(size); }
void interfaceFree(void* p, void*) { give(p); }

// Set before main, before either library allocates anything.
const bool kCounting = [] {
  ImGui::SetAllocatorFunctions(interfaceAllocate, interfaceFree, nullptr);
  btAlignedAllocSetCustom(gameAllocate, give);
  vl::heap_detail::setCounting();
  return true;
}();

}  // namespace

#define VL_CALLER __builtin_return_address(0)

void* operator new(std::size_t n) { return allocate(n, 16, VL_CALLER); }
void* operator new[](std::size_t n) { return allocate(n, 16, VL_CALLER); }
void* operator new(std::size_t n, std::align_val_t a) { return allocate(n, std::size_t(a), VL_CALLER); }
void* operator new[](std::size_t n, std::align_val_t a) { return allocate(n, std::size_t(a), VL_CALLER); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return allocateOrNull(n, 16, VL_CALLER); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return allocateOrNull(n, 16, VL_CALLER); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return allocateOrNull(n, std::size_t(a), VL_CALLER);
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return allocateOrNull(n, std::size_t(a), VL_CALLER);
}

void operator delete(void* p) noexcept { give(p); }
void operator delete[](void* p) noexcept { give(p); }
void operator delete(void* p, std::size_t) noexcept { give(p); }
void operator delete[](void* p, std::size_t) noexcept { give(p); }
void operator delete(void* p, std::align_val_t) noexcept { give(p); }
void operator delete[](void* p, std::align_val_t) noexcept { give(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { give(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { give(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { give(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { give(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { give(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { give(p); }

#endif
