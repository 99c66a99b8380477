#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Internationalization/TextComparison.h"
#include "UObject/NameTypes.h"

// Display text. Localisation is not part of the stand-in: a text is its source string.
class FText
{
public:
	CORE_API FText();
	FText(const FText&) = default;
	FText& operator=(const FText&) = default;
	CORE_API FText(FText&& Other);
	CORE_API FText& operator=(FText&& Other);

	[[nodiscard]] static CORE_API FText FromString(const WIDECHAR* String);
	[[nodiscard]] static CORE_API FText FromString(const FString& String);
	[[nodiscard]] static CORE_API FText FromString(FString&& String);
	static FText FromName(const FName& Name) { return FromString(Name.ToString()); }
	static FText AsCultureInvariant(const FString& String) { return FromString(String); }
	static FText AsNumber(int64 Value) { return FromString(FString::Printf(TEXT("%lld"), Value)); }
	static FText AsNumber(int32 Value) { return AsNumber(static_cast<int64>(Value)); }
	/** As the engine writes a number by default: grouped thousands, at most three decimals (rounded half to even), no trailing zeros. */
	CORE_API static FText AsNumber(double Value);
	CORE_API static const FText& GetEmpty();
	// Replaces {0}, {1}, ... with the arguments' text.
	template <typename... ArgTypes>
	static FText Format(const FText& Pattern, const ArgTypes&... Args)
	{
		const FText Texts[] = {FText(Args)...};
		return FormatOrdered(Pattern, Texts, sizeof...(ArgTypes));
	}
	CORE_API static FText FormatOrdered(const FText& Pattern, const FText* Args, int32 NumArgs);

	[[nodiscard]] CORE_API const FString& ToString() const;
	[[nodiscard]] CORE_API bool IsEmpty() const;
	bool IsEmptyOrWhitespace() const { return Value.TrimStartAndEnd().IsEmpty(); }
	// Without collation rules: the texts are compared as they stand, ignoring case at the two levels that ignore it.
	[[nodiscard]] CORE_API bool EqualTo(const FText& Other, const ETextComparisonLevel::Type ComparisonLevel = ETextComparisonLevel::Default) const;
	bool IdenticalTo(const FText& Other) const { return EqualTo(Other); }

private:
	FString Value;
};

#define LOCTEXT(InKey, InTextLiteral) FText::FromString(FString(TEXT(InTextLiteral)))
#define NSLOCTEXT(InNamespace, InKey, InTextLiteral) FText::FromString(FString(TEXT(InTextLiteral)))
#define INVTEXT(InTextLiteral) FText::FromString(FString(TEXT(InTextLiteral)))
