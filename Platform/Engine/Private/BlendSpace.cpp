// Blend spaces: the axis parameters and the samples placed on them.

#include "Animation/AimOffsetBlendSpace.h"
#include "Animation/AimOffsetBlendSpace1D.h"
#include "Animation/AnimSequence.h"
#include "Animation/BlendSpace.h"
#include "Animation/BlendSpace1D.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

// Registers the blend space structs and classes with reflection and implements the editing of a
// sample set. AddSample and EditSampleValue both go through ValidateSampleValue, which wants a
// point inside the X and Y ranges and clear of the other samples. ValidateSampleData instead works
// over what is already stored: it drops duplicates, refreshes the validity flags and recomputes
// AnimLength, which adding, moving or deleting a sample leaves untouched.
IMPLEMENT_INTRINSIC_STRUCT(FBlendParameter, TEXT("/Script/Engine"), {
	AddNativeProperty(Struct, TEXT("DisplayName"), &FBlendParameter::DisplayName, CPF_Edit);
	AddNativeProperty(Struct, TEXT("Min"), &FBlendParameter::Min, CPF_Edit);
	AddNativeProperty(Struct, TEXT("Max"), &FBlendParameter::Max, CPF_Edit);
	AddNativeProperty(Struct, TEXT("GridNum"), &FBlendParameter::GridNum, CPF_Edit);
	AddNativeProperty(Struct, TEXT("bSnapToGrid"), &FBlendParameter::bSnapToGrid, CPF_Edit);
	AddNativeProperty(Struct, TEXT("bWrapInput"), &FBlendParameter::bWrapInput, CPF_Edit);
})
IMPLEMENT_INTRINSIC_STRUCT(FBlendSample, TEXT("/Script/Engine"), {
	AddNativeProperty(Struct, TEXT("Animation"), &FBlendSample::Animation, CPF_Edit);
	AddNativeProperty(Struct, TEXT("SampleValue"), &FBlendSample::SampleValue, CPF_Edit);
	AddNativeProperty(Struct, TEXT("RateScale"), &FBlendSample::RateScale, CPF_Edit);
	AddNativeProperty(Struct, TEXT("bIsValid"), &FBlendSample::bIsValid);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UBlendSpace, UAnimationAsset, {
	AddNativeProperty(Class, TEXT("BlendParameters"), &UBlendSpace::BlendParameters, CPF_Edit);
	AddNativeProperty(Class, TEXT("SampleData"), &UBlendSpace::SampleData);
	AddNativeProperty(Class, TEXT("AnimLength"), &UBlendSpace::AnimLength);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UBlendSpace1D, UBlendSpace, {
	AddNativeProperty(Class, TEXT("bScaleAnimation"), &UBlendSpace1D::bScaleAnimation, CPF_Edit);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UAimOffsetBlendSpace, UBlendSpace, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UAimOffsetBlendSpace1D, UBlendSpace1D, {})

bool UBlendSpace::IsValidBlendSampleIndex(const int32 SampleIndex) const
{
	return SampleData.IsValidIndex(SampleIndex);
}

// The index must pass IsValidBlendSampleIndex first. The reference points into SampleData, so
// adding or deleting samples can leave it dangling.
const FBlendSample& UBlendSpace::GetBlendSample(const int32 SampleIndex) const
{
	return SampleData[SampleIndex];
}

const FBlendParameter& UBlendSpace::GetBlendParameter(const int32 Index) const
{
	return BlendParameters[Index];
}

int32 UBlendSpace::AddSample(UAnimSequence* AnimationSequence, const FVector& SampleValue)
{
	if (!ValidateSampleValue(SampleValue))
	{
		return INDEX_NONE;
	}
	return SampleData.Add(FBlendSample(AnimationSequence, SampleValue, true));
}

bool UBlendSpace::EditSampleValue(const int32 BlendSampleIndex, const FVector& NewValue)
{
	// Passing the sample's own index keeps it from being refused for lying too close to its old
	// position.
	const bool bValid = SampleData.IsValidIndex(BlendSampleIndex) && ValidateSampleValue(NewValue, BlendSampleIndex);
	if (bValid)
	{
		SampleData[BlendSampleIndex].SampleValue = NewValue;
		SampleData[BlendSampleIndex].bIsValid = true;
	}
	return bValid;
}

bool UBlendSpace::DeleteSample(const int32 BlendSampleIndex)
{
	const bool bValid = SampleData.IsValidIndex(BlendSampleIndex);
	if (bValid)
	{
		// The last sample moves into the freed slot, so its index changes: deleting 1 of 4 turns
		// sample 3 into sample 1.
		SampleData.RemoveAtSwap(BlendSampleIndex);
	}
	return bValid;
}

bool UBlendSpace::ValidateSampleValue(const FVector& SampleValue, int32 OriginalIndex) const
{
	return IsSampleWithinBounds(SampleValue) && !IsTooCloseToExistingSamplePoint(SampleValue, OriginalIndex);
}

bool UBlendSpace::IsSampleWithinBounds(const FVector& SampleValue) const
{
	// Both limits are inclusive, and Z is not looked at.
	return !(SampleValue.X < BlendParameters[0].Min || SampleValue.X > BlendParameters[0].Max || SampleValue.Y < BlendParameters[1].Min
		|| SampleValue.Y > BlendParameters[1].Max);
}

bool UBlendSpace::IsTooCloseToExistingSamplePoint(const FVector& SampleValue, int32 OriginalIndex) const
{
	for (int32 Index = 0; Index < SampleData.Num(); ++Index)
	{
		// Equals compares each component, Z included, within 0.0001: X of 10 and 10.00005 clash,
		// 10 and 10.001 do not.
		if (Index != OriginalIndex && SampleData[Index].SampleValue.Equals(SampleValue, UE_KINDA_SMALL_NUMBER))
		{
			return true;
		}
	}
	return false;
}

void UBlendSpace::ValidateSampleData()
{
	AnimLength = 0.f;
	for (int32 Index = 0; Index < SampleData.Num(); ++Index)
	{
		for (int32 Other = Index + 1; Other < SampleData.Num(); ++Other)
		{
			if (SampleData[Index].SampleValue.Equals(SampleData[Other].SampleValue, UE_KINDA_SMALL_NUMBER))
			{
				SampleData.RemoveAt(Other);
				// RemoveAt shifts the later samples down, so the same slot must be examined again.
				// The sample with the lowest index survives.
				--Other;
			}
		}
		// Taken after the removals, since RemoveAt may reallocate the array.
		FBlendSample& Sample = SampleData[Index];
		// An out-of-range sample is kept but flagged, and its animation still counts towards
		// AnimLength.
		Sample.bIsValid = IsSampleWithinBounds(Sample.SampleValue);
		if (Sample.Animation)
		{
			AnimLength = FMath::Max(AnimLength, Sample.Animation->GetPlayLength());
		}
	}
}
