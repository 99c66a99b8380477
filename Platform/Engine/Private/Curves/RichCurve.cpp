/*
 * Describes rich curves, their keys and the key modes to the reflection system, and defines when
 * two keys are equal. The property names given here are the ones reflection knows the members by,
 * so they have to follow any renaming of the members.
 */
#include "Curves/RichCurve.h"

using UE::CoreUObject::AddNativeProperty;

// The numbers are written out by hand and must equal the C++ enumerators, since a stored mode is
// turned into a name through them. Order is no guide: RCTM_SmartAuto is 4 and comes after the
// hidden RCTM_None at 3.
IMPLEMENT_INTRINSIC_ENUM(ERichCurveInterpMode, TEXT("/Script/Engine"), "ERichCurveInterpMode", UEnum::ECppForm::Regular,
	{{TEXT("RCIM_Linear"), 0, TEXT("DisplayName=Linear")}, {TEXT("RCIM_Constant"), 1, TEXT("DisplayName=Constant")},
		{TEXT("RCIM_Cubic"), 2, TEXT("DisplayName=Cubic")}, {TEXT("RCIM_None"), 3, TEXT("Hidden")}})
IMPLEMENT_INTRINSIC_ENUM(ERichCurveTangentMode, TEXT("/Script/Engine"), "ERichCurveTangentMode", UEnum::ECppForm::Regular,
	{{TEXT("RCTM_Auto"), 0, TEXT("DisplayName=Auto")}, {TEXT("RCTM_User"), 1, TEXT("DisplayName=User")},
		{TEXT("RCTM_Break"), 2, TEXT("DisplayName=Break")}, {TEXT("RCTM_None"), 3, TEXT("Hidden")},
		{TEXT("RCTM_SmartAuto"), 4, TEXT("DisplayName=Smart Auto")}})
IMPLEMENT_INTRINSIC_ENUM(ERichCurveTangentWeightMode, TEXT("/Script/Engine"), "ERichCurveTangentWeightMode", UEnum::ECppForm::Regular,
	{{TEXT("RCTWM_WeightedNone"), 0, TEXT("DisplayName=None")}, {TEXT("RCTWM_WeightedArrive"), 1, TEXT("DisplayName=Arrive")},
		{TEXT("RCTWM_WeightedLeave"), 2, TEXT("DisplayName=Leave")}, {TEXT("RCTWM_WeightedBoth"), 3, TEXT("DisplayName=Both")}})

IMPLEMENT_INTRINSIC_STRUCT(FRichCurveKey, TEXT("/Script/Engine"), {
	AddNativeProperty(Struct, TEXT("InterpMode"), &FRichCurveKey::InterpMode);
	AddNativeProperty(Struct, TEXT("TangentMode"), &FRichCurveKey::TangentMode);
	AddNativeProperty(Struct, TEXT("TangentWeightMode"), &FRichCurveKey::TangentWeightMode);
	AddNativeProperty(Struct, TEXT("Time"), &FRichCurveKey::Time);
	AddNativeProperty(Struct, TEXT("Value"), &FRichCurveKey::Value);
	AddNativeProperty(Struct, TEXT("ArriveTangent"), &FRichCurveKey::ArriveTangent);
	AddNativeProperty(Struct, TEXT("ArriveTangentWeight"), &FRichCurveKey::ArriveTangentWeight);
	AddNativeProperty(Struct, TEXT("LeaveTangent"), &FRichCurveKey::LeaveTangent);
	AddNativeProperty(Struct, TEXT("LeaveTangentWeight"), &FRichCurveKey::LeaveTangentWeight);
})

IMPLEMENT_INTRINSIC_STRUCT(FRichCurve, TEXT("/Script/Engine"), {
	AddNativeProperty(Struct, TEXT("Keys"), &FRichCurve::Keys);
	AddNativeProperty(Struct, TEXT("DefaultValue"), &FRichCurve::DefaultValue);
})

bool FRichCurveKey::operator==(const FRichCurveKey& Other) const
{
	// Floats are compared exactly, without a tolerance, so a key whose time went from 0.1 to
	// 0.1000001 counts as changed, and a key holding a NaN is not even equal to itself. A field
	// added to the key must be added here too, or changes to it go unnoticed.
	return InterpMode == Other.InterpMode && TangentMode == Other.TangentMode && TangentWeightMode == Other.TangentWeightMode && Time == Other.Time
		&& Value == Other.Value && ArriveTangent == Other.ArriveTangent && ArriveTangentWeight == Other.ArriveTangentWeight && LeaveTangent == Other.LeaveTangent
		&& LeaveTangentWeight == Other.LeaveTangentWeight;
}
