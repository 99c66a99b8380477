/*
 * Gives scoped enums bitwise behaviour by casting to the underlying integer type and back. The
 * macro generates operators for one named enum, while the function templates below do their own
 * casts and so work on enums that never used the macro.
 */
#pragma once

#include <type_traits>

// Bitwise operators for an enum class used as a set of flags.
#define ENUM_CLASS_FLAGS(Enum) \
	inline constexpr Enum& operator|=(Enum& Lhs, Enum Rhs) { return Lhs = (Enum)((std::underlying_type_t<Enum>)Lhs | (std::underlying_type_t<Enum>)Rhs); } \
	inline constexpr Enum& operator&=(Enum& Lhs, Enum Rhs) { return Lhs = (Enum)((std::underlying_type_t<Enum>)Lhs & (std::underlying_type_t<Enum>)Rhs); } \
	inline constexpr Enum& operator^=(Enum& Lhs, Enum Rhs) { return Lhs = (Enum)((std::underlying_type_t<Enum>)Lhs ^ (std::underlying_type_t<Enum>)Rhs); } \
	inline constexpr Enum operator|(Enum Lhs, Enum Rhs) { return (Enum)((std::underlying_type_t<Enum>)Lhs | (std::underlying_type_t<Enum>)Rhs); } \
	inline constexpr Enum operator&(Enum Lhs, Enum Rhs) { return (Enum)((std::underlying_type_t<Enum>)Lhs & (std::underlying_type_t<Enum>)Rhs); } \
	inline constexpr Enum operator^(Enum Lhs, Enum Rhs) { return (Enum)((std::underlying_type_t<Enum>)Lhs ^ (std::underlying_type_t<Enum>)Rhs); } \
	inline constexpr bool operator!(Enum E) { return !(std::underlying_type_t<Enum>)E; } \
	inline constexpr Enum operator~(Enum E) { return (Enum)~(std::underlying_type_t<Enum>)E; }

// Contains may combine several bits, and each of them must be set: Flags 6 with Contains 5 gives
// 4, not 5, so the result is false. An empty Contains yields true.
template <typename Enum>
constexpr bool EnumHasAllFlags(Enum Flags, Enum Contains)
{
	using Underlying = std::underlying_type_t<Enum>;
	return ((Underlying)Flags & (Underlying)Contains) == (Underlying)Contains;
}

// One shared bit is enough: 6 and 5 share bit 4, so the result is true. An empty Contains yields
// false, unlike in EnumHasAllFlags.
template <typename Enum>
constexpr bool EnumHasAnyFlags(Enum Flags, Enum Contains)
{
	using Underlying = std::underlying_type_t<Enum>;
	return ((Underlying)Flags & (Underlying)Contains) != 0;
}

template <typename Enum>
void EnumAddFlags(Enum& Flags, Enum FlagsToAdd)
{
	using Underlying = std::underlying_type_t<Enum>;
	Flags = (Enum)((Underlying)Flags | (Underlying)FlagsToAdd);
}

template <typename Enum>
void EnumRemoveFlags(Enum& Flags, Enum FlagsToRemove)
{
	using Underlying = std::underlying_type_t<Enum>;
	// Inverting the mask keeps the other bits: removing 5 from 6 leaves 2, and bits already clear
	// stay clear.
	Flags = (Enum)((Underlying)Flags & ~(Underlying)FlagsToRemove);
}
