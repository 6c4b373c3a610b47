#pragma once

#include <cstddef>
#include <vector>

namespace qv {

// Asks the system to back a large buffer with huge pages. Filling tens of megabytes of fresh
// memory page by page costs more than the computation that fills it. A hint only: the buffer and
// its contents are the same either way, and nothing happens where the system has no such pages.
void adviseHugePages(const void* data, std::size_t bytes);

// Reserves room for `count` values, backed by huge pages where the system has them.
template <class T>
void reserveHuge(std::vector<T>& values, std::size_t count)
{
    values.reserve(count);
    adviseHugePages(values.data(), values.capacity() * sizeof(T));
}

}  // namespace qv
