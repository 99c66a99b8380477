/*
 * Exposes FAlphaBlend's curve, time and option to reflection as editable properties, and builds a
 * blend that starts linear, with no custom curve and the given time stored unchecked.
 */
#include "AlphaBlend.h"
#include "Curves/CurveFloat.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

IMPLEMENT_INTRINSIC_STRUCT(FAlphaBlend, TEXT("/Script/Engine"), {
	AddNativeProperty(Struct, TEXT("CustomCurve"), &FAlphaBlend::CustomCurve, CPF_Edit)->SetMetaData(TEXT("DisplayAfter"), TEXT("BlendOption"));
	AddNativeProperty(Struct, TEXT("BlendTime"), &FAlphaBlend::BlendTime, CPF_Edit);
	AddNativeProperty(Struct, TEXT("BlendOption"), &FAlphaBlend::BlendOption, CPF_Edit);
})

FAlphaBlend::FAlphaBlend(float NewBlendTime)
	: CustomCurve(nullptr)
	, BlendTime(NewBlendTime)
	, BlendOption(EAlphaBlendOption::Linear)
{
}
