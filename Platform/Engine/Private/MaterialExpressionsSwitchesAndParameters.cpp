/*
 * Registers the switch, parameter, reroute, custom-code and material-attribute nodes with the
 * reflection system, then gives them their captions, inputs and outputs. The registration blocks
 * attach fields to each type; the methods below answer questions by index, such as which input or
 * which name sits at a position, and give null or None where an index has no entry in most cases.
 * Collection parameters and named reroutes are tied to their source by a guid rather than by name,
 * so names can change freely. Loading and pasting are the moments when those ties are refreshed: a
 * pasted declaration may take a new guid, and the usages pasted with it must then follow.
 */
#include "MaterialExpressionMetaData.h"
#include "Materials/Material.h"
#include "Materials/MaterialExpressionBlendMaterialAttributes.h"
#include "Materials/MaterialExpressionBreakMaterialAttributes.h"
#include "Materials/MaterialExpressionCollectionParameter.h"
#include "Materials/MaterialExpressionCustom.h"
#include "Materials/MaterialExpressionCustomOutput.h"
#include "Materials/MaterialExpressionFeatureLevelSwitch.h"
#include "Materials/MaterialExpressionMakeMaterialAttributes.h"
#include "Materials/MaterialExpressionNamedReroute.h"
#include "Materials/MaterialExpressionQualitySwitch.h"
#include "Materials/MaterialExpressionRerouteBase.h"
#include "Materials/MaterialExpressionShadingPathSwitch.h"
#include "Materials/MaterialExpressionStaticSwitch.h"
#include "Materials/MaterialExpressionSwitch.h"
#include "Materials/MaterialExpressionTextureObjectParameter.h"
#include "Materials/MaterialExpressionVertexInterpolator.h"
#include "Materials/MaterialFunction.h"
#include "Materials/MaterialParameterCollection.h"
#include "UObject/IntrinsicReflection.h"

// The switch, parameter, reroute and custom-code expressions whose inputs or outputs depend on their settings.

IMPLEMENT_INTRINSIC_ENUM(ECustomMaterialOutputType, TEXT("/Script/Engine"), "ECustomMaterialOutputType", UEnum::ECppForm::Regular,
	{{TEXT("CMOT_Float1"), 0}, {TEXT("CMOT_Float2"), 1}, {TEXT("CMOT_Float3"), 2}, {TEXT("CMOT_Float4"), 3}, {TEXT("CMOT_MaterialAttributes"), 4},
		{TEXT("CMOT_MAX"), 5}})

IMPLEMENT_INTRINSIC_ENUM(EMaterialAttributeBlend::Type, TEXT("/Script/Engine"), "EMaterialAttributeBlend", UEnum::ECppForm::Namespaced,
	{{TEXT("Blend"), 0}, {TEXT("UseA"), 1}, {TEXT("UseB"), 2}})

IMPLEMENT_INTRINSIC_STRUCT(FMaterialAttributesInput, TEXT("/Script/Engine"), {
	Struct->SetSuperStruct(FExpressionInput::StaticStruct());
	UE::CoreUObject::AddNativeProperty(Struct, TEXT("PropertyConnectedMask"), &FMaterialAttributesInput::PropertyConnectedMask, CPF_Transient);
})
IMPLEMENT_INTRINSIC_STRUCT(FCollectionParameterBase, TEXT("/Script/Engine"), {
	UE::CoreUObject::AddNativeProperty(Struct, TEXT("ParameterName"), &FCollectionParameterBase::ParameterName, CPF_Edit);
	UE::CoreUObject::AddNativeProperty(Struct, TEXT("Id"), &FCollectionParameterBase::Id);
})
IMPLEMENT_INTRINSIC_STRUCT(FCollectionScalarParameter, TEXT("/Script/Engine"), {
	Struct->SetSuperStruct(FCollectionParameterBase::StaticStruct());
	UE::CoreUObject::AddNativeProperty(Struct, TEXT("DefaultValue"), &FCollectionScalarParameter::DefaultValue, CPF_Edit);
})
IMPLEMENT_INTRINSIC_STRUCT(FCollectionVectorParameter, TEXT("/Script/Engine"), {
	Struct->SetSuperStruct(FCollectionParameterBase::StaticStruct());
	UE::CoreUObject::AddNativeProperty(Struct, TEXT("DefaultValue"), &FCollectionVectorParameter::DefaultValue, CPF_Edit);
})
IMPLEMENT_INTRINSIC_STRUCT(FSwitchCustomInput, TEXT("/Script/Engine"), {
	UE::CoreUObject::AddNativeProperty(Struct, TEXT("InputName"), &FSwitchCustomInput::InputName, CPF_Edit);
	UE::CoreUObject::AddNativeProperty(Struct, TEXT("Input"), &FSwitchCustomInput::Input);
})
IMPLEMENT_INTRINSIC_STRUCT(FCustomInput, TEXT("/Script/Engine"), {
	UE::CoreUObject::AddNativeProperty(Struct, TEXT("InputName"), &FCustomInput::InputName, CPF_Edit);
	UE::CoreUObject::AddNativeProperty(Struct, TEXT("Input"), &FCustomInput::Input);
})
IMPLEMENT_INTRINSIC_STRUCT(FCustomOutput, TEXT("/Script/Engine"), {
	UE::CoreUObject::AddNativeProperty(Struct, TEXT("OutputName"), &FCustomOutput::OutputName, CPF_Edit);
	UE::CoreUObject::AddNativeProperty(Struct, TEXT("OutputType"), &FCustomOutput::OutputType, CPF_Edit);
})
IMPLEMENT_INTRINSIC_STRUCT(FCustomDefine, TEXT("/Script/Engine"), {
	UE::CoreUObject::AddNativeProperty(Struct, TEXT("DefineName"), &FCustomDefine::DefineName, CPF_Edit);
	UE::CoreUObject::AddNativeProperty(Struct, TEXT("DefineValue"), &FCustomDefine::DefineValue, CPF_Edit);
})

IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialParameterCollection, UObject, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("StateId"), &UMaterialParameterCollection::StateId, CPF_DuplicateTransient);
	UE::CoreUObject::AddNativeProperty(Class, TEXT("ScalarParameters"), &UMaterialParameterCollection::ScalarParameters, CPF_Edit)
		->SetMetaData(TEXT("TitleProperty"), TEXT("ParameterName"));
	UE::CoreUObject::AddNativeProperty(Class, TEXT("VectorParameters"), &UMaterialParameterCollection::VectorParameters, CPF_Edit)
		->SetMetaData(TEXT("TitleProperty"), TEXT("ParameterName"));
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionStaticSwitch, UMaterialExpression, {
	MaterialExpressionMetaData::MarkOverridingProperty(UE::CoreUObject::AddNativeBitfieldProperty<UMaterialExpressionStaticSwitch>(Class, TEXT("DefaultValue"),
														   ORLIX_NATIVE_BITFIELD_SETTER(UMaterialExpressionStaticSwitch, DefaultValue), CPF_Edit),
		TEXT("Value"));
	UE::CoreUObject::AddNativeProperty(Class, TEXT("A"), &UMaterialExpressionStaticSwitch::A);
	UE::CoreUObject::AddNativeProperty(Class, TEXT("B"), &UMaterialExpressionStaticSwitch::B);
	MaterialExpressionMetaData::MarkOptionalInput(UE::CoreUObject::AddNativeProperty(Class, TEXT("Value"), &UMaterialExpressionStaticSwitch::Value));
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionCollectionParameter, UMaterialExpression, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Collection"), &UMaterialExpressionCollectionParameter::Collection, CPF_Edit);
	UE::CoreUObject::AddNativeProperty(Class, TEXT("ParameterName"), &UMaterialExpressionCollectionParameter::ParameterName, CPF_Edit);
	UE::CoreUObject::AddNativeProperty(Class, TEXT("ParameterId"), &UMaterialExpressionCollectionParameter::ParameterId);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionRerouteBase, UMaterialExpression, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionNamedRerouteBase, UMaterialExpressionRerouteBase, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionNamedRerouteDeclaration, UMaterialExpressionNamedRerouteBase, {
	Class->SetMetaData(TEXT("DisplayName"), TEXT("Named Reroute Declaration"));
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Input"), &UMaterialExpressionNamedRerouteDeclaration::Input);
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Name"), &UMaterialExpressionNamedRerouteDeclaration::Name, CPF_Edit);
	UE::CoreUObject::AddNativeProperty(Class, TEXT("NodeColor"), &UMaterialExpressionNamedRerouteDeclaration::NodeColor, CPF_Edit);
	UE::CoreUObject::AddNativeProperty(Class, TEXT("VariableGuid"), &UMaterialExpressionNamedRerouteDeclaration::VariableGuid);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionNamedRerouteUsage, UMaterialExpressionNamedRerouteBase, {
	Class->SetMetaData(TEXT("DisplayName"), TEXT("Named Reroute Usage"));
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Declaration"), &UMaterialExpressionNamedRerouteUsage::Declaration);
	UE::CoreUObject::AddNativeProperty(Class, TEXT("DeclarationGuid"), &UMaterialExpressionNamedRerouteUsage::DeclarationGuid);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionQualitySwitch, UMaterialExpression, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Default"), &UMaterialExpressionQualitySwitch::Default);
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Inputs"), &UMaterialExpressionQualitySwitch::Inputs);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionFeatureLevelSwitch, UMaterialExpression, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Default"), &UMaterialExpressionFeatureLevelSwitch::Default);
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Inputs"), &UMaterialExpressionFeatureLevelSwitch::Inputs);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionShadingPathSwitch, UMaterialExpression, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Default"), &UMaterialExpressionShadingPathSwitch::Default);
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Inputs"), &UMaterialExpressionShadingPathSwitch::Inputs);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionSwitch, UMaterialExpression, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Description"), &UMaterialExpressionSwitch::Description, CPF_Edit);
	MaterialExpressionMetaData::MarkOptionalInput(UE::CoreUObject::AddNativeProperty(Class, TEXT("SwitchValue"), &UMaterialExpressionSwitch::SwitchValue));
	MaterialExpressionMetaData::MarkOverridingProperty(
		UE::CoreUObject::AddNativeProperty(Class, TEXT("ConstSwitchValue"), &UMaterialExpressionSwitch::ConstSwitchValue, CPF_Edit), TEXT("SwitchValue"));
	MaterialExpressionMetaData::MarkOptionalInput(UE::CoreUObject::AddNativeProperty(Class, TEXT("Default"), &UMaterialExpressionSwitch::Default));
	MaterialExpressionMetaData::MarkOverridingProperty(
		UE::CoreUObject::AddNativeProperty(Class, TEXT("ConstDefault"), &UMaterialExpressionSwitch::ConstDefault, CPF_Edit), TEXT("Default"));
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Inputs"), &UMaterialExpressionSwitch::Inputs, CPF_Edit);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionCustom, UMaterialExpression, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Code"), &UMaterialExpressionCustom::Code, CPF_Edit)->SetMetaData(TEXT("MultiLine"), TEXT("true"));
	UE::CoreUObject::AddNativeProperty(Class, TEXT("OutputType"), &UMaterialExpressionCustom::OutputType, CPF_Edit);
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Description"), &UMaterialExpressionCustom::Description, CPF_Edit);
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Inputs"), &UMaterialExpressionCustom::Inputs, CPF_Edit);
	UE::CoreUObject::AddNativeProperty(Class, TEXT("AdditionalOutputs"), &UMaterialExpressionCustom::AdditionalOutputs, CPF_Edit);
	UE::CoreUObject::AddNativeProperty(Class, TEXT("AdditionalDefines"), &UMaterialExpressionCustom::AdditionalDefines, CPF_Edit);
	UE::CoreUObject::AddNativeProperty(Class, TEXT("IncludeFilePaths"), &UMaterialExpressionCustom::IncludeFilePaths, CPF_Edit);
	UE::CoreUObject::AddNativeProperty(Class, TEXT("ShowCode"), &UMaterialExpressionCustom::ShowCode, CPF_Edit | CPF_EditConst);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionTextureObjectParameter, UMaterialExpressionTextureSampleParameter, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionMakeMaterialAttributes, UMaterialExpression, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("BaseColor"), &UMaterialExpressionMakeMaterialAttributes::BaseColor);
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Metallic"), &UMaterialExpressionMakeMaterialAttributes::Metallic);
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Specular"), &UMaterialExpressionMakeMaterialAttributes::Specular);
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Roughness"), &UMaterialExpressionMakeMaterialAttributes::Roughness);
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Anisotropy"), &UMaterialExpressionMakeMaterialAttributes::Anisotropy);
	UE::CoreUObject::AddNativeProperty(Class, TEXT("EmissiveColor"), &UMaterialExpressionMakeMaterialAttributes::EmissiveColor);
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Opacity"), &UMaterialExpressionMakeMaterialAttributes::Opacity);
	UE::CoreUObject::AddNativeProperty(Class, TEXT("OpacityMask"), &UMaterialExpressionMakeMaterialAttributes::OpacityMask);
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Normal"), &UMaterialExpressionMakeMaterialAttributes::Normal);
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Tangent"), &UMaterialExpressionMakeMaterialAttributes::Tangent);
	UE::CoreUObject::AddNativeProperty(Class, TEXT("WorldPositionOffset"), &UMaterialExpressionMakeMaterialAttributes::WorldPositionOffset);
	UE::CoreUObject::AddNativeProperty(Class, TEXT("SubsurfaceColor"), &UMaterialExpressionMakeMaterialAttributes::SubsurfaceColor);
	UE::CoreUObject::AddNativeProperty(Class, TEXT("ClearCoat"), &UMaterialExpressionMakeMaterialAttributes::ClearCoat);
	UE::CoreUObject::AddNativeProperty(Class, TEXT("ClearCoatRoughness"), &UMaterialExpressionMakeMaterialAttributes::ClearCoatRoughness);
	UE::CoreUObject::AddNativeProperty(Class, TEXT("AmbientOcclusion"), &UMaterialExpressionMakeMaterialAttributes::AmbientOcclusion);
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Refraction"), &UMaterialExpressionMakeMaterialAttributes::Refraction);
	UE::CoreUObject::AddNativeProperty(Class, TEXT("CustomizedUVs"), &UMaterialExpressionMakeMaterialAttributes::CustomizedUVs);
	UE::CoreUObject::AddNativeProperty(Class, TEXT("PixelDepthOffset"), &UMaterialExpressionMakeMaterialAttributes::PixelDepthOffset);
	UE::CoreUObject::AddNativeProperty(Class, TEXT("ShadingModel"), &UMaterialExpressionMakeMaterialAttributes::ShadingModel);
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Displacement"), &UMaterialExpressionMakeMaterialAttributes::Displacement);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionBreakMaterialAttributes, UMaterialExpression, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("MaterialAttributes"), &UMaterialExpressionBreakMaterialAttributes::MaterialAttributes);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionBlendMaterialAttributes, UMaterialExpression, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("A"), &UMaterialExpressionBlendMaterialAttributes::A);
	UE::CoreUObject::AddNativeProperty(Class, TEXT("B"), &UMaterialExpressionBlendMaterialAttributes::B);
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Alpha"), &UMaterialExpressionBlendMaterialAttributes::Alpha);
	UE::CoreUObject::AddNativeProperty(Class, TEXT("PixelAttributeBlendType"), &UMaterialExpressionBlendMaterialAttributes::PixelAttributeBlendType, CPF_Edit);
	UE::CoreUObject::AddNativeProperty(Class, TEXT("VertexAttributeBlendType"), &UMaterialExpressionBlendMaterialAttributes::VertexAttributeBlendType, CPF_Edit);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionCustomOutput, UMaterialExpression, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionVertexInterpolator, UMaterialExpressionCustomOutput, {
	// Marked required outright, as the engine's property is.
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Input"), &UMaterialExpressionVertexInterpolator::Input)->SetMetaData(TEXT("RequiredInput"), TEXT("true"));
})

// --- Parameter collections --------------------------------------------------------------------------------

namespace MaterialParameterCollectionLookup
{
	/** The collection's parameter of that id, scalars first, or null. */
	const FCollectionParameterBase* FindById(const UMaterialParameterCollection& Collection, const FGuid& Id)
	{
		// FindByPredicate gives the first match as a pointer into the collection's own array, so
		// the result belongs to the collection and must not be kept across a change to its
		// parameter arrays.
		const FCollectionParameterBase* Found = Collection.ScalarParameters.FindByPredicate([&Id](const FCollectionScalarParameter& Parameter) { return Parameter.Id == Id; });
		// The vectors are searched only when no scalar matched. Both parameter structs derive from
		// FCollectionParameterBase, which is what lets one pointer type carry either; the caller
		// can't tell from it which kind was found.
		return Found ? Found : Collection.VectorParameters.FindByPredicate([&Id](const FCollectionVectorParameter& Parameter) { return Parameter.Id == Id; });
	}

	/** The collection's parameter of that name, scalars first, or null. */
	const FCollectionParameterBase* FindByName(const UMaterialParameterCollection& Collection, FName Name)
	{
		// If a scalar and a vector share a name, the scalar wins and the vector can't be reached
		// by name, though it can still be found by its id. FName comparison ignores case, so
		// "Wetness" and "wetness" are the same parameter here.
		const FCollectionParameterBase* Found =
			Collection.ScalarParameters.FindByPredicate([Name](const FCollectionScalarParameter& Parameter) { return Parameter.ParameterName == Name; });
		return Found ? Found : Collection.VectorParameters.FindByPredicate([Name](const FCollectionVectorParameter& Parameter) { return Parameter.ParameterName == Name; });
	}
}

// Turns a stored id back into the current name. An unknown id gives None, and
// UMaterialExpressionCollectionParameter::PostLoad writes that result straight into its
// ParameterName.
FName UMaterialParameterCollection::GetParameterName(const FGuid& Id) const
{
	const FCollectionParameterBase* Parameter = MaterialParameterCollectionLookup::FindById(*this, Id);
	return Parameter ? Parameter->ParameterName : NAME_None;
}

// The reverse of GetParameterName. An unknown name gives a default-constructed guid, so callers
// should test the result with IsValid() before storing it as a link.
FGuid UMaterialParameterCollection::GetParameterId(FName ParameterName) const
{
	const FCollectionParameterBase* Parameter = MaterialParameterCollectionLookup::FindByName(*this, ParameterName);
	return Parameter ? Parameter->Id : FGuid();
}

UMaterialExpressionCollectionParameter::UMaterialExpressionCollectionParameter()
{
	bCollapsed = false;
}

void UMaterialExpressionCollectionParameter::PostLoad()
{
	// The collection may have renamed the parameter since: its id is what the expression keeps.
	if (Collection)
	{
		// The lookup goes by id, so a parameter renamed from "Wet" to "Wetness" shows up here as
		// "Wetness". If the collection no longer has the id, the saved name is replaced by None;
		// with no collection set, the saved name stays as it was.
		ParameterName = Collection->GetParameterName(ParameterId);
	}
	// Called after the refresh, so the base class's load step already sees the current name.
	Super::PostLoad();
}

// Builds three lines when a collection is set, for example "(float4) Collection Param", "Weather"
// and "'WindDirection'", and two when it isn't: "Collection Param" and "Unspecified".
void UMaterialExpressionCollectionParameter::GetCaption(TArray<FString>& OutCaptions) const
{
	// A scalar reads one component of the collection's data; anything else (a vector, or a parameter not found) four.
	const bool bScalar = Collection && Collection->ScalarParameters.ContainsByPredicate([this](const FCollectionScalarParameter& Parameter) { return Parameter.Id == ParameterId; });
	// The missing collection is tested first so that the prefix stays empty then; bScalar is false
	// in that case too, and on its own would give "(float4) ".
	const FString TypePrefix = !Collection ? FString() : bScalar ? FString(TEXT("(float1) ")) : FString(TEXT("(float4) "));
	OutCaptions.Add(TypePrefix + TEXT("Collection Param"));
	if (Collection)
	{
		OutCaptions.Add(Collection->GetName());
		OutCaptions.Add(TEXT("'") + ParameterName.ToString() + TEXT("'"));
	}
	else
	{
		OutCaptions.Add(TEXT("Unspecified"));
	}
}

// --- Static switch and the platform switches --------------------------------------------------------------

UMaterialExpressionStaticSwitch::UMaterialExpressionStaticSwitch() : DefaultValue(false)
{
}

void UMaterialExpressionStaticSwitch::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(TEXT("Switch"));
}

// The names follow the order in which A, B and Value are registered above: A is shown as True and
// B as False. Indices other than 0 and 1 give "Value", so this method can't be used to find where
// the inputs end.
FName UMaterialExpressionStaticSwitch::GetInputName(int32 InputIndex) const
{
	return InputIndex == 0 ? FName(TEXT("True")) : InputIndex == 1 ? FName(TEXT("False")) : FName(TEXT("Value"));
}

namespace PlatformSwitchInputs
{
	/** Default, then the name of the level or path of each further input (None past the last). */
	FName Name(int32 InputIndex, const TCHAR* const* Names, int32 NumNames)
	{
		// Default takes index 0, so the names are shifted by one. With the five feature levels,
		// input 4 gives Names[3], "SM5"; input 5 gives "SM6"; input 6 and negative indices fail
		// the range test and give None without touching the array.
		return InputIndex == 0 ? FName(TEXT("Default")) : InputIndex > 0 && InputIndex <= NumNames ? FName(Names[InputIndex - 1]) : NAME_None;
	}

	// As the engine names them: GetMaterialQualityLevelFName, GetFeatureLevelName and GetShadingPathName.
	const TCHAR* const QualityLevels[] = {TEXT("Low"), TEXT("High"), TEXT("Medium"), TEXT("Epic")};
	// SM4_REMOVED has to keep its slot. Dropping it would move SM5 and SM6 from positions 3 and 4
	// to 2 and 3, and their inputs would then carry the wrong labels.
	const TCHAR* const FeatureLevels[] = {TEXT("ES2"), TEXT("ES3_1"), TEXT("SM4_REMOVED"), TEXT("SM5"), TEXT("SM6")};
	const TCHAR* const ShadingPaths[] = {TEXT("Deferred"), TEXT("Forward"), TEXT("Mobile")};
	// A name is tied to its enum value only by its position. This check catches a level or path
	// being added or removed, but not a change of order, which would still compile and mislabel
	// inputs. The quality names follow the engine's enum, where High comes before Medium, so they
	// must not be sorted by strength: input 2 is High and input 3 is Medium.
	static_assert(UE_ARRAY_COUNT(QualityLevels) == EMaterialQualityLevel::Num && UE_ARRAY_COUNT(FeatureLevels) == ERHIFeatureLevel::Num &&
		UE_ARRAY_COUNT(ShadingPaths) == ERHIShadingPath::Num);
}

void UMaterialExpressionQualitySwitch::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(TEXT("Quality Switch"));
}

// The four quality levels give names for inputs 0 to 4, Default included.
FName UMaterialExpressionQualitySwitch::GetInputName(int32 InputIndex) const
{
	return PlatformSwitchInputs::Name(InputIndex, PlatformSwitchInputs::QualityLevels, UE_ARRAY_COUNT(PlatformSwitchInputs::QualityLevels));
}

// Only Default must be connected; the input of a single quality level may be left open.
bool UMaterialExpressionQualitySwitch::IsInputConnectionRequired(int32 InputIndex) const
{
	return InputIndex == 0;
}

void UMaterialExpressionFeatureLevelSwitch::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(TEXT("Feature Level Switch"));
}

// Inputs 0 to 5 have names here: Default and the five feature levels, the removed one included.
FName UMaterialExpressionFeatureLevelSwitch::GetInputName(int32 InputIndex) const
{
	return PlatformSwitchInputs::Name(InputIndex, PlatformSwitchInputs::FeatureLevels, UE_ARRAY_COUNT(PlatformSwitchInputs::FeatureLevels));
}

// As with the quality switch, the requirement covers Default alone and the per-level inputs are
// optional.
bool UMaterialExpressionFeatureLevelSwitch::IsInputConnectionRequired(int32 InputIndex) const
{
	return InputIndex == 0;
}

void UMaterialExpressionShadingPathSwitch::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(TEXT("Shading Path Switch"));
}

// Inputs 0 to 3 have names here: Default, Deferred, Forward and Mobile.
FName UMaterialExpressionShadingPathSwitch::GetInputName(int32 InputIndex) const
{
	return PlatformSwitchInputs::Name(InputIndex, PlatformSwitchInputs::ShadingPaths, UE_ARRAY_COUNT(PlatformSwitchInputs::ShadingPaths));
}

// Index 0 is Default in PlatformSwitchInputs::Name as well, so the two must change together if the
// fixed input ever moves.
bool UMaterialExpressionShadingPathSwitch::IsInputConnectionRequired(int32 InputIndex) const
{
	return InputIndex == 0;
}

// --- Switch and custom code: inputs from their entries ----------------------------------------------------

UMaterialExpressionSwitch::UMaterialExpressionSwitch()
{
	// A new switch has one unnamed input to fill in.
	Inputs.AddDefaulted();
	bCollapsed = false;
}

// The caption is the user's own text, so clearing Description leaves the node with an empty
// caption line.
void UMaterialExpressionSwitch::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(Description);
}

// The two fixed inputs come first and the user's entries follow, so entry N of Inputs is input N +
// 2: input 2 is Inputs[0]. Past the last entry, or for a negative index, the result is null. The
// pointer for an entry points into the Inputs array, so adding or removing entries can leave it
// dangling.
FExpressionInput* UMaterialExpressionSwitch::GetInput(int32 InputIndex)
{
	return InputIndex == 0 ? &SwitchValue : InputIndex == 1 ? &Default : Inputs.IsValidIndex(InputIndex - 2) ? &Inputs[InputIndex - 2].Input : nullptr;
}

// Must use the same index layout as GetInput, or names would appear beside the wrong inputs. None
// can mean an entry not named yet as well as an index past the end; GetInput tells the two apart,
// as it returns null only for the latter.
FName UMaterialExpressionSwitch::GetInputName(int32 InputIndex) const
{
	return InputIndex == 0 ? FName(TEXT("SwitchValue"))
		: InputIndex == 1 ? FName(TEXT("Default"))
		: Inputs.IsValidIndex(InputIndex - 2) ? Inputs[InputIndex - 2].InputName
											 : NAME_None;
}

// The default code evaluates to a float3 and OutputType starts as CMOT_Float3 to match it.
// Changing one default without the other would give new nodes code whose result doesn't fit their
// declared type.
UMaterialExpressionCustom::UMaterialExpressionCustom()
	: Code(TEXT("// The below expression will get compiled\n// into the output of this node\nfloat3(1, 1, 1)")), OutputType(CMOT_Float3), Description(TEXT("Custom")),
	  ShowCode(false)
{
	// A new custom expression has one unnamed input to fill in.
	Inputs.AddDefaulted();
	bCollapsed = false;
}

// Outputs is derived from AdditionalOutputs and goes stale when an entry is added, removed or
// renamed, until this runs again. The list is rebuilt from scratch, so calling it repeatedly does
// no harm.
void UMaterialExpressionCustom::RebuildOutputs()
{
	// Empties the list and reserves room for the main output plus one for each additional entry.
	// This is an upper bound, since unnamed entries are skipped below.
	Outputs.Reset(AdditionalOutputs.Num() + 1);
	// A lone output needs no label. Both this test and the next one count entries rather than
	// names, so a single entry that is still unnamed already turns the labels on and names the
	// main output "return".
	bShowOutputNameOnPin = !AdditionalOutputs.IsEmpty();
	// The code's own result always takes index 0, ahead of the additional outputs.
	Outputs.Add(FExpressionOutput(AdditionalOutputs.IsEmpty() ? NAME_None : FName(TEXT("return"))));
	for (const FCustomOutput& CustomOutput : AdditionalOutputs)
	{
		// An output not named yet is no output.
		if (!CustomOutput.OutputName.IsNone())
		{
			// Skipped entries leave no gap, so positions can differ between the two arrays. With
			// additional outputs Mask, an unnamed one and Depth, the list becomes return, Mask,
			// Depth: Depth is AdditionalOutputs[2] and also Outputs[2], not Outputs[3].
			Outputs.Add(FExpressionOutput(CustomOutput.OutputName));
		}
	}
}

void UMaterialExpressionCustom::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(Description);
}

// Unlike the Switch node there are no fixed inputs, so the index is used as it is. The pointer
// points into Inputs and doesn't survive a change that reallocates or shifts that array.
FExpressionInput* UMaterialExpressionCustom::GetInput(int32 InputIndex)
{
	return Inputs.IsValidIndex(InputIndex) ? &Inputs[InputIndex].Input : nullptr;
}

// Uses the same unshifted index as GetInput. None stands both for an entry without a name and for
// an index out of range.
FName UMaterialExpressionCustom::GetInputName(int32 InputIndex) const
{
	return Inputs.IsValidIndex(InputIndex) ? Inputs[InputIndex].InputName : NAME_None;
}

// --- Named reroutes -----------------------------------------------------------------------------------------

UMaterialExpressionNamedRerouteDeclaration* UMaterialExpressionNamedRerouteBase::FindDeclarationInMaterial(const FGuid& VariableGuid) const
{
	// The owning material comes first, and the function is searched only when no material is set.
	// With neither owner the result is null, which PostCopyNode treats the same as a guid that
	// isn't found.
	if (Material)
	{
		return FindDeclarationInArray(VariableGuid, Material->GetExpressions());
	}
	return Function ? FindDeclarationInArray(VariableGuid, Function->GetExpressions()) : nullptr;
}

// The colour is drawn at each construction, so NodeColor has no fixed default that other code
// could compare against. The name starts out the same for each new declaration; MakeNameUnique is
// what tells them apart.
UMaterialExpressionNamedRerouteDeclaration::UMaterialExpressionNamedRerouteDeclaration()
	: Name(TEXT("Name")), NodeColor(FLinearColor::MakeRandomColor())
{
}

void UMaterialExpressionNamedRerouteDeclaration::PostInitProperties()
{
	Super::PostInitProperties();
	// Gives a freshly created declaration its identity. For one being loaded this runs before the
	// saved values are read, so a saved guid replaces the one made here.
	UpdateVariableGuid(false);
}

void UMaterialExpressionNamedRerouteDeclaration::PostLoad()
{
	Super::PostLoad();
	// Fills in a guid only if the loaded one is invalid. A valid one must stay untouched, because
	// saved usages refer to the declaration by that value.
	UpdateVariableGuid(false);
}

void UMaterialExpressionNamedRerouteDeclaration::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(Name.ToString());
}

// Decides whether a pasted declaration keeps its identity or becomes a new variable. Suppose the
// original and its usage hold guid G1 and both are copied. The copy finds G1 already in the
// material, takes G2, and moves the copied usage to G2, while the original pair stays on G1. Nodes
// of a paste may be handled in either order, which is why usages are looked for in two places.
void UMaterialExpressionNamedRerouteDeclaration::PostCopyNode(const TArray<UMaterialExpression*>& CopiedExpressions)
{
	Super::PostCopyNode(CopiedExpressions);
	// A copy keeps its variable unless the material already has it (a copy pasted beside its original).
	if (!FindDeclarationInMaterial(VariableGuid))
	{
		// The guid is free here, so the copied usages already match it; the call only fills in an
		// invalid guid. This path also leaves the name as it was.
		UpdateVariableGuid(false);
		return;
	}
	// Has to be saved before the forced update, because the copied usages still hold the old value
	// and are recognised by it.
	const FGuid OldGuid = VariableGuid;
	UpdateVariableGuid(true);
	for (UMaterialExpression* Expression : CopiedExpressions)
	{
		UMaterialExpressionNamedRerouteUsage* Usage = Cast<UMaterialExpressionNamedRerouteUsage>(Expression);
		// Cast gives null for nodes of other types, so they are passed over. Only copied nodes are
		// walked here, which keeps the original's usages, holding the same old guid, bound to the
		// original.
		if (Usage && Usage->DeclarationGuid == OldGuid)
		{
			Usage->Declaration = this;
			Usage->DeclarationGuid = VariableGuid;
		}
	}
	// The usages of this paste placed before this declaration are no longer among the copied expressions; they are the
	// material's usages that read this new declaration.
	for (UMaterialExpression* Expression : Material ? Material->GetExpressions() : TConstArrayView<TObjectPtr<UMaterialExpression>>())
	{
		UMaterialExpressionNamedRerouteUsage* Usage = Cast<UMaterialExpressionNamedRerouteUsage>(Expression);
		// Matched by pointer and not by guid: the original's usages are in this list too and share
		// the old guid. A usage handled earlier found this declaration in its own PostCopyNode, so
		// its pointer is right and only its guid is out of date.
		if (Usage && Usage->Declaration == this)
		{
			Usage->DeclarationGuid = VariableGuid;
		}
	}
	// Usages read the name through their Declaration pointer when they build a caption, so
	// renaming the declaration needs no further update on their side.
	MakeNameUnique();
}

// With bForceGeneration false this can be called any number of times, since a valid guid is left
// alone. With true it replaces a valid guid and cuts off the usages that store it, so the caller
// must update them, as PostCopyNode does.
void UMaterialExpressionNamedRerouteDeclaration::UpdateVariableGuid(bool bForceGeneration)
{
	// Only the editor gives variables their identity; a game keeps the saved one.
	if (GIsEditor && (bForceGeneration || !VariableGuid.IsValid()))
	{
		VariableGuid = FGuid::NewGuid();
	}
}

void UMaterialExpressionNamedRerouteDeclaration::MakeNameUnique()
{
	// Without an owner there is no list of other declarations to compare with, so the name stays
	// as it is.
	if (!Material && !Function)
	{
		return;
	}
	const TConstArrayView<TObjectPtr<UMaterialExpression>> Expressions = Material ? Material->GetExpressions() : Function->GetExpressions();
	// Tells whether another declaration in the same owner has the name. This declaration is left
	// out because it may already be in the list and would otherwise clash with itself. Other kinds
	// of node don't count.
	const auto IsTaken = [this, &Expressions](FName Candidate)
	{
		for (const UMaterialExpression* Expression : Expressions)
		{
			const UMaterialExpressionNamedRerouteDeclaration* Other = Cast<UMaterialExpressionNamedRerouteDeclaration>(Expression);
			if (Other && Other != this && Other->Name == Candidate)
			{
				return true;
			}
		}
		return false;
	};
	// "Name", then "Name_1", "Name_2", ... in the name's own numbering.
	FName Candidate = Name;
	// FName stores its number one higher than it is shown, so number 2 is displayed as "_1"; that
	// is why the count starts at 2. If "Name" and "Name_1" are taken, the loop tries number 2,
	// finds it taken, and settles on number 3, "Name_2". A suffix already present is replaced, not
	// extended: a taken "Name_5" tries "Name_1" first.
	for (int32 NameIndex = 2; IsTaken(Candidate); ++NameIndex)
	{
		Candidate = Name;
		Candidate.SetNumber(NameIndex);
	}
	Name = Candidate;
}

void UMaterialExpressionNamedRerouteUsage::GetCaption(TArray<FString>& OutCaptions) const
{
	// The validity test comes first because Declaration is null after a paste that found no match,
	// and reading its name would then crash.
	OutCaptions.Add(IsDeclarationValid() ? Declaration->Name.ToString() : TEXT("Invalid named reroute"));
}

// Binds a pasted usage again by guid, since the pointer it was copied with may refer to a
// declaration in another material.
void UMaterialExpressionNamedRerouteUsage::PostCopyNode(const TArray<UMaterialExpression*>& CopiedExpressions)
{
	Super::PostCopyNode(CopiedExpressions);
	// The copied nodes are searched before the material. When a declaration is pasted beside its
	// original, both can hold the same guid at this point, and searching the material first could
	// bind the usage to the original.
	Declaration = FindDeclarationInArray(DeclarationGuid, CopiedExpressions);
	if (!Declaration)
	{
		// Covers a usage pasted without its declaration into a material that has it, and a
		// declaration of the same paste that was placed earlier. If this fails too, Declaration
		// stays null, the guid is kept, and the caption reads "Invalid named reroute".
		Declaration = FindDeclarationInMaterial(DeclarationGuid);
	}
	// A usage pasted on its own into another material reads no declaration of the material it was copied from.
	if (Declaration)
	{
		DeclarationGuid = Declaration->VariableGuid;
	}
}

bool UMaterialExpressionNamedRerouteUsage::IsDeclarationValid() const
{
	// IsValid is false for null and also for an object already marked for destruction, so a
	// deleted declaration counts as missing even while the pointer is still set.
	return IsValid(Declaration);
}

// --- Texture object parameter, attributes, custom outputs ---------------------------------------------------

UMaterialExpressionTextureObjectParameter::UMaterialExpressionTextureObjectParameter()
{
	// The texture object itself: one unnamed output.
	Outputs.Reset();
	// The list was emptied first because the base is a texture sample parameter, whose sampled
	// colour outputs would otherwise remain ahead of this one.
	Outputs.Add(FExpressionOutput(NAME_None));
}

void UMaterialExpressionTextureObjectParameter::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(TEXT("Param Tex Object"));
	OutCaptions.Add(FString::Printf(TEXT("'%s'"), *ParameterName.ToString()));
}

void UMaterialExpressionMakeMaterialAttributes::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(TEXT("MakeMaterialAttributes"));
}

UMaterialExpressionBreakMaterialAttributes::UMaterialExpressionBreakMaterialAttributes()
{
	// One output per attribute, in the order of the material's inputs; named, and not coloured by channel.
	bShowOutputNameOnPin = true;
	bShowMaskColorsOnPin = false;
	// The 1 after the name turns channel masking on, and R, G and B choose the channels; alpha is
	// never picked. BaseColor with 1, 1, 1 gives three components, Metallic with 1, 0, 0 gives
	// one, and Refraction with 1, 1, 0 gives two.
	const auto Attribute = [](const TCHAR* Name, int32 R, int32 G, int32 B) { return FExpressionOutput(Name, 1, R, G, B, 0); };
	// The assignment replaces the outputs set by the base class, so no Reset is needed. These
	// sixteen take indices 0 to 15, in the same order as the inputs registered for
	// UMaterialExpressionMakeMaterialAttributes; inserting one in the middle would shift the index
	// of each output after it.
	Outputs = {Attribute(TEXT("BaseColor"), 1, 1, 1), Attribute(TEXT("Metallic"), 1, 0, 0), Attribute(TEXT("Specular"), 1, 0, 0),
		Attribute(TEXT("Roughness"), 1, 0, 0), Attribute(TEXT("Anisotropy"), 1, 0, 0), Attribute(TEXT("EmissiveColor"), 1, 1, 1),
		Attribute(TEXT("Opacity"), 1, 0, 0), Attribute(TEXT("OpacityMask"), 1, 0, 0), Attribute(TEXT("Normal"), 1, 1, 1), Attribute(TEXT("Tangent"), 1, 1, 1),
		Attribute(TEXT("WorldPositionOffset"), 1, 1, 1), Attribute(TEXT("SubsurfaceColor"), 1, 1, 1), Attribute(TEXT("ClearCoat"), 1, 0, 0),
		Attribute(TEXT("ClearCoatRoughness"), 1, 0, 0), Attribute(TEXT("AmbientOcclusion"), 1, 0, 0), Attribute(TEXT("Refraction"), 1, 1, 0)};
	// The eight UV sets take indices 16 to 23, CustomizedUV0 to CustomizedUV7, with two components
	// each. On the make node they are a single CustomizedUVs property.
	for (int32 UVIndex = 0; UVIndex < 8; ++UVIndex)
	{
		Outputs.Add(Attribute(*FString::Printf(TEXT("CustomizedUV%d"), UVIndex), 1, 1, 0));
	}
	// Index 24, directly after the UV sets, with ShadingModel following at 25.
	Outputs.Add(Attribute(TEXT("PixelDepthOffset"), 1, 0, 0));
	// The shading model is no number: it picks no channels.
	Outputs.Add(FExpressionOutput(TEXT("ShadingModel")));
	// Index 26, the last of 27 outputs.
	Outputs.Add(Attribute(TEXT("Displacement"), 1, 0, 0));
}

void UMaterialExpressionBreakMaterialAttributes::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(TEXT("BreakMaterialAttributes"));
}

// The label is shorter than the property behind it, MaterialAttributes, so the two can't be
// matched by name.
FName UMaterialExpressionBreakMaterialAttributes::GetInputName(int32 InputIndex) const
{
	return InputIndex == 0 ? FName(TEXT("Attr")) : NAME_None;
}

UMaterialExpressionBlendMaterialAttributes::UMaterialExpressionBlendMaterialAttributes()
{
	// One output, of the blended attributes.
	Outputs.Reset();
	Outputs.Add(FExpressionOutput(NAME_None));
}

// The index order A, B, Alpha is repeated in GetInputName and must stay the same in both. Other
// indices give null.
FExpressionInput* UMaterialExpressionBlendMaterialAttributes::GetInput(int32 InputIndex)
{
	return InputIndex == 0 ? &A : InputIndex == 1 ? &B : InputIndex == 2 ? &Alpha : nullptr;
}

void UMaterialExpressionBlendMaterialAttributes::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(TEXT("BlendMaterialAttributes"));
}

FName UMaterialExpressionBlendMaterialAttributes::GetInputName(int32 InputIndex) const
{
	return InputIndex == 0 ? FName(TEXT("A")) : InputIndex == 1 ? FName(TEXT("B")) : InputIndex == 2 ? FName(TEXT("Alpha")) : NAME_None;
}

UMaterialExpressionVertexInterpolator::UMaterialExpressionVertexInterpolator()
{
	Outputs.Reset();
	// The only output has a name, so its display on the pin is switched on as well; the Reset
	// before it removes what the base class had set up.
	Outputs.Add(FExpressionOutput(TEXT("PS")));
	bShowOutputNameOnPin = true;
}

void UMaterialExpressionVertexInterpolator::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(TEXT("VertexInterpolator"));
}

// Input is the single input and is marked as required where the class is registered; other indices
// give null.
FExpressionInput* UMaterialExpressionVertexInterpolator::GetInput(int32 InputIndex)
{
	return InputIndex == 0 ? &Input : nullptr;
}
