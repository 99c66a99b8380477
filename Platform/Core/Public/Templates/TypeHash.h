/*
 * Reduces integers, enums, pointers and floating-point values to 32-bit hashes and mixes two
 * hashes into one. Both combiners depend on argument order, so fields must be combined in a fixed
 * sequence.
 */
#pragma once

#include "HAL/Platform.h"
#include <type_traits>

FORCEINLINE constexpr uint32 HashCombine(uint32 A, uint32 C)
{
	// Bob Jenkins' mix, as the engine's HashCombine.
	uint32 B = 0x9e3779b9;
	A += B;
	A -= B; A -= C; A ^= (C >> 13);
	B -= C; B -= A; B ^= (A << 8);
	C -= A; C -= B; C ^= (B >> 13);
	A -= B; A -= C; A ^= (C >> 12);
	B -= C; B -= A; B ^= (A << 16);
	C -= A; C -= B; C ^= (B >> 5);
	A -= B; A -= C; A ^= (C >> 3);
	B -= C; B -= A; B ^= (A << 10);
	C -= A; C -= B; C ^= (B >> 15);
	return C;
}

FORCEINLINE constexpr uint32 HashCombineFast(uint32 A, uint32 B)
{
	return A ^ (B + 0x9e3779b9 + (A << 6) + (A >> 2));
}

template <typename T>
FORCEINLINE std::enable_if_t<std::is_integral_v<T> || std::is_enum_v<T>, uint32> GetTypeHash(T Value)
{
	const uint64 V = static_cast<uint64>(Value);
	// The product is taken before the XOR: int32 -1 sign-extends and gives 0xFFFFFFFF ^ 0xFFFFFFE9
	// = 22.
	return static_cast<uint32>(V) ^ static_cast<uint32>(V >> 32) * 23;
}

FORCEINLINE uint32 GetTypeHash(const void* Ptr)
{
	// Drops the low four bits, so 0x1000 and 0x1008 hash alike.
	const UPTRINT V = reinterpret_cast<UPTRINT>(Ptr) >> 4;
	return static_cast<uint32>(V) ^ static_cast<uint32>(static_cast<uint64>(V) >> 32);
}

template <typename T>
FORCEINLINE uint32 GetTypeHash(T* Ptr)
{
	return GetTypeHash(static_cast<const void*>(Ptr));
}

FORCEINLINE uint32 GetTypeHash(float Value)
{
	union { float F; uint32 U; } Bits{Value};
	// 0.0f and -0.0f compare equal but differ in bits, so both must hash to 0.
	return Value == 0.0f ? 0u : Bits.U;
}

FORCEINLINE uint32 GetTypeHash(double Value)
{
	union { double D; uint64 U; } Bits{Value};
	return Value == 0.0 ? 0u : GetTypeHash(Bits.U);
}
