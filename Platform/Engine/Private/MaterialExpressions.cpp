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
#include "Materials/MaterialExpressionSceneTexture.h"
#include "Materials/MaterialExpressionDynamicParameter.h"
#include "Materials/MaterialExpressionTransformPosition.h"
#include "Materials/MaterialExpressionParticleSubUV.h"
#include "Materials/MaterialExpressionAntialiasedTextureMask.h"
#include "Materials/MaterialExpressionParticlePositionWS.h"
#include "Materials/MaterialExpressionLocalPosition.h"
#include "Materials/MaterialExpressionViewProperty.h"
#include "Materials/MaterialExpressionDistanceToNearestSurface.h"
#include "Materials/MaterialExpressionDistanceFieldGradient.h"
#include "Materials/MaterialExpressionSkyAtmosphereLightDirection.h"
#include "Materials/MaterialExpressionSkyAtmosphereLightIlluminance.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;
using MaterialExpressionMetaData::MarkOptionalInput;
using MaterialExpressionMetaData::MarkOverridingProperty;
using MaterialExpressionMetaData::ShowAsInputPin;

// The source and destination spaces are two enumerations with the same numbers from 0 to 7 but
// different entry names, so a value has to be looked up in its own one. Space 5 is marked Hidden,
// which keeps it out of the editor's choices, yet it retains its number and display name so that
// the later entries do not shift. The input mode enumeration after them has no display names
// because InputModeName reads the entry names themselves.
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
		// Scene color and scene depth both have UMaterialExpression as their direct parent, so
		// there is no common base that could register these members once. The template takes the
		// member pointers from whichever class it is given, which means both classes must keep
		// members called InputMode and Input.
		ShowAsInputPin(AddNativeProperty(Class, TEXT("InputMode"), &TExpression::InputMode, CPF_Edit), TEXT("Advanced"));
		// The input is optional because ConstInput can stand in for it. That pairing is made in
		// the class registrations that call this helper, which pass the text "Input" to
		// MarkOverridingProperty; renaming the property here without changing that text would
		// break the link between the two.
		MarkOptionalInput(AddNativeProperty(Class, TEXT("Input"), &TExpression::Input));
	}

	/** The input's name is its mode's name, as the engine's enumeration spells it. */
	FName InputModeName(TEnumAsByte<EMaterialSceneAttributeInputMode::Type> InputMode)
	{
		// GetNameStringByValue gives the short entry name, without the enclosing namespace that a
		// namespaced enumeration puts before it. The results are therefore "Coordinates" for 0 and
		// "OffsetFraction" for 1. Renaming an entry in the enumeration table would also rename the
		// pin.
		return FName(*StaticEnum<EMaterialSceneAttributeInputMode::Type>()->GetNameStringByValue(InputMode.GetValue()));
	}
}

// This registration shows the pattern that several classes below follow: an input is marked
// optional, and an edited constant is then tied to it by the input's registered name. An open
// Input uses ConstInput, an open DefaultValue uses ConstDefaultValue, and an open InOpacity uses
// OpacityDefault. The tie is plain text, so the compiler does not notice when one side is renamed.
// OffsetFraction_DEPRECATED is flagged CPF_Deprecated and is no setting of the node.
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

// The caption is built from the two settings at the time of the call, so it follows an edit
// without any stored text to refresh.
void UMaterialExpressionTransform::GetCaption(TArray<FString>& OutCaptions) const
{
	const UEnum* Source = StaticEnum<EMaterialVectorCoordTransformSource>();
	const UEnum* Destination = StaticEnum<EMaterialVectorCoordTransform>();
	// Each value is looked up in its own enumeration, though the numbers run alike. With source 0
	// and destination 2 the result is the single caption "Tangent Space to World Space".
	OutCaptions.Add(Source->GetDisplayNameTextByValue(TransformSourceType).ToString() + TEXT(" to ")
		+ Destination->GetDisplayNameTextByValue(TransformType).ToString());
}

// InputMode starts as Coordinates, and since GetInputName derives the pin's name from it, a new
// node shows its input as "Coordinates".
UMaterialExpressionSceneColor::UMaterialExpressionSceneColor() : InputMode(EMaterialSceneAttributeInputMode::Coordinates)
{
	// This flag marks the node as a source of shader data, which the material editor uses to color
	// it. It has no part in the value the node yields.
	bShaderInputData = true;
	bShowOutputNameOnPin = true;
	// After the name, the first number switches the channel mask on and the next four choose red,
	// green, blue and alpha. "RGB" is 1, 1, 1, 1, 0, so it carries three channels, and "A" is 1,
	// 0, 0, 0, 1, so it carries alpha alone. Links between expressions refer to an output by its
	// index, so swapping these two would reroute existing links from color to alpha.
	Outputs = {FExpressionOutput(TEXT("RGB"), 1, 1, 1, 1, 0), FExpressionOutput(TEXT("A"), 1, 0, 0, 0, 1)};
}

void UMaterialExpressionSceneColor::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(TEXT("Scene Color"));
}

// The pin is named after the mode and not after the property, which is registered as "Input" in
// either mode. Switching InputMode to OffsetFraction renames the pin but leaves the link held in
// Input untouched. Other indices yield NAME_None here and are not passed on to the parent class.
FName UMaterialExpressionSceneColor::GetInputName(int32 InputIndex) const
{
	return InputIndex == 0 ? SceneAttributeExpressions::InputModeName(InputMode) : NAME_None;
}

UMaterialExpressionSceneDepth::UMaterialExpressionSceneDepth() : InputMode(EMaterialSceneAttributeInputMode::Coordinates)
{
	bShaderInputData = true;
	// The mask keeps red alone, so the output is a single number and not a vector. It has no name,
	// which is why this constructor, unlike the one for scene color, does not ask for output names
	// on the pins.
	Outputs = {FExpressionOutput(NAME_None, 1, 1, 0, 0, 0)};
}

void UMaterialExpressionSceneDepth::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(TEXT("Scene Depth"));
}

// The name comes from the same helper as for scene color, so the two nodes call equal modes by
// equal names. A change to InputModeName therefore shows on both.
FName UMaterialExpressionSceneDepth::GetInputName(int32 InputIndex) const
{
	return InputIndex == 0 ? SceneAttributeExpressions::InputModeName(InputMode) : NAME_None;
}

UMaterialExpressionPerInstanceCustomData::UMaterialExpressionPerInstanceCustomData()
{
	bShaderInputData = true;
}

void UMaterialExpressionPerInstanceCustomData::GetCaption(TArray<FString>& OutCaptions) const
{
	// The index is written into the caption so that nodes reading different slots can be told
	// apart in the graph: a DataIndex of 3 gives "PerInstanceCustomData[3]". The number is printed
	// as it stands, without a range check.
	OutCaptions.Add(FString::Printf(TEXT("PerInstanceCustomData[%d]"), DataIndex));
}

UMaterialExpressionPerInstanceCustomData3Vector::UMaterialExpressionPerInstanceCustomData3Vector()
{
	bShaderInputData = true;
}

void UMaterialExpressionPerInstanceCustomData3Vector::GetCaption(TArray<FString>& OutCaptions) const
{
	// DataIndex names the first of three consecutive slots, not a vector number. A value of 4
	// gives "PerInstanceCustomData[4, 5, 6]", so two such nodes whose indices differ by less than
	// three show overlapping slots.
	OutCaptions.Add(FString::Printf(TEXT("PerInstanceCustomData[%d, %d, %d]"), DataIndex, DataIndex + 1, DataIndex + 2));
}

UMaterialExpressionDepthFade::UMaterialExpressionDepthFade()
{
	// The node starts with its preview open instead of folded away. This affects how it is drawn,
	// not what it computes.
	bCollapsed = false;
}

void UMaterialExpressionDepthFade::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(TEXT("Depth Fade"));
}

// The property is registered as InOpacity, but the pin reads "Opacity". Keep the two apart when
// renaming: OpacityDefault is tied to the registered name, so altering the shown text here is
// harmless to that pairing, while altering the property name is not. FadeDistance, the second
// input, is named by the parent class.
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

// bNormalizeCustomWorldNormal is a bitfield, and C++ allows no pointer to a bitfield member. That
// is why its registration passes a setter through AddNativeBitfieldProperty where other settings
// pass a member pointer. Starting at false means that a custom normal is not normalized unless the
// user asks for it.
UMaterialExpressionReflectionVectorWS::UMaterialExpressionReflectionVectorWS() : bNormalizeCustomWorldNormal(false) 
{
	bShaderInputData = true;
}

void UMaterialExpressionReflectionVectorWS::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(TEXT("Reflection Vector"));
}

// The class registers no properties and the constructor leaves Outputs as the parent class built
// it, so the flag set here is all that sets the new node apart from a plain expression.
UMaterialExpressionDistanceCullFade::UMaterialExpressionDistanceCullFade()
{
	bShaderInputData = true;
}

void UMaterialExpressionDistanceCullFade::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(TEXT("Distance Cull Fade"));
}

UMaterialExpressionParticleRadius::UMaterialExpressionParticleRadius()
{
	bShaderInputData = true;
}

void UMaterialExpressionParticleRadius::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(TEXT("Particle Radius"));
}

UMaterialExpressionObjectLocalBounds::UMaterialExpressionObjectLocalBounds()
{
	bShaderInputData = true;
	bShowOutputNameOnPin = true;
	// All four outputs have the same mask, three channels without alpha, so nothing but the index
	// and the name tells them apart: 0 is the half extents, 1 the full extents, 2 the minimum and
	// 3 the maximum. Code that produces the value has to go by that index, and the order must stay
	// fixed for existing links to keep their meaning.
	Outputs = {FExpressionOutput(TEXT("Half Extents"), 1, 1, 1, 1, 0), FExpressionOutput(TEXT("Extents"), 1, 1, 1, 1, 0), FExpressionOutput(TEXT("Min"), 1, 1, 1, 1, 0),
		FExpressionOutput(TEXT("Max"), 1, 1, 1, 1, 0)};
}

void UMaterialExpressionObjectLocalBounds::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(TEXT("Object Local Bounds"));
}

UMaterialExpressionLightVector::UMaterialExpressionLightVector()
{
	// The identifier goes into the array that UMaterialExpressionExternalCodeBase registers, and
	// the derived class adds no property of its own. Assigning a list replaces whatever the array
	// held, so the node ends up with exactly one identifier. The text is a key and not a title: it
	// is spelled without a space, whereas the caption below reads "Light Vector" and can change
	// without touching it.
	ExternalCodeIdentifiers = {TEXT("LightVector")};
}

void UMaterialExpressionLightVector::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(TEXT("Light Vector"));
}

UMaterialExpressionObjectBounds::UMaterialExpressionObjectBounds()
{
	bShaderInputData = true;
	// This class and the object radius one differ from the light vector in also setting
	// bShaderInputData. The identifier is independent of that flag, so changing how the node is
	// colored leaves the choice of external code alone.
	ExternalCodeIdentifiers = {TEXT("ObjectBounds")};
}

void UMaterialExpressionObjectBounds::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(TEXT("Object Bounds"));
}

UMaterialExpressionObjectRadius::UMaterialExpressionObjectRadius()
{
	bShaderInputData = true;
	ExternalCodeIdentifiers = {TEXT("ObjectRadius")};
}

void UMaterialExpressionObjectRadius::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(TEXT("Object Radius"));
}

// Besides the identifier, the constructor replaces the inherited outputs, because a position needs
// an output limited to three channels. The flag, the identifier and the outputs do not depend on
// one another, so their order is free.
UMaterialExpressionPreSkinnedPosition::UMaterialExpressionPreSkinnedPosition()
{
	bShaderInputData = true;
	ExternalCodeIdentifiers = {TEXT("PreSkinnedPosition")};
	// One unnamed output with red, green and blue kept and alpha masked off, so whatever is linked
	// here receives a three-component value.
	Outputs = {FExpressionOutput(NAME_None, 1, 1, 1, 1, 0)};
}

void UMaterialExpressionPreSkinnedPosition::GetCaption(TArray<FString>& OutCaptions) const
{
	// The suffix keeps this node distinguishable from UMaterialExpressionLocalPosition, which uses
	// the caption "Pre-Skinned Local Position" when its origin is InstancePreSkinning. Without it
	// both nodes would carry nearly the same title.
	OutCaptions.Add(TEXT("Pre-Skinned Local Position (deprecated)"));
}

UMaterialExpressionPreSkinnedNormal::UMaterialExpressionPreSkinnedNormal()
{
	bShaderInputData = true;
	ExternalCodeIdentifiers = {TEXT("PreSkinnedNormal")};
	// The output has the same three-channel mask as the pre-skinned position, since a normal is a
	// direction with no alpha. The parent's output is replaced, not added to, so index 0 is the
	// only one.
	Outputs = {FExpressionOutput(NAME_None, 1, 1, 1, 1, 0)};
}

void UMaterialExpressionPreSkinnedNormal::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(TEXT("Pre-Skinned Local Normal"));
}

UMaterialExpressionParticleColor::UMaterialExpressionParticleColor()
{
	ExternalCodeIdentifiers = {TEXT("ParticleColor")};
	// The outputs offer the color as a whole, channel by channel, and with alpha. The index and
	// the mask go together: output 0 is RGB, 1 to 4 are single channels, so a link to output 4
	// receives alpha alone, and output 5 is the full four-channel value. RGBA stands last, after
	// the outputs that a color node usually begins with; moving it to the front would shift the
	// index of the other five and misdirect saved links.
	Outputs = {FExpressionOutput(TEXT("RGB"), 1, 1, 1, 1, 0), FExpressionOutput(TEXT("R"), 1, 1, 0, 0, 0), FExpressionOutput(TEXT("G"), 1, 0, 1, 0, 0),
		FExpressionOutput(TEXT("B"), 1, 0, 0, 1, 0), FExpressionOutput(TEXT("A"), 1, 0, 0, 0, 1), FExpressionOutput(TEXT("RGBA"), 1, 1, 1, 1, 1)};
	// The names have to be shown because six pins without labels could not be told apart. The
	// single-output particle nodes below leave this flag alone.
	bShowOutputNameOnPin = true;
}

void UMaterialExpressionParticleColor::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(TEXT("Particle Color"));
}

UMaterialExpressionParticleRelativeTime::UMaterialExpressionParticleRelativeTime()
{
	// The parent class's outputs are kept here, so the identifier is what separates this node from
	// the other particle nodes of the same shape. Copying one of these constructors without
	// changing the identifier would give two nodes that ask for the same external code.
	ExternalCodeIdentifiers = {TEXT("ParticleRelativeTime")};
}

void UMaterialExpressionParticleRelativeTime::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(TEXT("Particle Relative Time"));
}

UMaterialExpressionParticleRandom::UMaterialExpressionParticleRandom()
{
	// Here the identifier and the caption differ by more than spacing: the key is "ParticleRandom"
	// and the title is "Particle Random Value". One must not be derived from the other.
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
	// As with size and speed above, the constructor sets the identifier and nothing else. The
	// outputs are the ones the parent class set up, so no three-channel mask is stated here as it
	// is for the pre-skinned nodes.
	ExternalCodeIdentifiers = {TEXT("ParticleDirection")};
}

void UMaterialExpressionParticleDirection::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(TEXT("Particle Direction"));
}

// --- Scene, particle, position and atmosphere expressions ------------------------------------------------------

IMPLEMENT_INTRINSIC_ENUM(EPositionOrigin, TEXT("/Script/Engine"), "EPositionOrigin", UEnum::ECppForm::EnumClass,
	{{TEXT("Absolute"), 0, TEXT("DisplayName=Absolute World Position")}, {TEXT("CameraRelative"), 1, TEXT("DisplayName=Camera Relative World Position")}})
IMPLEMENT_INTRINSIC_ENUM(ESceneTextureId, TEXT("/Script/Engine"), "ESceneTextureId", UEnum::ECppForm::Regular,
	{{TEXT("PPI_SceneColor"), 0, TEXT("DisplayName=SceneColor")}, {TEXT("PPI_SceneDepth"), 1, TEXT("DisplayName=SceneDepth")},
		{TEXT("PPI_DiffuseColor"), 2, TEXT("DisplayName=DiffuseColor")}, {TEXT("PPI_SpecularColor"), 3, TEXT("DisplayName=SpecularColor")},
		{TEXT("PPI_SubsurfaceColor"), 4, TEXT("DisplayName=SubsurfaceColor")}, {TEXT("PPI_BaseColor"), 5, TEXT("DisplayName=BaseColor (for lighting)")},
		{TEXT("PPI_Specular"), 6, TEXT("DisplayName=Specular (for lighting)")}, {TEXT("PPI_Metallic"), 7, TEXT("DisplayName=Metallic")},
		{TEXT("PPI_WorldNormal"), 8, TEXT("DisplayName=WorldNormal")}, {TEXT("PPI_SeparateTranslucency"), 9, TEXT("DisplayName=SeparateTranslucency")},
		{TEXT("PPI_Opacity"), 10, TEXT("DisplayName=Opacity")}, {TEXT("PPI_Roughness"), 11, TEXT("DisplayName=Roughness")},
		{TEXT("PPI_MaterialAO"), 12, TEXT("DisplayName=MaterialAO")}, {TEXT("PPI_CustomDepth"), 13, TEXT("DisplayName=CustomDepth")},
		{TEXT("PPI_PostProcessInput0"), 14, TEXT("DisplayName=PostProcessInput0")}, {TEXT("PPI_PostProcessInput1"), 15, TEXT("DisplayName=PostProcessInput1")},
		{TEXT("PPI_PostProcessInput2"), 16, TEXT("DisplayName=PostProcessInput2")}, {TEXT("PPI_PostProcessInput3"), 17, TEXT("DisplayName=PostProcessInput3")},
		{TEXT("PPI_PostProcessInput4"), 18, TEXT("DisplayName=PostProcessInput4")}, {TEXT("PPI_PostProcessInput5"), 19, TEXT("DisplayName=PostProcessInput5")},
		{TEXT("PPI_PostProcessInput6"), 20, TEXT("DisplayName=PostProcessInput6")}, {TEXT("PPI_DecalMask"), 21, TEXT("DisplayName=Decal Mask")},
		{TEXT("PPI_ShadingModelColor"), 22, TEXT("DisplayName=Shading Model Color")}, {TEXT("PPI_ShadingModelID"), 23, TEXT("DisplayName=Shading Model ID")},
		{TEXT("PPI_AmbientOcclusion"), 24, TEXT("DisplayName=Ambient Occlusion")}, {TEXT("PPI_CustomStencil"), 25, TEXT("DisplayName=CustomStencil")},
		{TEXT("PPI_StoredBaseColor"), 26, TEXT("DisplayName=BaseColor (as stored in GBuffer)")},
		{TEXT("PPI_StoredSpecular"), 27, TEXT("DisplayName=Specular (as stored in GBuffer)")}, {TEXT("PPI_Velocity"), 28, TEXT("DisplayName=Velocity")},
		{TEXT("PPI_WorldTangent"), 29, TEXT("DisplayName=WorldTangent")}, {TEXT("PPI_Anisotropy"), 30, TEXT("DisplayName=Anisotropy")},
		{TEXT("PPI_IsFirstPerson"), 31, TEXT("DisplayName=IsFirstPerson")}, {TEXT("PPI_UserSceneTexture0"), 32, TEXT("Hidden")},
		{TEXT("PPI_UserSceneTexture1"), 33, TEXT("Hidden")}, {TEXT("PPI_UserSceneTexture2"), 34, TEXT("Hidden")},
		{TEXT("PPI_UserSceneTexture3"), 35, TEXT("Hidden")}, {TEXT("PPI_UserSceneTexture4"), 36, TEXT("Hidden")},
		{TEXT("PPI_UserSceneTexture5"), 37, TEXT("Hidden")}, {TEXT("PPI_UserSceneTexture6"), 38, TEXT("Hidden")}})
IMPLEMENT_INTRINSIC_ENUM(EMaterialPositionTransformSource, TEXT("/Script/Engine"), "EMaterialPositionTransformSource", UEnum::ECppForm::Regular,
	{{TEXT("TRANSFORMPOSSOURCE_Local"), 0, TEXT("DisplayName=Local Space")}, {TEXT("TRANSFORMPOSSOURCE_World"), 1, TEXT("DisplayName=Absolute World Space")},
		{TEXT("TRANSFORMPOSSOURCE_PeriodicWorld"), 2, TEXT("DisplayName=Periodic World Space")},
		{TEXT("TRANSFORMPOSSOURCE_TranslatedWorld"), 3, TEXT("DisplayName=Camera Relative World Space")},
		{TEXT("TRANSFORMPOSSOURCE_FirstPersonTranslatedWorld"), 4, TEXT("DisplayName=First Person Space (Camera Relative World Space)")},
		{TEXT("TRANSFORMPOSSOURCE_View"), 5, TEXT("DisplayName=View Space")}, {TEXT("TRANSFORMPOSSOURCE_Camera"), 6, TEXT("DisplayName=Camera Space")},
		{TEXT("TRANSFORMPOSSOURCE_Particle"), 7, TEXT("Hidden"), TEXT("DisplayName=Mesh Particle Space")},
		{TEXT("TRANSFORMPOSSOURCE_Instance"), 8, TEXT("DisplayName=Instance & Particle Space")}, {TEXT("TRANSFORMPOSSOURCE_MAX"), 9}})
IMPLEMENT_INTRINSIC_ENUM(ETextureColorChannel, TEXT("/Script/Engine"), "ETextureColorChannel", UEnum::ECppForm::Regular,
	{{TEXT("TCC_Red"), 0}, {TEXT("TCC_Green"), 1}, {TEXT("TCC_Blue"), 2}, {TEXT("TCC_Alpha"), 3}, {TEXT("TCC_MAX"), 4}})
IMPLEMENT_INTRINSIC_ENUM(EPositionIncludedOffsets, TEXT("/Script/Engine"), "EPositionIncludedOffsets", UEnum::ECppForm::EnumClass,
	{{TEXT("IncludeOffsets"), 0, TEXT("DisplayName=Include Material Shader Offsets")},
		{TEXT("ExcludeOffsets"), 1, TEXT("DisplayName=Exclude Material Shader Offsets")}})
IMPLEMENT_INTRINSIC_ENUM(ELocalPositionOrigin, TEXT("/Script/Engine"), "ELocalPositionOrigin", UEnum::ECppForm::EnumClass,
	{{TEXT("Instance"), 0, TEXT("DisplayName=Instance")}, {TEXT("InstancePreSkinning"), 1, TEXT("DisplayName=Pre-Skinned Instance")},
		{TEXT("Primitive"), 2, TEXT("DisplayName=Component")}})
IMPLEMENT_INTRINSIC_ENUM(EMaterialExposedViewProperty, TEXT("/Script/Engine"), "EMaterialExposedViewProperty", UEnum::ECppForm::Regular,
	{{TEXT("MEVP_BufferSize"), 0, TEXT("DisplayName=Render Target Size")}, {TEXT("MEVP_FieldOfView"), 1, TEXT("DisplayName=Field Of View")},
		{TEXT("MEVP_TanHalfFieldOfView"), 2, TEXT("DisplayName=Tan(0.5 * Field Of View)")}, {TEXT("MEVP_ViewSize"), 3, TEXT("DisplayName=View Size")},
		{TEXT("MEVP_WorldSpaceViewPosition"), 4, TEXT("DisplayName=View Position (Absolute World Space)")},
		{TEXT("MEVP_WorldSpaceCameraPosition"), 5, TEXT("DisplayName=Camera Position (Absolute World Space)")},
		{TEXT("MEVP_ViewportOffset"), 6, TEXT("DisplayName=Viewport Offset")}, {TEXT("MEVP_TemporalSampleCount"), 7, TEXT("DisplayName=Temporal Sample Count")},
		{TEXT("MEVP_TemporalSampleIndex"), 8, TEXT("DisplayName=Temporal Sample Index")},
		{TEXT("MEVP_TemporalSampleOffset"), 9, TEXT("DisplayName=Temporal Sample Offset")},
		{TEXT("MEVP_RuntimeVirtualTextureOutputLevel"), 10, TEXT("DisplayName=Runtime Virtual Texture Output Level")},
		{TEXT("MEVP_RuntimeVirtualTextureOutputDerivative"), 11, TEXT("DisplayName=Runtime Virtual Texture Output Derivative")},
		{TEXT("MEVP_PreExposure"), 12, TEXT("DisplayName=Pre-Exposure")},
		{TEXT("MEVP_RuntimeVirtualTextureMaxLevel"), 13, TEXT("DisplayName=Runtime Virtual Texture Max Level")},
		{TEXT("MEVP_ResolutionFraction"), 14, TEXT("DisplayName=ScreenPercentage / 100")},
		{TEXT("MEVP_PostVolumeUserFlags"), 15, TEXT("DisplayName=Post Process Volume User Flags")},
		{TEXT("MEVP_FirstPersonFieldOfView"), 16, TEXT("DisplayName=First Person Field Of View")},
		{TEXT("MEVP_FirstPersonTanHalfFieldOfView"), 17, TEXT("DisplayName=Tan(0.5 * First Person Field Of View)")},
		{TEXT("MEVP_FirstPersonScale"), 18, TEXT("DisplayName=First Person Scale")}, {TEXT("MEVP_NearPlane"), 19, TEXT("DisplayName=View Near Plane")},
		{TEXT("MEVP_MAX"), 20}})

IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionSceneTexture, UMaterialExpression, {
	MarkOptionalInput(AddNativeProperty(Class, TEXT("Coordinates"), &UMaterialExpressionSceneTexture::Coordinates));
	ShowAsInputPin(AddNativeProperty(Class, TEXT("SceneTextureId"), &UMaterialExpressionSceneTexture::SceneTextureId, CPF_Edit), TEXT("Advanced"))
		->SetMetaData(TEXT("DisplayName"), TEXT("Scene Texture Id"));
	ShowAsInputPin(AddNativeProperty(Class, TEXT("bFiltered"), &UMaterialExpressionSceneTexture::bFiltered, CPF_Edit), TEXT("Advanced"))
		->SetMetaData(TEXT("DisplayName"), TEXT("Filtered"));
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionDynamicParameter, UMaterialExpression, {
	AddNativeProperty(Class, TEXT("ParamNames"), &UMaterialExpressionDynamicParameter::ParamNames, CPF_Edit | CPF_EditFixedSize);
	ShowAsInputPin(AddNativeProperty(Class, TEXT("DefaultValue"), &UMaterialExpressionDynamicParameter::DefaultValue, CPF_Edit), TEXT("Primary"));
	ShowAsInputPin(AddNativeProperty(Class, TEXT("ParameterIndex"), &UMaterialExpressionDynamicParameter::ParameterIndex, CPF_Edit), TEXT("Primary"));
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionTransformPosition, UMaterialExpression, {
	AddNativeProperty(Class, TEXT("Input"), &UMaterialExpressionTransformPosition::Input);
	ShowAsInputPin(AddNativeProperty(Class, TEXT("TransformSourceType"), &UMaterialExpressionTransformPosition::TransformSourceType, CPF_Edit), TEXT("Advanced"))
		->SetMetaData(TEXT("DisplayName"), TEXT("Source"));
	ShowAsInputPin(AddNativeProperty(Class, TEXT("TransformType"), &UMaterialExpressionTransformPosition::TransformType, CPF_Edit), TEXT("Advanced"))
		->SetMetaData(TEXT("DisplayName"), TEXT("Destination"));
	MarkOptionalInput(AddNativeProperty(Class, TEXT("PeriodicWorldTileSize"), &UMaterialExpressionTransformPosition::PeriodicWorldTileSize));
	MarkOptionalInput(AddNativeProperty(Class, TEXT("FirstPersonInterpolationAlpha"), &UMaterialExpressionTransformPosition::FirstPersonInterpolationAlpha));
	MarkOverridingProperty(AddNativeProperty(Class, TEXT("ConstPeriodicWorldTileSize"), &UMaterialExpressionTransformPosition::ConstPeriodicWorldTileSize, CPF_Edit),
		TEXT("PeriodicWorldTileSize"));
	MarkOverridingProperty(
		AddNativeProperty(Class, TEXT("ConstFirstPersonInterpolationAlpha"), &UMaterialExpressionTransformPosition::ConstFirstPersonInterpolationAlpha, CPF_Edit),
		TEXT("FirstPersonInterpolationAlpha"));
	AddNativeProperty(Class, TEXT("bUsesPeriodicWorldPosition"), &UMaterialExpressionTransformPosition::bUsesPeriodicWorldPosition);
	AddNativeProperty(Class, TEXT("bUsesFirstPersonInterpolationAlpha"), &UMaterialExpressionTransformPosition::bUsesFirstPersonInterpolationAlpha);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionParticleSubUV, UMaterialExpressionTextureSample, {
	UE::CoreUObject::AddNativeBitfieldProperty<UMaterialExpressionParticleSubUV>(
		Class, TEXT("bBlend"), ORLIX_NATIVE_BITFIELD_SETTER(UMaterialExpressionParticleSubUV, bBlend), CPF_Edit);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionAntialiasedTextureMask, UMaterialExpressionTextureSampleParameter2D, {
	AddNativeProperty(Class, TEXT("Threshold"), &UMaterialExpressionAntialiasedTextureMask::Threshold, CPF_Edit);
	AddNativeProperty(Class, TEXT("Channel"), &UMaterialExpressionAntialiasedTextureMask::Channel, CPF_Edit);
})
// Enumerations of the enum-class kind are no settings a node shows as pins: the editor makes pins of byte enumerations only.
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionParticlePositionWS, UMaterialExpression, {
	ShowAsInputPin(AddNativeProperty(Class, TEXT("OriginType"), &UMaterialExpressionParticlePositionWS::OriginType, CPF_Edit), TEXT("Advanced"))
		->SetMetaData(TEXT("DisplayName"), TEXT("Origin"));
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionLocalPosition, UMaterialExpression, {
	ShowAsInputPin(AddNativeProperty(Class, TEXT("IncludedOffsets"), &UMaterialExpressionLocalPosition::IncludedOffsets, CPF_Edit), TEXT("Advanced"))
		->SetMetaData(TEXT("DisplayName"), TEXT("Shader Offsets"));
	ShowAsInputPin(AddNativeProperty(Class, TEXT("LocalOrigin"), &UMaterialExpressionLocalPosition::LocalOrigin, CPF_Edit), TEXT("Advanced"))
		->SetMetaData(TEXT("DisplayName"), TEXT("Local Origin"));
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionViewProperty, UMaterialExpression, {
	ShowAsInputPin(AddNativeProperty(Class, TEXT("Property"), &UMaterialExpressionViewProperty::Property, CPF_Edit), TEXT("Advanced"))
		->SetMetaData(TEXT("DisplayName"), TEXT("View Property"));
})

namespace WorldPositionInputs
{
	/** The world position input and the origin it is read in, which the expressions with one share. */
	template <typename TExpression>
	void AddPositionAndOrigin(UClass* Class, FExpressionInput TExpression::* Position, const TCHAR* PositionName, bool bRequired)
	{
		// The member pointer is a parameter because the classes do not agree on the name: the
		// distance field expressions call it Position, the sky atmosphere ones WorldPosition. It
		// also lets the compiler deduce TExpression, so callers need not spell the class out.
		// PositionName must be the matching text for the pointer passed.
		FProperty* Input = AddNativeProperty(Class, PositionName, Position);
		// The distance field expressions pass false and have their input marked as one they
		// compile without. The sky atmosphere illuminance and aerial perspective pass true, and
		// their input stays unmarked, so the editor treats it as one that has to be linked.
		if (!bRequired)
		{
			MarkOptionalInput(Input);
		}
		// Unlike the position itself, this member has the same name in the classes that use the
		// helper, so it can be reached through TExpression. It is an edited setting but is not
		// shown as a pin, and its value decides the input's name through
		// GetWorldPositionInputName.
		AddNativeProperty(Class, TEXT("WorldPositionOriginType"), &TExpression::WorldPositionOriginType, CPF_Edit);
	}

	/** The atmosphere light an expression reads, a setting the node always shows. */
	template <typename TExpression>
	void AddLightIndex(UClass* Class)
	{
		// No argument mentions the expression class, so the compiler cannot deduce it and callers
		// have to write it between angle brackets. "Primary" keeps the pin in view even when the
		// advanced settings are folded, which suits a setting that decides which light the whole
		// node is about.
		ShowAsInputPin(AddNativeProperty(Class, TEXT("LightIndex"), &TExpression::LightIndex, CPF_Edit | CPF_BlueprintVisible), TEXT("Primary"));
	}
}

// This function stands outside the namespace above because the noise expressions in another source
// file declare and call it too. Making it static or moving it into a namespace would leave their
// declaration without a definition.
FName GetWorldPositionInputName(EPositionOrigin PositionOrigin)
{
	// One value is tested and all others fall to the second name, so an origin added to
	// EPositionOrigin later would read "World Position" until it gets a case of its own.
	return PositionOrigin == EPositionOrigin::CameraRelative ? FName(TEXT("Translated World Position")) : FName(TEXT("World Position"));
}

// The two distance field expressions leave their position optional and tie no constant to it, so
// there is no edited property that takes over when it is open. Of the atmosphere expressions that
// follow, those about a single light register LightIndex, those evaluated at a point register a
// position, and the illuminance registers both. The distant scattered luminance has nothing to
// set.
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionDistanceToNearestSurface, UMaterialExpression, {
	WorldPositionInputs::AddPositionAndOrigin(Class, &UMaterialExpressionDistanceToNearestSurface::Position, TEXT("Position"), false);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionDistanceFieldGradient, UMaterialExpression, {
	WorldPositionInputs::AddPositionAndOrigin(Class, &UMaterialExpressionDistanceFieldGradient::Position, TEXT("Position"), false);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionSkyAtmosphereLightDirection, UMaterialExpression, {
	WorldPositionInputs::AddLightIndex<UMaterialExpressionSkyAtmosphereLightDirection>(Class);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionSkyAtmosphereLightIlluminance, UMaterialExpression, {
	WorldPositionInputs::AddLightIndex<UMaterialExpressionSkyAtmosphereLightIlluminance>(Class);
	WorldPositionInputs::AddPositionAndOrigin(Class, &UMaterialExpressionSkyAtmosphereLightIlluminance::WorldPosition, TEXT("WorldPosition"), true);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionSkyAtmosphereLightIlluminanceOnGround, UMaterialExpression, {
	WorldPositionInputs::AddLightIndex<UMaterialExpressionSkyAtmosphereLightIlluminanceOnGround>(Class);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionSkyAtmosphereLightDiskLuminance, UMaterialExpression, {
	WorldPositionInputs::AddLightIndex<UMaterialExpressionSkyAtmosphereLightDiskLuminance>(Class);
	AddNativeProperty(Class, TEXT("DiskAngularDiameterOverride"), &UMaterialExpressionSkyAtmosphereLightDiskLuminance::DiskAngularDiameterOverride);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionSkyAtmosphereDistantLightScatteredLuminance, UMaterialExpression, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionSkyAtmosphereAerialPerspective, UMaterialExpression, {
	WorldPositionInputs::AddPositionAndOrigin(Class, &UMaterialExpressionSkyAtmosphereAerialPerspective::WorldPosition, TEXT("WorldPosition"), true);
})

UMaterialExpressionSceneTexture::UMaterialExpressionSceneTexture() : SceneTextureId(PPI_SceneColor)
{
	bShaderInputData = true;
	bShowOutputNameOnPin = true;
	// "Color" keeps all four channels. "Size" and "InvSize" are built from a name alone, so they
	// carry no channel mask and pass their value on whole. The index tells the three apart: 0 for
	// the color, 1 for the size and 2 for its inverse.
	Outputs = {FExpressionOutput(TEXT("Color"), 1, 1, 1, 1, 1), FExpressionOutput(TEXT("Size")), FExpressionOutput(TEXT("InvSize"))};
}

void UMaterialExpressionSceneTexture::GetCaption(TArray<FString>& OutCaptions) const
{
	// The prefix and the display name are joined into one caption with no space between them. The
	// default PPI_SceneColor gives "SceneTexture:SceneColor", and PPI_StoredBaseColor gives
	// "SceneTexture:BaseColor (as stored in GBuffer)", which keeps it apart from the base color
	// meant for lighting.
	OutCaptions.Add(TEXT("SceneTexture:") + StaticEnum<ESceneTextureId>()->GetDisplayNameTextByValue(SceneTextureId).ToString());
}

UMaterialExpressionDynamicParameter::UMaterialExpressionDynamicParameter()
{
	bShaderInputData = true;
	bShowOutputNameOnPin = true;
	// The node is drawn without a preview window. This is stronger than the collapsed state other
	// nodes use, since there is nothing left to unfold.
	bHidePreviewWindow = true;
	// The position in this array is the output index: "Param1" belongs to output 0, the red
	// channel, and "Param4" to output 3, the alpha channel. The property is registered with
	// CPF_EditFixedSize, so the editor lets a user change the names but not add or remove any.
	ParamNames = {TEXT("Param1"), TEXT("Param2"), TEXT("Param3"), TEXT("Param4")};
	// The four single channels take their names from ParamNames when the node asks for them.
	Outputs = {FExpressionOutput(NAME_None, 1, 1, 0, 0, 0), FExpressionOutput(NAME_None, 1, 0, 1, 0, 0), FExpressionOutput(NAME_None, 1, 0, 0, 1, 0),
		FExpressionOutput(NAME_None, 1, 0, 0, 0, 1), FExpressionOutput(TEXT("RGB"), 1, 1, 1, 1, 0), FExpressionOutput(TEXT("RGBA"), 1, 1, 1, 1, 1)};
}

void UMaterialExpressionDynamicParameter::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(TEXT("Dynamic Parameter"));
}

// Asking for the outputs also refreshes them: the names are copied from ParamNames on each call,
// so an edited parameter name reaches the pin without any change notification. Code that reads
// Outputs directly, before this has run once, finds the first four still unnamed.
TArray<FExpressionOutput>& UMaterialExpressionDynamicParameter::GetOutputs()
{
	// Pasted text may hold fewer names than the four the editor keeps; an output without one keeps its name.
	for (int32 Index = 0; Index < 4 && ParamNames.IsValidIndex(Index); ++Index)
	{
		// Writing by the same index relies on the constructor having placed the four single
		// channels first. With ParamNames holding "Heat" and "Glow", outputs 0 and 1 are renamed
		// and the loop stops at index 2. RGB and RGBA, at 4 and 5, lie beyond the loop's limit and
		// keep their fixed names.
		Outputs[Index].OutputName = FName(*ParamNames[Index]);
	}
	// The caller gets a reference to the member itself, not a copy, so changes made through it
	// persist in the expression, and a later call overwrites the first four names again.
	return Outputs;
}

UMaterialExpressionTransformPosition::UMaterialExpressionTransformPosition() = default;

void UMaterialExpressionTransformPosition::GetCaption(TArray<FString>& OutCaptions) const
{
	// One enumeration serves both settings here, whereas UMaterialExpressionTransform needs two,
	// because source and destination positions share a single list of spaces.
	const UEnum* Spaces = StaticEnum<EMaterialPositionTransformSource>();
	// A source of 0 and a destination of 1 give "Local Space to Absolute World Space". The kind of
	// node follows as a second caption, which distinguishes it from the vector transform, whose
	// caption has the same "to" form.
	OutCaptions.Add(Spaces->GetDisplayNameTextByValue(TransformSourceType).ToString() + TEXT(" to ") + Spaces->GetDisplayNameTextByValue(TransformType).ToString());
	OutCaptions.Add(TEXT("TransformPosition"));
}

// Input numbers are positions in the list of inputs now shown, not fixed numbers of members. With
// both optional inputs in use, 1 is the tile size and 2 the interpolation. With only the
// interpolation in use, 1 is the interpolation and 2 yields null. The list is local, but its
// entries point at members of this object, so the returned pointer outlives the call.
FExpressionInput* UMaterialExpressionTransformPosition::GetInput(int32 InputIndex)
{
	// The tile size and the interpolation are inputs only while a space that uses them is chosen.
	TArray<FExpressionInput*, TInlineAllocator<3>> Shown = {&Input};
	// The stored flag is read here, not the two space settings. The flags are refreshed in
	// PostEditChangeProperty, so code that sets TransformSourceType or TransformType directly must
	// also bring the flags up to date, or the input list will not match the spaces.
	if (bUsesPeriodicWorldPosition)
	{
		Shown.Add(&PeriodicWorldTileSize);
	}
	// The interpolation is added after the tile size, and this order fixes the numbering when both
	// are shown. Swapping the two blocks would exchange inputs 1 and 2 for a transform from
	// periodic world space to first person space.
	if (bUsesFirstPersonInterpolationAlpha)
	{
		Shown.Add(&FirstPersonInterpolationAlpha);
	}
	// An index that is negative or past the shown inputs yields null, so a caller can count up
	// from 0 until it gets null and will see no gaps, because the list is packed.
	return Shown.IsValidIndex(InputIndex) ? Shown[InputIndex] : nullptr;
}

FName UMaterialExpressionTransformPosition::GetInputName(int32 InputIndex) const
{
	// GetInput is not const, since it hands out a pointer that can be written through, so the cast
	// is needed to call it from here. Nothing is modified: the pointer is used just to learn which
	// member the index currently means. Going through GetInput keeps names and inputs in step when
	// the numbering shifts.
	const FExpressionInput* Found = const_cast<UMaterialExpressionTransformPosition*>(this)->GetInput(InputIndex);
	// The comparison is by address, not by index. Index 1 may be either optional input, and a
	// fixed table of names would label the interpolation as the tile size whenever periodic world
	// space is not in use.
	if (Found == &PeriodicWorldTileSize)
	{
		return TEXT("Periodic World Tile Size");
	}
	if (Found == &FirstPersonInterpolationAlpha)
	{
		return TEXT("First Person Interpolation Alpha");
	}
	// This is reached for the main input and also for an index that GetInput answered with null,
	// since null equals neither address. Both are left to the parent class.
	return Super::GetInputName(InputIndex);
}

void UMaterialExpressionTransformPosition::PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent)
{
	Super::PostEditChangeProperty(PropertyChangedEvent);
	// The member name is used so that the test below compares against a property of this class,
	// even when the edit was made to something nested inside a member.
	const FName Changed = PropertyChangedEvent.GetMemberPropertyName();
	// The flags depend on these two settings and no others, so other edits skip the work. The
	// texts must match the names under which the properties are registered; a rename there alone
	// would stop the flags from being updated.
	if (Changed == TEXT("TransformSourceType") || Changed == TEXT("TransformType"))
	{
		// A space counts as used whether it is converted from or to, because either direction
		// needs its extra value.
		const auto Uses = [this](EMaterialPositionTransformSource Space) { return TransformSourceType == Space || TransformType == Space; };
		// Going from Local to PeriodicWorld sets this flag, and the tile size appears as input 1.
		// Choosing World as the destination afterwards clears it and the input disappears from the
		// list, but PeriodicWorldTileSize itself is not reset, so its link is there again if the
		// space is chosen once more.
		bUsesPeriodicWorldPosition = Uses(TRANSFORMPOSSOURCE_PeriodicWorld);
		bUsesFirstPersonInterpolationAlpha = Uses(TRANSFORMPOSSOURCE_FirstPersonTranslatedWorld);
	}
}

// bBlend is a bitfield, so it is given its start value here and registered through a setter. The
// remaining settings, inputs and outputs come from the texture sample this class extends.
UMaterialExpressionParticleSubUV::UMaterialExpressionParticleSubUV() : bBlend(true) {}

void UMaterialExpressionParticleSubUV::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(TEXT("Particle SubUV"));
}

UMaterialExpressionAntialiasedTextureMask::UMaterialExpressionAntialiasedTextureMask()
{
	// The name is cleared after the parent constructors have run, so a new node starts unnamed
	// whatever they set. The caption then shows 'None' until the user enters a name.
	ParameterName = NAME_None;
	// This replaces the outputs inherited from the texture sample with one unnamed output masked
	// to red. The mask is a single number, so the color and channel outputs of an ordinary sample
	// do not apply; which texture channel is read is a separate setting, Channel.
	Outputs = {FExpressionOutput(NAME_None, 1, 1, 0, 0, 0)};
}

void UMaterialExpressionAntialiasedTextureMask::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(TEXT("AAMasked Param2D"));
	// The parameter's name is put in quotes on a line of its own, so it can be told from the fixed
	// title. A parameter called Edge adds 'Edge' with the quotes.
	OutCaptions.Add(FString::Printf(TEXT("'%s'"), *ParameterName.ToString()));
}

UMaterialExpressionParticlePositionWS::UMaterialExpressionParticlePositionWS() = default;

void UMaterialExpressionParticlePositionWS::GetCaption(TArray<FString>& OutCaptions) const
{
	// Camera relative is the tested case and anything else counts as absolute, the same rule
	// GetWorldPositionInputName uses. The caption spells out the origin because positions from
	// differing origins must not be mixed in a calculation.
	OutCaptions.Add(OriginType == EPositionOrigin::CameraRelative ? TEXT("Particle Position (Camera Relative)") : TEXT("Particle Position (Absolute)"));
}

UMaterialExpressionLocalPosition::UMaterialExpressionLocalPosition()
{
	bShaderInputData = true;
	// The three outputs are masks over the same position: XYZ keeps the first three channels, XY
	// is 1, 1, 1, 0, 0 and so drops the third, and Z is 1, 0, 0, 1, 0, the blue channel alone. XYZ
	// is first, so a link to output 0 receives the whole position.
	Outputs = {FExpressionOutput(TEXT("XYZ"), 1, 1, 1, 1, 0), FExpressionOutput(TEXT("XY"), 1, 1, 1, 0, 0), FExpressionOutput(TEXT("Z"), 1, 0, 0, 1, 0)};
	bShowOutputNameOnPin = true;
}

void UMaterialExpressionLocalPosition::GetCaption(TArray<FString>& OutCaptions) const
{
	// A pre-skinned position is captioned so whatever its offsets.
	const bool bExcluding = IncludedOffsets == EPositionIncludedOffsets::ExcludeOffsets;
	// The switch has no default, so an origin added to ELocalPositionOrigin gets no caption until
	// a case is written for it.
	switch (LocalOrigin)
	{
	// bExcluding is not consulted in this case, so changing IncludedOffsets on a pre-skinned node
	// leaves its title as it is.
	case ELocalPositionOrigin::InstancePreSkinning: OutCaptions.Add(TEXT("Pre-Skinned Local Position")); break;
	case ELocalPositionOrigin::Instance: OutCaptions.Add(bExcluding ? TEXT("Local Position (Excluding Material Offsets)") : TEXT("Local Position")); break;
	case ELocalPositionOrigin::Primitive:
		// The two settings combine here: the Primitive origin with ExcludeOffsets reads "Component
		// Local Position (Excluding Material Offsets)". The word "Component" is the display name
		// of that origin and sets it apart from the Instance case above.
		OutCaptions.Add(bExcluding ? TEXT("Component Local Position (Excluding Material Offsets)") : TEXT("Component Local Position"));
		break;
	}
}

UMaterialExpressionViewProperty::UMaterialExpressionViewProperty()
{
	bShaderInputData = true;
	bShowOutputNameOnPin = true;
	// Both outputs are built without a mask because the number of components depends on the
	// property chosen: a field of view is one number, a view size is two. Output 0 is the value
	// and output 1 its inverse.
	Outputs = {FExpressionOutput(TEXT("Property")), FExpressionOutput(TEXT("InvProperty"))};
}

void UMaterialExpressionViewProperty::GetCaption(TArray<FString>& OutCaptions) const
{
	// The caption is the display name of the property alone, with no fixed title beside it.
	// MEVP_ResolutionFraction therefore reads "ScreenPercentage / 100", and renaming an entry in
	// the table retitles the nodes that use it.
	OutCaptions.Add(StaticEnum<EMaterialExposedViewProperty>()->GetDisplayNameTextByValue(Property).ToString());
}

UMaterialExpressionDistanceToNearestSurface::UMaterialExpressionDistanceToNearestSurface() = default;

// The input is registered as Position but shown under the name of its origin, so the user can see
// which kind of position to link. With CameraRelative chosen it reads "Translated World Position".
FName UMaterialExpressionDistanceToNearestSurface::GetInputName(int32 InputIndex) const
{
	return InputIndex == 0 ? GetWorldPositionInputName(WorldPositionOriginType) : Super::GetInputName(InputIndex);
}

void UMaterialExpressionDistanceToNearestSurface::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(TEXT("DistanceToNearestSurface"));
}

UMaterialExpressionDistanceFieldGradient::UMaterialExpressionDistanceFieldGradient() = default;

FName UMaterialExpressionDistanceFieldGradient::GetInputName(int32 InputIndex) const
{
	return InputIndex == 0 ? GetWorldPositionInputName(WorldPositionOriginType) : Super::GetInputName(InputIndex);
}

void UMaterialExpressionDistanceFieldGradient::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(TEXT("DistanceFieldGradient"));
}

UMaterialExpressionSkyAtmosphereLightDirection::UMaterialExpressionSkyAtmosphereLightDirection() = default;

void UMaterialExpressionSkyAtmosphereLightDirection::GetCaption(TArray<FString>& OutCaptions) const
{
	// The light's index is part of the caption, so nodes reading different lights are distinct at
	// a glance: a LightIndex of 1 gives "SkyAtmosphereLightDirection[1]". The illuminance and disk
	// luminance captions below are formed the same way.
	OutCaptions.Add(FString::Printf(TEXT("SkyAtmosphereLightDirection[%d]"), LightIndex));
}

UMaterialExpressionSkyAtmosphereLightIlluminance::UMaterialExpressionSkyAtmosphereLightIlluminance() = default;

// Input 0 is WorldPosition, although LightIndex is registered before it. LightIndex is an edited
// setting shown as a pin, not an expression input, so it does not take part in this numbering.
FName UMaterialExpressionSkyAtmosphereLightIlluminance::GetInputName(int32 InputIndex) const
{
	return InputIndex == 0 ? GetWorldPositionInputName(WorldPositionOriginType) : Super::GetInputName(InputIndex);
}

void UMaterialExpressionSkyAtmosphereLightIlluminance::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(FString::Printf(TEXT("SkyAtmosphereLightIlluminance[%d]"), LightIndex));
}

UMaterialExpressionSkyAtmosphereLightIlluminanceOnGround::UMaterialExpressionSkyAtmosphereLightIlluminanceOnGround() = default;

void UMaterialExpressionSkyAtmosphereLightIlluminanceOnGround::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(FString::Printf(TEXT("SkyAtmosphereLightIlluminanceOnGround[%d]"), LightIndex));
}

UMaterialExpressionSkyAtmosphereLightDiskLuminance::UMaterialExpressionSkyAtmosphereLightDiskLuminance() = default;

void UMaterialExpressionSkyAtmosphereLightDiskLuminance::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(FString::Printf(TEXT("SkyAtmosphereLightDiskLuminance[%d]"), LightIndex));
}

UMaterialExpressionSkyAtmosphereAerialPerspective::UMaterialExpressionSkyAtmosphereAerialPerspective() = default;

// The aerial perspective reads at a position and has no light index, so its name depends on the
// origin alone. The input is registered as required, unlike the similarly named one of the
// distance field expressions.
FName UMaterialExpressionSkyAtmosphereAerialPerspective::GetInputName(int32 InputIndex) const
{
	return InputIndex == 0 ? GetWorldPositionInputName(WorldPositionOriginType) : Super::GetInputName(InputIndex);
}

void UMaterialExpressionSkyAtmosphereAerialPerspective::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(TEXT("SkyAtmosphereAerialPerspective"));
}

UMaterialExpressionSkyAtmosphereDistantLightScatteredLuminance::UMaterialExpressionSkyAtmosphereDistantLightScatteredLuminance() = default;

// With no light index or position registered for this class, there is nothing that could vary the
// title, and the caption is fixed.
void UMaterialExpressionSkyAtmosphereDistantLightScatteredLuminance::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(TEXT("SkyAtmosphereDistantLightScatteredLuminance"));
}
