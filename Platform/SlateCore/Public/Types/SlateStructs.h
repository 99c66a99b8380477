#pragma once

#include "CoreMinimal.h"

/** How a box slot sizes along the box: to its content, or as a share of the space left. */
struct FSizeParam
{
	enum ESizeRule
	{
		SizeRule_Auto,
		SizeRule_Stretch,
	};

	FSizeParam() = default;
	FSizeParam(ESizeRule InSizeRule, float InValue) : SizeRule(InSizeRule), Value(InValue) {}

	ESizeRule SizeRule = SizeRule_Stretch;
	float Value = 1.0f;
};

/** A size that may be left unset (the widget then uses its content's size). */
struct FOptionalSize
{
	FOptionalSize() = default;
	FOptionalSize(const float SpecifiedSize) : Size(SpecifiedSize) {}

	bool IsSet() const { return Size != Unspecified; }
	float Get() const { return Size; }
	bool operator==(const FOptionalSize& Other) const { return Size == Other.Size; }

private:
	static constexpr float Unspecified = -1.0f;
	float Size = Unspecified;
};
