#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Templates/TypeHash.h"

enum class EGuidFormats
{
	// "00000000000000000000000000000000"
	Digits,
	// "0123456789abcdef0123456789abcdef"
	DigitsLower,
	// "00000000-0000-0000-0000-000000000000"
	DigitsWithHyphens,
	// "01234567-89ab-cdef-0123-456789abcdef"
	DigitsWithHyphensLower,
	// "{00000000-0000-0000-0000-000000000000}"
	DigitsWithHyphensInBraces,
	// "(00000000-0000-0000-0000-000000000000)"
	DigitsWithHyphensInParentheses,
	// "{0x00000000,0x0000,0x0000,{0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00}}"
	HexValuesInBraces,
	// "00000000-00000000-00000000-00000000"
	UniqueObjectGuid,
};

// A 128-bit globally unique id of four 32-bit words. The text forms print A, B, C, D in that order.
struct FGuid
{
	// User-provided, as the engine's (so not noexcept).
	constexpr FGuid() {}
	constexpr FGuid(uint32 InA, uint32 InB, uint32 InC, uint32 InD) : A(InA), B(InB), C(InC), D(InD) {}
	CORE_API explicit FGuid(const FString& InGuidStr);

	// A random (version 4) id.
	CORE_API static FGuid NewGuid();
	// Reads any of the text forms, told apart by length.
	CORE_API static bool Parse(const FString& GuidString, FGuid& OutGuid);
	CORE_API static bool ParseExact(const FString& GuidString, EGuidFormats Format, FGuid& OutGuid);

	bool IsValid() const { return (A | B | C | D) != 0; }
	void Invalidate() { A = B = C = D = 0; }
	FString ToString(EGuidFormats Format = EGuidFormats::Digits) const
	{
		FString Out;
		AppendString(Out, Format);
		return Out;
	}
	// Appends the text ToString gives to Out.
	CORE_API void AppendString(FString& Out, EGuidFormats Format = EGuidFormats::Digits) const;

	CORE_API uint32& operator[](int32 Index);
	CORE_API const uint32& operator[](int32 Index) const;
	friend bool operator==(const FGuid& X, const FGuid& Y) { return ((X.A ^ Y.A) | (X.B ^ Y.B) | (X.C ^ Y.C) | (X.D ^ Y.D)) == 0; }
	friend bool operator!=(const FGuid& X, const FGuid& Y) { return !(X == Y); }
	friend bool operator<(const FGuid& X, const FGuid& Y)
	{
		return ((X.A < Y.A) ? true : ((X.A > Y.A) ? false : ((X.B < Y.B) ? true : ((X.B > Y.B) ? false : ((X.C < Y.C) ? true : ((X.C > Y.C) ? false : ((X.D < Y.D) ? true : false)))))));
	}
	friend uint32 GetTypeHash(const FGuid& Guid) { return HashCombine(HashCombine(Guid.A, Guid.B), HashCombine(Guid.C, Guid.D)); }

	uint32 A = 0;
	uint32 B = 0;
	uint32 C = 0;
	uint32 D = 0;
};

FORCEINLINE FString LexToString(const FGuid& Value) { return Value.ToString(); }
