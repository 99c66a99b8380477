// The expressions of the engine's MaterialExpressions.cpp that the catalogue cannot describe: each captions its node, or
// names an input, in its own way.
#include "MaterialExpressionMetaData.h"
#include "Materials/MaterialExpressionExternalCodeBase.h"
#include "Materials/MaterialExpressionPerInstanceCustomData.h"
#include "Materials/MaterialExpressionSceneColor.h"
#include "Materials/MaterialExpressionSceneDepth.h"
#include "Materials/MaterialExpressionTransform.h"
#include "Materials/MaterialExpressionDepthFade.h"
#include "Materials/MaterialExpressionExponential.h"
#include "Materials/MaterialExpressionExponential2.h"
#include "Materials/MaterialExpressionInverseLinearInterpolate.h"
#include "Materials/MaterialExpressionHsvToRgb.h"
#include "Materials/MaterialExpressionRgbToHsv.h"
#include "Materials/MaterialExpressionReflectionVectorWS.h"
#include "Materials/MaterialExpressionDistanceCullFade.h"
#include "Materials/MaterialExpressionParticleRadius.h"
#include "Materials/MaterialExpressionObjectLocalBounds.h"
#include "Materials/MaterialExpressionLightVector.h"
#include "Materials/MaterialExpressionObjectBounds.h"
#include "Materials/MaterialExpressionObjectRadius.h"
#include "Materials/MaterialExpressionPreSkinnedPosition.h"
#include "Materials/MaterialExpressionPreSkinnedNormal.h"
#include "Materials/MaterialExpressionParticleColor.h"
#include "Materials/MaterialExpressionParticleRelativeTime.h"
#include "Materials/MaterialExpressionParticleRandom.h"
#include "Materials/MaterialExpressionParticleSize.h"
#include "Materials/MaterialExpressionParticleSpeed.h"
#include "Materials/MaterialExpressionParticleDirection.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;
using MaterialExpressionMetaData::MarkOptionalInput;
using MaterialExpressionMetaData::MarkOverridingProperty;
using MaterialExpressionMetaData::ShowAsInputPin;

IMPLEMENT_INTRINSIC_ENUM(EMaterialVectorCoordTransformSource, TEXT("/Script/Engine"), "EMaterialVectorCoordTransformSource", UEnum::ECppForm::Regular,
	{{TEXT("TRANSFORMSOURCE_Tangent"), 0, TEXT("DisplayName=Tangent Space")}, {TEXT("TRANSFORMSOURCE_Local"), 1, TEXT("DisplayName=Local Space")},
		{TEXT("TRANSFORMSOURCE_World"), 2, TEXT("DisplayName=World Space")}, {TEXT("TRANSFORMSOURCE_View"), 3, TEXT("DisplayName=View Space")},
		{TEXT("TRANSFORMSOURCE_Camera"), 4, TEXT("DisplayName=Camera Space")},
		{TEXT("TRANSFORMSOURCE_ParticleWorld"), 5, TEXT("Hidden"), TEXT("DisplayName=Mesh particle space")},
		{TEXT("TRANSFORMSOURCE_Instance"), 6, TEXT("DisplayName=Instance & Particle Space")}, {TEXT("TRANSFORMSOURCE_MAX"), 7}})
IMPLEMENT_INTRINSIC_ENUM(EMaterialVectorCoordTransform, TEXT("/Script/Engine"), "EMaterialVectorCoordTransform", UEnum::ECppForm::Regular,
	{{TEXT("TRANSFORM_Tangent"), 0, TEXT("DisplayName=Tangent Space")}, {TEXT("TRANSFORM_Local"), 1, TEXT("DisplayName=Local Space")},
		{TEXT("TRANSFORM_World"), 2, TEXT("DisplayName=World Space")}, {TEXT("TRANSFORM_View"), 3, TEXT("DisplayName=View Space")},
		{TEXT("TRANSFORM_Camera"), 4, TEXT("DisplayName=Camera Space")}, {TEXT("TRANSFORM_ParticleWorld"), 5, TEXT("Hidden"), TEXT("DisplayName=Mesh particle space")},
		{TEXT("TRANSFORM_Instance"), 6, TEXT("DisplayName=Instance & Particle Space")}, {TEXT("TRANSFORM_MAX"), 7}})
IMPLEMENT_INTRINSIC_ENUM(EMaterialSceneAttributeInputMode::Type, TEXT("/Script/Engine"), "EMaterialSceneAttributeInputMode", UEnum::ECppForm::Namespaced,
	{{TEXT("Coordinates"), 0}, {TEXT("OffsetFraction"), 1}})

IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionExternalCodeBase, UMaterialExpression, {
	AddNativeProperty(Class, TEXT("ExternalCodeIdentifiers"), &UMaterialExpressionExternalCodeBase::ExternalCodeIdentifiers, CPF_Config);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionTransform, UMaterialExpression, {
	AddNativeProperty(Class, TEXT("Input"), &UMaterialExpressionTransform::Input);
	ShowAsInputPin(AddNativeProperty(Class, TEXT("TransformSourceType"), &UMaterialExpressionTransform::TransformSourceType, CPF_Edit), TEXT("Advanced"))
		->SetMetaData(TEXT("DisplayName"), TEXT("Source"));
	ShowAsInputPin(AddNativeProperty(Class, TEXT("TransformType"), &UMaterialExpressionTransform::TransformType, CPF_Edit), TEXT("Advanced"))
		->SetMetaData(TEXT("DisplayName"), TEXT("Destination"));
})

namespace SceneAttributeExpressions
{
	/** The settings a scene color and a scene depth share: the input mode shown as a pin, the input and the value it stands for. */
	template <typename TExpression>
	void AddInputModeAndInput(UClass* Class)
	{
		ShowAsInputPin(AddNativeProperty(Class, TEXT("InputMode"), &TExpression::InputMode, CPF_Edit), TEXT("Advanced"));
		MarkOptionalInput(AddNativeProperty(Class, TEXT("Input"), &TExpression::Input));
	}

	/** The input's name is its mode's name, as the engine's enumeration spells it. */
	FName InputModeName(TEnumAsByte<EMaterialSceneAttributeInputMode::Type> InputMode)
	{
		return FName(*StaticEnum<EMaterialSceneAttributeInputMode::Type>()->GetNameStringByValue(InputMode.GetValue()));
	}
}

IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionSceneColor, UMaterialExpression, {
	SceneAttributeExpressions::AddInputModeAndInput<UMaterialExpressionSceneColor>(Class);
	AddNativeProperty(Class, TEXT("OffsetFraction_DEPRECATED"), &UMaterialExpressionSceneColor::OffsetFraction_DEPRECATED, CPF_Deprecated);
	MarkOverridingProperty(AddNativeProperty(Class, TEXT("ConstInput"), &UMaterialExpressionSceneColor::ConstInput, CPF_Edit), TEXT("Input"));
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionSceneDepth, UMaterialExpression, {
	SceneAttributeExpressions::AddInputModeAndInput<UMaterialExpressionSceneDepth>(Class);
	AddNativeProperty(Class, TEXT("Coordinates_DEPRECATED"), &UMaterialExpressionSceneDepth::Coordinates_DEPRECATED, CPF_Deprecated);
	MarkOverridingProperty(AddNativeProperty(Class, TEXT("ConstInput"), &UMaterialExpressionSceneDepth::ConstInput, CPF_Edit), TEXT("Input"));
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionPerInstanceCustomData, UMaterialExpression, {
	MarkOptionalInput(AddNativeProperty(Class, TEXT("DefaultValue"), &UMaterialExpressionPerInstanceCustomData::DefaultValue));
	MarkOverridingProperty(AddNativeProperty(Class, TEXT("ConstDefaultValue"), &UMaterialExpressionPerInstanceCustomData::ConstDefaultValue, CPF_Edit), TEXT("DefaultValue"));
	ShowAsInputPin(AddNativeProperty(Class, TEXT("DataIndex"), &UMaterialExpressionPerInstanceCustomData::DataIndex, CPF_Edit), TEXT("Advanced"));
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionPerInstanceCustomData3Vector, UMaterialExpression, {
	MarkOptionalInput(AddNativeProperty(Class, TEXT("DefaultValue"), &UMaterialExpressionPerInstanceCustomData3Vector::DefaultValue));
	MarkOverridingProperty(
		AddNativeProperty(Class, TEXT("ConstDefaultValue"), &UMaterialExpressionPerInstanceCustomData3Vector::ConstDefaultValue, CPF_Edit), TEXT("DefaultValue"));
	ShowAsInputPin(AddNativeProperty(Class, TEXT("DataIndex"), &UMaterialExpressionPerInstanceCustomData3Vector::DataIndex, CPF_Edit), TEXT("Advanced"));
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionDepthFade, UMaterialExpression, {
	MarkOptionalInput(AddNativeProperty(Class, TEXT("InOpacity"), &UMaterialExpressionDepthFade::InOpacity));
	MarkOptionalInput(AddNativeProperty(Class, TEXT("FadeDistance"), &UMaterialExpressionDepthFade::FadeDistance));
	MarkOverridingProperty(AddNativeProperty(Class, TEXT("OpacityDefault"), &UMaterialExpressionDepthFade::OpacityDefault, CPF_Edit), TEXT("InOpacity"));
	MarkOverridingProperty(AddNativeProperty(Class, TEXT("FadeDistanceDefault"), &UMaterialExpressionDepthFade::FadeDistanceDefault, CPF_Edit), TEXT("FadeDistance"));
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionExponential, UMaterialExpression, {
	AddNativeProperty(Class, TEXT("Input"), &UMaterialExpressionExponential::Input);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionExponential2, UMaterialExpression, {
	AddNativeProperty(Class, TEXT("Input"), &UMaterialExpressionExponential2::Input);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionInverseLinearInterpolate, UMaterialExpression, {
	MarkOptionalInput(AddNativeProperty(Class, TEXT("A"), &UMaterialExpressionInverseLinearInterpolate::A));
	MarkOptionalInput(AddNativeProperty(Class, TEXT("B"), &UMaterialExpressionInverseLinearInterpolate::B));
	MarkOptionalInput(AddNativeProperty(Class, TEXT("Value"), &UMaterialExpressionInverseLinearInterpolate::Value));
	MarkOverridingProperty(AddNativeProperty(Class, TEXT("ConstA"), &UMaterialExpressionInverseLinearInterpolate::ConstA, CPF_Edit), TEXT("A"));
	MarkOverridingProperty(AddNativeProperty(Class, TEXT("ConstB"), &UMaterialExpressionInverseLinearInterpolate::ConstB, CPF_Edit), TEXT("B"));
	MarkOverridingProperty(AddNativeProperty(Class, TEXT("ConstValue"), &UMaterialExpressionInverseLinearInterpolate::ConstValue, CPF_Edit), TEXT("Value"));
	AddNativeProperty(Class, TEXT("bClampResult"), &UMaterialExpressionInverseLinearInterpolate::bClampResult, CPF_Edit);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionHsvToRgb, UMaterialExpression, {
	AddNativeProperty(Class, TEXT("Input"), &UMaterialExpressionHsvToRgb::Input);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionRgbToHsv, UMaterialExpression, {
	AddNativeProperty(Class, TEXT("Input"), &UMaterialExpressionRgbToHsv::Input);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionReflectionVectorWS, UMaterialExpression, {
	MarkOptionalInput(AddNativeProperty(Class, TEXT("CustomWorldNormal"), &UMaterialExpressionReflectionVectorWS::CustomWorldNormal));
	ShowAsInputPin(UE::CoreUObject::AddNativeBitfieldProperty<UMaterialExpressionReflectionVectorWS>(Class, TEXT("bNormalizeCustomWorldNormal"), ORLIX_NATIVE_BITFIELD_SETTER(UMaterialExpressionReflectionVectorWS, bNormalizeCustomWorldNormal), CPF_Edit), TEXT("Advanced"))->SetMetaData(TEXT("DisplayName"), TEXT("Normalize custom world normal"));
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionDistanceCullFade, UMaterialExpression, {
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionParticleRadius, UMaterialExpression, {
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionObjectLocalBounds, UMaterialExpression, {
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionLightVector, UMaterialExpressionExternalCodeBase, {
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionObjectBounds, UMaterialExpressionExternalCodeBase, {
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionObjectRadius, UMaterialExpressionExternalCodeBase, {
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionPreSkinnedPosition, UMaterialExpressionExternalCodeBase, {
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionPreSkinnedNormal, UMaterialExpressionExternalCodeBase, {
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionParticleColor, UMaterialExpressionExternalCodeBase, {
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionParticleRelativeTime, UMaterialExpressionExternalCodeBase, {
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionParticleRandom, UMaterialExpressionExternalCodeBase, {
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionParticleSize, UMaterialExpressionExternalCodeBase, {
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionParticleSpeed, UMaterialExpressionExternalCodeBase, {
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionParticleDirection, UMaterialExpressionExternalCodeBase, {
})

UMaterialExpressionExternalCodeBase::UMaterialExpressionExternalCodeBase() = default;

UMaterialExpressionTransform::UMaterialExpressionTransform() = default;

void UMaterialExpressionTransform::GetCaption(TArray<FString>& OutCaptions) const
{
	const UEnum* Source = StaticEnum<EMaterialVectorCoordTransformSource>();
	const UEnum* Destination = StaticEnum<EMaterialVectorCoordTransform>();
	OutCaptions.Add(Source->GetDisplayNameTextByValue(TransformSourceType).ToString() + TEXT(" to ")
		+ Destination->GetDisplayNameTextByValue(TransformType).ToString());
}

UMaterialExpressionSceneColor::UMaterialExpressionSceneColor() : InputMode(EMaterialSceneAttributeInputMode::Coordinates)
{
	bShowOutputNameOnPin = true;
	Outputs = {FExpressionOutput(TEXT("RGB"), 1, 1, 1, 1, 0), FExpressionOutput(TEXT("A"), 1, 0, 0, 0, 1)};
}

void UMaterialExpressionSceneColor::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(TEXT("Scene Color"));
}

FName UMaterialExpressionSceneColor::GetInputName(int32 InputIndex) const
{
	return InputIndex == 0 ? SceneAttributeExpressions::InputModeName(InputMode) : NAME_None;
}

UMaterialExpressionSceneDepth::UMaterialExpressionSceneDepth() : InputMode(EMaterialSceneAttributeInputMode::Coordinates)
{
	Outputs = {FExpressionOutput(NAME_None, 1, 1, 0, 0, 0)};
}

void UMaterialExpressionSceneDepth::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(TEXT("Scene Depth"));
}

FName UMaterialExpressionSceneDepth::GetInputName(int32 InputIndex) const
{
	return InputIndex == 0 ? SceneAttributeExpressions::InputModeName(InputMode) : NAME_None;
}

UMaterialExpressionPerInstanceCustomData::UMaterialExpressionPerInstanceCustomData() = default;

void UMaterialExpressionPerInstanceCustomData::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(FString::Printf(TEXT("PerInstanceCustomData[%d]"), DataIndex));
}

UMaterialExpressionPerInstanceCustomData3Vector::UMaterialExpressionPerInstanceCustomData3Vector() = default;

void UMaterialExpressionPerInstanceCustomData3Vector::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(FString::Printf(TEXT("PerInstanceCustomData[%d, %d, %d]"), DataIndex, DataIndex + 1, DataIndex + 2));
}

UMaterialExpressionDepthFade::UMaterialExpressionDepthFade()
{
	bCollapsed = false;
}

void UMaterialExpressionDepthFade::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(TEXT("Depth Fade"));
}

FName UMaterialExpressionDepthFade::GetInputName(int32 InputIndex) const
{
	return InputIndex == 0 ? FName(TEXT("Opacity")) : Super::GetInputName(InputIndex);
}

UMaterialExpressionExponential::UMaterialExpressionExponential() = default;

void UMaterialExpressionExponential::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(TEXT("Exp"));
}

UMaterialExpressionExponential2::UMaterialExpressionExponential2() = default;

void UMaterialExpressionExponential2::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(TEXT("Exp2"));
}

UMaterialExpressionInverseLinearInterpolate::UMaterialExpressionInverseLinearInterpolate() = default;

void UMaterialExpressionInverseLinearInterpolate::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(TEXT("InvLerp"));
}

UMaterialExpressionHsvToRgb::UMaterialExpressionHsvToRgb() = default;

void UMaterialExpressionHsvToRgb::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(TEXT("HSVToRGB"));
}

UMaterialExpressionRgbToHsv::UMaterialExpressionRgbToHsv() = default;

void UMaterialExpressionRgbToHsv::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(TEXT("RGBToHSV"));
}

UMaterialExpressionReflectionVectorWS::UMaterialExpressionReflectionVectorWS() : bNormalizeCustomWorldNormal(false) {}

void UMaterialExpressionReflectionVectorWS::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(TEXT("Reflection Vector"));
}

UMaterialExpressionDistanceCullFade::UMaterialExpressionDistanceCullFade() = default;

void UMaterialExpressionDistanceCullFade::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(TEXT("Distance Cull Fade"));
}

UMaterialExpressionParticleRadius::UMaterialExpressionParticleRadius() = default;

void UMaterialExpressionParticleRadius::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(TEXT("Particle Radius"));
}

UMaterialExpressionObjectLocalBounds::UMaterialExpressionObjectLocalBounds()
{
	bShowOutputNameOnPin = true;
	Outputs = {FExpressionOutput(TEXT("Half Extents"), 1, 1, 1, 1, 0), FExpressionOutput(TEXT("Extents"), 1, 1, 1, 1, 0), FExpressionOutput(TEXT("Min"), 1, 1, 1, 1, 0),
		FExpressionOutput(TEXT("Max"), 1, 1, 1, 1, 0)};
}

void UMaterialExpressionObjectLocalBounds::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(TEXT("Object Local Bounds"));
}

UMaterialExpressionLightVector::UMaterialExpressionLightVector()
{
	ExternalCodeIdentifiers = {TEXT("LightVector")};
}

void UMaterialExpressionLightVector::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(TEXT("Light Vector"));
}

UMaterialExpressionObjectBounds::UMaterialExpressionObjectBounds()
{
	ExternalCodeIdentifiers = {TEXT("ObjectBounds")};
}

void UMaterialExpressionObjectBounds::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(TEXT("Object Bounds"));
}

UMaterialExpressionObjectRadius::UMaterialExpressionObjectRadius()
{
	ExternalCodeIdentifiers = {TEXT("ObjectRadius")};
}

void UMaterialExpressionObjectRadius::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(TEXT("Object Radius"));
}

UMaterialExpressionPreSkinnedPosition::UMaterialExpressionPreSkinnedPosition()
{
	ExternalCodeIdentifiers = {TEXT("PreSkinnedPosition")};
	Outputs = {FExpressionOutput(NAME_None, 1, 1, 1, 1, 0)};
}

void UMaterialExpressionPreSkinnedPosition::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(TEXT("Pre-Skinned Local Position (deprecated)"));
}

UMaterialExpressionPreSkinnedNormal::UMaterialExpressionPreSkinnedNormal()
{
	ExternalCodeIdentifiers = {TEXT("PreSkinnedNormal")};
	Outputs = {FExpressionOutput(NAME_None, 1, 1, 1, 1, 0)};
}

void UMaterialExpressionPreSkinnedNormal::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(TEXT("Pre-Skinned Local Normal"));
}

UMaterialExpressionParticleColor::UMaterialExpressionParticleColor()
{
	ExternalCodeIdentifiers = {TEXT("ParticleColor")};
	Outputs = {FExpressionOutput(TEXT("RGB"), 1, 1, 1, 1, 0), FExpressionOutput(TEXT("R"), 1, 1, 0, 0, 0), FExpressionOutput(TEXT("G"), 1, 0, 1, 0, 0),
		FExpressionOutput(TEXT("B"), 1, 0, 0, 1, 0), FExpressionOutput(TEXT("A"), 1, 0, 0, 0, 1), FExpressionOutput(TEXT("RGBA"), 1, 1, 1, 1, 1)};
	bShowOutputNameOnPin = true;
}

void UMaterialExpressionParticleColor::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(TEXT("Particle Color"));
}

UMaterialExpressionParticleRelativeTime::UMaterialExpressionParticleRelativeTime()
{
	ExternalCodeIdentifiers = {TEXT("ParticleRelativeTime")};
}

void UMaterialExpressionParticleRelativeTime::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(TEXT("Particle Relative Time"));
}

UMaterialExpressionParticleRandom::UMaterialExpressionParticleRandom()
{
	ExternalCodeIdentifiers = {TEXT("ParticleRandom")};
}

void UMaterialExpressionParticleRandom::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(TEXT("Particle Random Value"));
}

UMaterialExpressionParticleSize::UMaterialExpressionParticleSize()
{
	ExternalCodeIdentifiers = {TEXT("ParticleSize")};
}

void UMaterialExpressionParticleSize::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(TEXT("Particle Size"));
}

UMaterialExpressionParticleSpeed::UMaterialExpressionParticleSpeed()
{
	ExternalCodeIdentifiers = {TEXT("ParticleSpeed")};
}

void UMaterialExpressionParticleSpeed::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(TEXT("Particle Speed"));
}

UMaterialExpressionParticleDirection::UMaterialExpressionParticleDirection()
{
	ExternalCodeIdentifiers = {TEXT("ParticleDirection")};
}

void UMaterialExpressionParticleDirection::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(TEXT("Particle Direction"));
}
