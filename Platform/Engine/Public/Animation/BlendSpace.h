#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UObject/ObjectPtr.h"
#include "Animation/AnimationAsset.h"

class UAnimSequence;

/** One axis of a blend space: its name, range and grid. */
struct FBlendParameter
{
	ENGINE_API static UScriptStruct* StaticStruct();

	FString DisplayName = TEXT("None");
	float Min = 0.f;
	float Max = 100.f;
	int32 GridNum = 4;
	bool bSnapToGrid = false;
	bool bWrapInput = false;

	float GetRange() const { return Max - Min; }
	float GetGridSize() const { return GetRange() / float(GridNum); }

	bool operator==(const FBlendParameter&) const = default;
};

/** An animation placed at a point of the blend space. */
struct FBlendSample
{
	ENGINE_API static UScriptStruct* StaticStruct();

	FBlendSample() = default;
	FBlendSample(UAnimSequence* InAnim, const FVector& InValue, bool bInIsValid) : Animation(InAnim), SampleValue(InValue), bIsValid(bInIsValid) {}

	TObjectPtr<UAnimSequence> Animation;
	FVector SampleValue;
	float RateScale = 1.f;
	bool bIsValid = false;

	bool operator==(const FBlendSample&) const = default;
};

/** Animations placed on a grid of up to three parameters and blended by where the parameters are. */
class UBlendSpace : public UAnimationAsset
{
	DECLARE_CLASS_INTRINSIC(UBlendSpace, UAnimationAsset, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UBlendSpace() = default;

	/**
	 * Adds a sample and returns its index, or INDEX_NONE when the point is outside an axis range or too close to
	 * another sample.
	 */
	ENGINE_API int32 AddSample(UAnimSequence* AnimationSequence, const FVector& SampleValue);
	ENGINE_API int32 AddSample(const FVector& SampleValue) { return AddSample(nullptr, SampleValue); }
	/** Moves a sample; false for an invalid index or a point that AddSample would refuse. */
	ENGINE_API bool EditSampleValue(const int32 BlendSampleIndex, const FVector& NewValue);
	/** Removes a sample, moving the last sample into its place. */
	ENGINE_API bool DeleteSample(const int32 BlendSampleIndex);
	ENGINE_API bool IsValidBlendSampleIndex(const int32 SampleIndex) const;
	ENGINE_API const FBlendSample& GetBlendSample(const int32 SampleIndex) const;
	const TArray<FBlendSample>& GetBlendSamples() const { return SampleData; }
	int32 GetNumberOfBlendSamples() const { return SampleData.Num(); }
	ENGINE_API const FBlendParameter& GetBlendParameter(const int32 Index) const;
	/** Drops samples that share a point, flags samples outside the ranges as invalid and updates the length. */
	ENGINE_API void ValidateSampleData();
	ENGINE_API bool IsSampleWithinBounds(const FVector& SampleValue) const;
	ENGINE_API bool IsTooCloseToExistingSamplePoint(const FVector& SampleValue, int32 OriginalIndex) const;

	/** Longest sample animation. */
	float AnimLength = 0.f;

protected:
	ENGINE_API bool ValidateSampleValue(const FVector& SampleValue, int32 OriginalIndex = INDEX_NONE) const;

	FBlendParameter BlendParameters[3];
	TArray<FBlendSample> SampleData;
};
