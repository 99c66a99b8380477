// The labels the editor gives an alpha pin for the shaping its node applies to the input.

#include "Animation/InputScaleBias.h"

namespace
{
	FString LabelNumber(float Value)
	{
		return FText::AsNumber(Value).ToString();
	}

	/** "- Alpha" for a scale of -1, else "2 * Alpha"; then the bias before it ("0.5 + ", or "0.5 " after a negative scale, whose sign is shown). */
	FString LabelWithScaleAndBias(FString Name, float Scale, float Bias)
	{
		if (Scale != 1.f)
		{
			Name = Scale == -1.f ? TEXT("- ") + Name : FString::Printf(TEXT("%s * %s"), *LabelNumber(Scale), *Name);
		}
		if (Bias != 0.f)
		{
			Name = LabelNumber(Bias) + (Scale < 0.f ? TEXT(" ") : TEXT(" + ")) + Name;
		}
		return Name;
	}
}

FText FInputScaleBias::GetFriendlyName(FText InFriendlyName) const
{
	return FText::FromString(LabelWithScaleAndBias(InFriendlyName.ToString(), Scale, Bias));
}

FText FInputScaleBiasClamp::GetFriendlyName(FText InFriendlyName) const
{
	FString Name = InFriendlyName.ToString();
	if (bMapRange)
	{
		Name = FString::Printf(TEXT("MapRange(%s, In(%s:%s), Out(%s:%s))"), *Name, *LabelNumber(InRange.Min), *LabelNumber(InRange.Max), *LabelNumber(OutRange.Min), *LabelNumber(OutRange.Max));
	}
	Name = LabelWithScaleAndBias(Name, Scale, Bias);
	if (bClampResult)
	{
		Name = FString::Printf(TEXT("Clamp(%s, %s, %s)"), *Name, *LabelNumber(ClampMin), *LabelNumber(ClampMax));
	}
	if (bInterpResult)
	{
		Name = FString::Printf(TEXT("FInterp(%s, (%s:%s))"), *Name, *LabelNumber(InterpSpeedIncreasing), *LabelNumber(InterpSpeedDecreasing));
	}
	return FText::FromString(Name);
}
