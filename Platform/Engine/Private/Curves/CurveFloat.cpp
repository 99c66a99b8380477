/*
 * Registers the float curve types and chooses which curve a FRuntimeFloatCurve uses: the external
 * asset's when one is set, otherwise its own embedded keys.
 */
#include "Curves/CurveFloat.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_INTRINSIC_STRUCT(FRuntimeFloatCurve, TEXT("/Script/Engine"), {
	UE::CoreUObject::AddNativeProperty(Struct, TEXT("EditorCurveData"), &FRuntimeFloatCurve::EditorCurveData);
	UE::CoreUObject::AddNativeProperty(Struct, TEXT("ExternalCurve"), &FRuntimeFloatCurve::ExternalCurve, CPF_Edit);
	Struct->SetMetaData(TEXT("BlueprintType"), TEXT("true"));
})

FRuntimeFloatCurve::FRuntimeFloatCurve()
	: ExternalCurve(nullptr)
{
}

// The result points into the asset or this struct, not to a copy. With ExternalCurve set, edits
// through it change the asset for everyone who uses it.
FRichCurve* FRuntimeFloatCurve::GetRichCurve()
{
	return ExternalCurve ? &ExternalCurve->FloatCurve : &EditorCurveData;
}

const FRichCurve* FRuntimeFloatCurve::GetRichCurveConst() const
{
	return ExternalCurve ? &ExternalCurve->FloatCurve : &EditorCurveData;
}

IMPLEMENT_CORE_INTRINSIC_CLASS(UCurveFloat, UCurveBase, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("FloatCurve"), &UCurveFloat::FloatCurve);
	UE::CoreUObject::AddNativeProperty(Class, TEXT("bIsEventCurve"), &UCurveFloat::bIsEventCurve);
})
