#pragma once

#include "CoreMinimal.h"
#include "Misc/Attribute.h"

/** How a box slot sizes along the box: to its content, or as a share of the space left. */
struct FSizeParam
{
	enum ESizeRule
	{
		SizeRule_Auto,
		SizeRule_Stretch,
	};

	ESizeRule SizeRule;
	/** The slot's share of the space left, for SizeRule_Stretch. */
	TAttribute<float> Value;

protected:
	FSizeParam(ESizeRule InSizeRule, const TAttribute<float>& InValue) : SizeRule(InSizeRule), Value(InValue) {}
};

/** The slot takes this share of the space its auto-sized siblings leave. */
struct FStretch : public FSizeParam
{
	FStretch(const TAttribute<float>& StretchAmount) : FSizeParam(SizeRule_Stretch, StretchAmount) {}
	FStretch() : FSizeParam(SizeRule_Stretch, 1.0f) {}
};

/** The slot is as large as its content. */
struct FAuto : public FSizeParam
{
	FAuto() : FSizeParam(SizeRule_Auto, 0.0f) {}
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
