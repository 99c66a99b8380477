/*
 * Keeps an enum value in a single uint8 and converts to and from the enum, so it can take the
 * enum's place wherever the values fit a byte.
 */
#pragma once

#include "CoreTypes.h"
#include "Templates/TypeHash.h"

/** An enum value stored in one byte, as reflected enum members of old-style enums are. */
template <class InEnumType>
class TEnumAsByte
{
public:
	using EnumType = InEnumType;

	constexpr TEnumAsByte() = default;
	TEnumAsByte(const TEnumAsByte&) = default;
	TEnumAsByte& operator=(const TEnumAsByte&) = default;
	constexpr TEnumAsByte(EnumType InValue) : Value(static_cast<uint8>(InValue)) {}
	/* The cast keeps only the low eight bits: 300 is stored as 44. */
	explicit constexpr TEnumAsByte(int32 InValue) : Value(static_cast<uint8>(InValue)) {}
	explicit constexpr TEnumAsByte(uint8 InValue) : Value(InValue) {}

	constexpr bool operator==(EnumType InValue) const { return static_cast<EnumType>(Value) == InValue; }
	constexpr bool operator==(TEnumAsByte InValue) const { return Value == InValue.Value; }
	constexpr operator EnumType() const { return static_cast<EnumType>(Value); }
	constexpr EnumType GetValue() const { return static_cast<EnumType>(Value); }
	constexpr uint8 GetIntValue() const { return Value; }

	/* Hashes the byte alone, so two wrappers that compare equal hash equally. */
	friend uint32 GetTypeHash(const TEnumAsByte& Enum) { return GetTypeHash(Enum.Value); }

private:
	uint8 Value = 0;
};
