/*
 * Reflects the curve-modifying node and keeps its two parallel arrays in step. A curve is a value
 * in CurveValues and a name in CurveNames at the same index, so both methods change the two arrays
 * together. CurveMap is a separate property that neither method touches.
 */
#include "AnimNodes/AnimNode_ModifyCurve.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

// These numbers must match the C++ enum, since reflection works with the stored value. A new node
// starts at Blend, which is 2.
IMPLEMENT_INTRINSIC_ENUM(EModifyCurveApplyMode, TEXT("/Script/AnimGraphRuntime"), "EModifyCurveApplyMode", UEnum::ECppForm::EnumClass,
	{{TEXT("Add"), 0}, {TEXT("Scale"), 1}, {TEXT("Blend"), 2}, {TEXT("WeightedMovingAverage"), 3}, {TEXT("RemapCurve"), 4}})

// The curve names are the node's, set from its menu: never a pin. Each value is a pin labelled with its curve's name.
IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_ModifyCurve, TEXT("/Script/AnimGraphRuntime"), {
	Struct->SetSuperStruct(FAnimNode_Base::StaticStruct());
	constexpr EPropertyFlags EditAndRead = CPF_Edit | CPF_BlueprintVisible;
	AddNativeProperty(Struct, TEXT("SourcePose"), &FAnimNode_ModifyCurve::SourcePose, EditAndRead | CPF_EditFixedSize)->SetMetaData(TEXT("Category"), TEXT("Links"));
	FProperty* CurveMap = AddNativeProperty(Struct, TEXT("CurveMap"), &FAnimNode_ModifyCurve::CurveMap, EditAndRead | CPF_EditFixedSize);
	CurveMap->SetMetaData(TEXT("PinHiddenByDefault"), TEXT("true"));
	FProperty* CurveValues = AddNativeProperty(Struct, TEXT("CurveValues"), &FAnimNode_ModifyCurve::CurveValues, EditAndRead | CPF_EditFixedSize);
	CurveValues->SetMetaData(TEXT("BlueprintCompilerGeneratedDefaults"), TEXT("true"));
	CurveValues->SetMetaData(TEXT("PinShownByDefault"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("CurveNames"), &FAnimNode_ModifyCurve::CurveNames)->SetMetaData(TEXT("BlueprintCompilerGeneratedDefaults"), TEXT("true"));
	FProperty* Alpha = AddNativeProperty(Struct, TEXT("Alpha"), &FAnimNode_ModifyCurve::Alpha, EditAndRead);
	Alpha->SetMetaData(TEXT("PinShownByDefault"), TEXT("true"));
	FProperty* ApplyMode = AddNativeProperty(Struct, TEXT("ApplyMode"), &FAnimNode_ModifyCurve::ApplyMode, EditAndRead);
	for (FProperty* Setting : {CurveMap, CurveValues, Alpha, ApplyMode})
	{
		// SourcePose already has its own category, and CurveNames gets none because it is not
		// editable.
		Setting->SetMetaData(TEXT("Category"), TEXT("ModifyCurve"));
	}
})

FAnimNode_ModifyCurve::FAnimNode_ModifyCurve()
	: Alpha(1.f), ApplyMode(EModifyCurveApplyMode::Blend)
{
}

// Appends without looking for an existing entry, so adding the same name twice gives two entries.
void FAnimNode_ModifyCurve::AddCurve(const FName& InName, float InValue)
{
	CurveValues.Add(InValue);
	CurveNames.Add(InName);
}

// PoseIndex must be valid in both arrays, as nothing here checks it. Later entries move down by
// one: removing index 1 of three leaves the former index 2 at index 1.
void FAnimNode_ModifyCurve::RemoveCurve(int32 PoseIndex)
{
	CurveValues.RemoveAt(PoseIndex);
	CurveNames.RemoveAt(PoseIndex);
}
