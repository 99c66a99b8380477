#pragma once

#include "CoreMinimal.h"
#include "Layout/Margin.h"
#include "Styling/SlateColor.h"
#include "Types/SlateEnums.h"
#include "UObject/Class.h"
#include "UObject/IntrinsicReflection.h"

/** Whether a widget is drawn, takes space and takes clicks. */
enum class ESlateVisibility : uint8
{
	Visible,
	Collapsed,
	Hidden,
	HitTestInvisible,
	SelfHitTestInvisible,
};

namespace ESlateSizeRule
{
	enum Type
	{
		/** As much space as the content needs. */
		Automatic,
		/** A share of the free space, by Value. */
		Fill,
	};
}

/** The space a box slot takes: what its content needs, or a share of what is left. */
struct FSlateChildSize
{
	UMG_API static UScriptStruct* StaticStruct();

	float Value = 1.f;
	TEnumAsByte<ESlateSizeRule::Type> SizeRule = ESlateSizeRule::Fill;

	FSlateChildSize() = default;
	explicit FSlateChildSize(ESlateSizeRule::Type InSizeRule) : SizeRule(InSizeRule) {}
	bool operator==(const FSlateChildSize&) const = default;
};

DECLARE_INTRINSIC_ENUM(ESlateVisibility, UMG_API)
DECLARE_INTRINSIC_ENUM(ESlateSizeRule::Type, UMG_API)
DECLARE_INTRINSIC_ENUM(EHorizontalAlignment, UMG_API)
DECLARE_INTRINSIC_ENUM(EVerticalAlignment, UMG_API)

template <>
struct TBaseStructure<FMargin>
{
	UMG_API static UScriptStruct* Get();
};

template <>
struct TBaseStructure<FSlateColor>
{
	UMG_API static UScriptStruct* Get();
};
