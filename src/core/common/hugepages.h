#pragma once

#include <cstddef>

namespace qv {

// Asks the system to back a large buffer with huge pages. Filling tens of megabytes of fresh
// memory page by page costs more than the computation that fills it. A hint only: the buffer and
// its contents are the same either way, and nothing happens where the system has no such pages.
void adviseHugePages(const void* data, std::size_t bytes);

}  // namespace qv
