#pragma once

#include "HAL/Platform.h"

// Allocation policies are accepted for source compatibility; every container here allocates on the heap.
template <int IndexSize>
class TSizedDefaultAllocator {};
using FDefaultAllocator = TSizedDefaultAllocator<32>;
class FDefaultSetAllocator {};
template <uint32 NumInlineElements, typename SecondaryAllocator = FDefaultAllocator>
class TInlineAllocator {};
template <uint32 NumInlineElements>
class TFixedAllocator {};
using FHeapAllocator = FDefaultAllocator;
