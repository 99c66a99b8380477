#pragma once

#include "HAL/Platform.h"

// Allocation policies are accepted for source compatibility; every container here allocates on the heap.
class FDefaultAllocator {};
class FDefaultSetAllocator {};
template <uint32 NumInlineElements, typename SecondaryAllocator = FDefaultAllocator>
class TInlineAllocator {};
template <uint32 NumInlineElements>
class TFixedAllocator {};
using FHeapAllocator = FDefaultAllocator;
