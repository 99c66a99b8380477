/*
 * Registers the material types (enums, input and output structures, textures, materials,
 * instances, functions and graph expressions) with the reflection system and gives them the
 * behaviour a material graph needs. The registrations are more than data: the order and metadata
 * of an expression's FExpressionInput properties decide what GetInput, GetInputName, CountInputs
 * and IsInputConnectionRequired answer by default. Constructors fill Outputs, and
 * FExpressionInput::Connect copies an output's index and channel mask into the connection. A
 * function call has no fixed pins: UpdateFromFunctionResource rebuilds them from the function's
 * own expressions and carries old connections over. Materials map a material property to one of
 * their inputs and gather shading models from their expressions.
 */
#include "Engine/Texture.h"
#include "Engine/Texture2D.h"
#include "MaterialExpressionMetaData.h"
#include "Materials/Material.h"
#include "Materials/MaterialExpression.h"
#include "Materials/MaterialExpressionAdd.h"
#include "Materials/MaterialExpressionConstant.h"
#include "Materials/MaterialExpressionConstant2Vector.h"
#include "Materials/MaterialExpressionConstant3Vector.h"
#include "Materials/MaterialExpressionConstant4Vector.h"
#include "Materials/MaterialExpressionFunctionInput.h"
#include "Materials/MaterialExpressionFunctionOutput.h"
#include "Materials/MaterialExpressionLinearInterpolate.h"
#include "Materials/MaterialExpressionMaterialFunctionCall.h"
#include "Materials/MaterialExpressionMultiply.h"
#include "Materials/MaterialExpressionOneMinus.h"
#include "Materials/MaterialExpressionParameter.h"
#include "Materials/MaterialExpressionScalarParameter.h"
#include "Materials/MaterialExpressionShadingModel.h"
#include "Materials/MaterialExpressionStaticBoolParameter.h"
#include "Materials/MaterialExpressionStaticSwitchParameter.h"
#include "Materials/MaterialExpressionSubtract.h"
#include "Materials/MaterialExpressionTextureBase.h"
#include "Materials/MaterialExpressionTextureCoordinate.h"
#include "Materials/MaterialExpressionTextureSample.h"
#include "Materials/MaterialExpressionTextureSampleParameter.h"
#include "Materials/MaterialExpressionTextureSampleParameter2D.h"
#include "Materials/MaterialExpressionVectorParameter.h"
#include "Materials/MaterialExpressionVertexColor.h"
#include "Materials/MaterialFunction.h"
#include "Materials/MaterialFunctionInterface.h"
#include "Materials/MaterialInstance.h"
#include "Materials/MaterialInstanceConstant.h"
#include "Materials/MaterialInterface.h"
#include "UObject/EnumProperty.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

// The engine reflects Vector4f with its other variant structures; here it is made where its one user, the function
// input's preview value, is registered.
template <>
struct TBaseStructure<FVector4f>
{
	// The static local makes the structure on the first call and hands the same pointer to later
	// callers, so the type has one identity however often it is asked for.
	static UScriptStruct* Get()
	{
		static UScriptStruct* Struct = UE::CoreUObject::Private::MakeIntrinsicStruct(TEXT("/Script/CoreUObject"), TEXT("Vector4f"), new TCppStructOps<FVector4f>(),
			[](UScriptStruct* S) {
				// Immutable makes serialization write the members in their native order without
				// tags, and atomic makes it write the structure whole even when one member differs
				// from the default. With no tags to go by, the order of the four registrations
				// below becomes part of the saved format.
				S->StructFlags = EStructFlags(S->StructFlags | STRUCT_Immutable | STRUCT_Atomic);
				// The members are registered one by one with CPF_Edit, so each component of the
				// preview value can be edited by itself.
				AddNativeProperty(S, TEXT("X"), &FVector4f::X, CPF_Edit);
				AddNativeProperty(S, TEXT("Y"), &FVector4f::Y, CPF_Edit);
				AddNativeProperty(S, TEXT("Z"), &FVector4f::Z, CPF_Edit);
				AddNativeProperty(S, TEXT("W"), &FVector4f::W, CPF_Edit);
			});
		return Struct;
	}
};

// Each row of these enum tables gives an entry's name, its number and its metadata. The numbers
// are written out by hand, so they have to stay equal to the C++ enumerators: looking up a display
// name by value goes through this table, and GetExpressionInputForProperty does arithmetic on
// EMaterialProperty. The Regular form means a plain enum, whose entries carry no enum prefix. An
// entry without metadata has no display name of its own here.
IMPLEMENT_INTRINSIC_ENUM(EBlendMode, TEXT("/Script/Engine"), "EBlendMode", UEnum::ECppForm::Regular,
	{{TEXT("BLEND_Opaque"), 0, TEXT("DisplayName=Opaque")}, {TEXT("BLEND_Masked"), 1, TEXT("DisplayName=Masked")},
		{TEXT("BLEND_Translucent"), 2, TEXT("DisplayName=Translucent")}, {TEXT("BLEND_Additive"), 3, TEXT("DisplayName=Additive")},
		{TEXT("BLEND_Modulate"), 4, TEXT("DisplayName=Modulate")},
		{TEXT("BLEND_AlphaComposite"), 5, TEXT("DisplayName=AlphaComposite (Premultiplied Alpha)")},
		{TEXT("BLEND_AlphaHoldout"), 6, TEXT("DisplayName=AlphaHoldout")},
		{TEXT("BLEND_TranslucentColoredTransmittance"), 7, TEXT("DisplayName=SUBSTRATE_ONLY - Translucent - Colored Transmittance")}})
IMPLEMENT_INTRINSIC_ENUM(ERefractionMode, TEXT("/Script/Engine"), "ERefractionMode", UEnum::ECppForm::Regular,
	{{TEXT("RM_IndexOfRefraction"), 0, TEXT("DisplayName=Index Of Refraction")}, {TEXT("RM_PixelNormalOffset"), 1, TEXT("DisplayName=Pixel Normal Offset")},
		{TEXT("RM_2DOffset"), 2, TEXT("DisplayName=2D Offset")}, {TEXT("RM_None"), 3, TEXT("DisplayName=None")}, {TEXT("RM_MAX"), 4}})
IMPLEMENT_INTRINSIC_ENUM(EMaterialDomain, TEXT("/Script/Engine"), "EMaterialDomain", UEnum::ECppForm::Regular,
	{{TEXT("MD_Surface"), 0, TEXT("DisplayName=Surface")}, {TEXT("MD_DeferredDecal"), 1, TEXT("DisplayName=Deferred Decal")},
		{TEXT("MD_LightFunction"), 2, TEXT("DisplayName=Light Function")}, {TEXT("MD_Volume"), 3, TEXT("DisplayName=Volume")},
		{TEXT("MD_PostProcess"), 4, TEXT("DisplayName=Post Process")}, {TEXT("MD_UI"), 5, TEXT("DisplayName=User Interface")},
		{TEXT("MD_RuntimeVirtualTexture"), 6, TEXT("Hidden")}})
IMPLEMENT_INTRINSIC_ENUM(EMaterialShadingModel, TEXT("/Script/Engine"), "EMaterialShadingModel", UEnum::ECppForm::Regular,
	{{TEXT("MSM_Unlit"), 0, TEXT("DisplayName=Unlit")}, {TEXT("MSM_DefaultLit"), 1, TEXT("DisplayName=Default Lit")},
		{TEXT("MSM_Subsurface"), 2, TEXT("DisplayName=Subsurface")}, {TEXT("MSM_PreintegratedSkin"), 3, TEXT("DisplayName=Preintegrated Skin")},
		{TEXT("MSM_ClearCoat"), 4, TEXT("DisplayName=Clear Coat")}, {TEXT("MSM_SubsurfaceProfile"), 5, TEXT("DisplayName=Subsurface Profile")},
		{TEXT("MSM_TwoSidedFoliage"), 6, TEXT("DisplayName=Two Sided Foliage")}, {TEXT("MSM_Hair"), 7, TEXT("DisplayName=Hair")},
		{TEXT("MSM_Cloth"), 8, TEXT("DisplayName=Cloth")}, {TEXT("MSM_Eye"), 9, TEXT("DisplayName=Eye")},
		{TEXT("MSM_SingleLayerWater"), 10, TEXT("DisplayName=SingleLayerWater")},
		{TEXT("MSM_ThinTranslucent"), 11, TEXT("DisplayName=Thin Translucent")},
		{TEXT("MSM_Strata"), 12, TEXT("DisplayName=Substrate"), TEXT("Hidden")}, {TEXT("MSM_NUM"), 13, TEXT("Hidden")},
		{TEXT("MSM_FromMaterialExpression"), 14, TEXT("DisplayName=From Material Expression")}})
IMPLEMENT_INTRINSIC_ENUM(EMaterialProperty, TEXT("/Script/Engine"), "EMaterialProperty", UEnum::ECppForm::Regular,
	{{TEXT("MP_EmissiveColor"), 0, TEXT("DisplayName=Emissive")}, {TEXT("MP_Opacity"), 1, TEXT("DisplayName=Opacity")},
		{TEXT("MP_OpacityMask"), 2, TEXT("DisplayName=Opacity Mask")}, {TEXT("MP_DiffuseColor"), 3, TEXT("Hidden")},
		{TEXT("MP_SpecularColor"), 4, TEXT("Hidden")}, {TEXT("MP_BaseColor"), 5, TEXT("DisplayName=Diffuse")},
		{TEXT("MP_Metallic"), 6, TEXT("DisplayName=Metallic")}, {TEXT("MP_Specular"), 7, TEXT("DisplayName=Specular")},
		{TEXT("MP_Roughness"), 8, TEXT("DisplayName=Roughness ")}, {TEXT("MP_Anisotropy"), 9, TEXT("DisplayName=Anisotropy")},
		{TEXT("MP_Normal"), 10, TEXT("DisplayName=Normal")}, {TEXT("MP_Tangent"), 11, TEXT("DisplayName=Tangent")},
		{TEXT("MP_WorldPositionOffset"), 12, TEXT("DisplayName=World Position Offset")},
		{TEXT("MP_WorldDisplacement_DEPRECATED"), 13, TEXT("Hidden")}, {TEXT("MP_TessellationMultiplier_DEPRECATED"), 14, TEXT("Hidden")},
		{TEXT("MP_SubsurfaceColor"), 15, TEXT("DisplayName=Subsurface")}, {TEXT("MP_CustomData0"), 16, TEXT("Hidden")},
		{TEXT("MP_CustomData1"), 17, TEXT("Hidden")}, {TEXT("MP_AmbientOcclusion"), 18, TEXT("DisplayName=Ambient Occlusion")},
		{TEXT("MP_Refraction"), 19, TEXT("DisplayName=Refraction")}, {TEXT("MP_CustomizedUVs0"), 20, TEXT("Hidden")},
		{TEXT("MP_CustomizedUVs1"), 21, TEXT("Hidden")}, {TEXT("MP_CustomizedUVs2"), 22, TEXT("Hidden")},
		{TEXT("MP_CustomizedUVs3"), 23, TEXT("Hidden")}, {TEXT("MP_CustomizedUVs4"), 24, TEXT("Hidden")},
		{TEXT("MP_CustomizedUVs5"), 25, TEXT("Hidden")}, {TEXT("MP_CustomizedUVs6"), 26, TEXT("Hidden")},
		{TEXT("MP_CustomizedUVs7"), 27, TEXT("Hidden")}, {TEXT("MP_PixelDepthOffset"), 28, TEXT("Hidden")},
		{TEXT("MP_ShadingModel"), 29, TEXT("Hidden")}, {TEXT("MP_FrontMaterial"), 30, TEXT("DisplayName=Front Material")},
		{TEXT("MP_SurfaceThickness"), 31, TEXT("Hidden")}, {TEXT("MP_Displacement"), 32, TEXT("Hidden")},
		{TEXT("MP_MaterialAttributes"), 33, TEXT("Hidden")}, {TEXT("MP_CustomOutput"), 34, TEXT("Hidden")}})
IMPLEMENT_INTRINSIC_ENUM(EFunctionInputType, TEXT("/Script/Engine"), "EFunctionInputType", UEnum::ECppForm::Regular,
	{{TEXT("FunctionInput_Scalar"), 0}, {TEXT("FunctionInput_Vector2"), 1}, {TEXT("FunctionInput_Vector3"), 2}, {TEXT("FunctionInput_Vector4"), 3},
		{TEXT("FunctionInput_Texture2D"), 4}, {TEXT("FunctionInput_TextureCube"), 5}, {TEXT("FunctionInput_Texture2DArray"), 6},
		{TEXT("FunctionInput_VolumeTexture"), 7}, {TEXT("FunctionInput_StaticBool"), 8}, {TEXT("FunctionInput_MaterialAttributes"), 9},
		{TEXT("FunctionInput_TextureExternal"), 10}, {TEXT("FunctionInput_Bool"), 11}, {TEXT("FunctionInput_Substrate"), 12}})
// Named as the editor shows them (the pins of a texture sample's settings show the display name of their entry).
IMPLEMENT_INTRINSIC_ENUM(ESamplerSourceMode, TEXT("/Script/Engine"), "ESamplerSourceMode", UEnum::ECppForm::Regular,
	{{TEXT("SSM_FromTextureAsset"), 0, TEXT("DisplayName=From texture asset")},
		{TEXT("SSM_Wrap_WorldGroupSettings"), 1, TEXT("DisplayName=Shared: Wrap")},
		{TEXT("SSM_Clamp_WorldGroupSettings"), 2, TEXT("DisplayName=Shared: Clamp")}, {TEXT("SSM_TerrainWeightmapGroupSettings"), 3, TEXT("Hidden")}})
IMPLEMENT_INTRINSIC_ENUM(ETextureMipValueMode, TEXT("/Script/Engine"), "ETextureMipValueMode", UEnum::ECppForm::Regular,
	{{TEXT("TMVM_None"), 0, TEXT("DisplayName=None (use computed mip level)")},
		{TEXT("TMVM_MipLevel"), 1, TEXT("DisplayName=MipLevel (absolute, 0 is full resolution)")},
		{TEXT("TMVM_MipBias"), 2, TEXT("DisplayName=MipBias (relative to the computed mip level)")},
		{TEXT("TMVM_Derivative"), 3, TEXT("DisplayName=Derivative (explicit derivative to compute mip level)")}, {TEXT("TMVM_MAX"), 4}})
IMPLEMENT_INTRINSIC_ENUM(EMaterialSamplerType, TEXT("/Script/Engine"), "EMaterialSamplerType", UEnum::ECppForm::Regular,
	{{TEXT("SAMPLERTYPE_Color"), 0, TEXT("DisplayName=Color")}, {TEXT("SAMPLERTYPE_Grayscale"), 1, TEXT("DisplayName=Grayscale")},
		{TEXT("SAMPLERTYPE_Alpha"), 2, TEXT("DisplayName=Alpha")}, {TEXT("SAMPLERTYPE_Normal"), 3, TEXT("DisplayName=Normal")},
		{TEXT("SAMPLERTYPE_Masks"), 4, TEXT("DisplayName=Masks")},
		{TEXT("SAMPLERTYPE_DistanceFieldFont"), 5, TEXT("DisplayName=Distance Field Font")},
		{TEXT("SAMPLERTYPE_LinearColor"), 6, TEXT("DisplayName=Linear Color")},
		{TEXT("SAMPLERTYPE_LinearGrayscale"), 7, TEXT("DisplayName=Linear Grayscale")}, {TEXT("SAMPLERTYPE_Data"), 8, TEXT("DisplayName=Data")},
		{TEXT("SAMPLERTYPE_External"), 9, TEXT("DisplayName=External")}, {TEXT("SAMPLERTYPE_VirtualColor"), 10, TEXT("DisplayName=Virtual Color")},
		{TEXT("SAMPLERTYPE_VirtualGrayscale"), 11, TEXT("DisplayName=Virtual Grayscale")},
		{TEXT("SAMPLERTYPE_VirtualAlpha"), 12, TEXT("DisplayName=Virtual Alpha")},
		{TEXT("SAMPLERTYPE_VirtualNormal"), 13, TEXT("DisplayName=Virtual Normal")},
		{TEXT("SAMPLERTYPE_VirtualMasks"), 14, TEXT("DisplayName=Virtual Mask")},
		{TEXT("SAMPLERTYPE_VirtualLinearColor"), 15, TEXT("DisplayName=Virtual Linear Color")},
		{TEXT("SAMPLERTYPE_VirtualLinearGrayscale"), 16, TEXT("DisplayName=Virtual Linear Grayscale")}, {TEXT("SAMPLERTYPE_MAX"), 17}})
IMPLEMENT_INTRINSIC_ENUM(ETextureGatherMode, TEXT("/Script/Engine"), "ETextureGatherMode", UEnum::ECppForm::Regular,
	{{TEXT("TGM_None"), 0, TEXT("DisplayName=None")}, {TEXT("TGM_Red"), 1, TEXT("DisplayName=Red")},
		{TEXT("TGM_Green"), 2, TEXT("DisplayName=Green")}, {TEXT("TGM_Blue"), 3, TEXT("DisplayName=Blue")},
		{TEXT("TGM_Alpha"), 4, TEXT("DisplayName=Alpha")}, {TEXT("TGM_MAX"), 5}})
IMPLEMENT_INTRINSIC_ENUM(EMaterialParameterAssociation, TEXT("/Script/Engine"), "EMaterialParameterAssociation", UEnum::ECppForm::Regular,
	{{TEXT("LayerParameter"), 0}, {TEXT("BlendParameter"), 1}, {TEXT("GlobalParameter"), 2}})

IMPLEMENT_INTRINSIC_STRUCT(FExpressionInput, TEXT("/Script/Engine"), {
	AddNativeProperty(Struct, TEXT("Expression"), &FExpressionInput::Expression);
	AddNativeProperty(Struct, TEXT("OutputIndex"), &FExpressionInput::OutputIndex);
	AddNativeProperty(Struct, TEXT("InputName"), &FExpressionInput::InputName);
	AddNativeProperty(Struct, TEXT("Mask"), &FExpressionInput::Mask);
	AddNativeProperty(Struct, TEXT("MaskR"), &FExpressionInput::MaskR);
	AddNativeProperty(Struct, TEXT("MaskG"), &FExpressionInput::MaskG);
	AddNativeProperty(Struct, TEXT("MaskB"), &FExpressionInput::MaskB);
	AddNativeProperty(Struct, TEXT("MaskA"), &FExpressionInput::MaskA);
})
// The constants of the final node's inputs are not written: nothing in the stand-in changes them from the defaults.
IMPLEMENT_INTRINSIC_STRUCT(FColorMaterialInput, TEXT("/Script/Engine"), { Struct->SetSuperStruct(FExpressionInput::StaticStruct()); })
IMPLEMENT_INTRINSIC_STRUCT(FScalarMaterialInput, TEXT("/Script/Engine"), { Struct->SetSuperStruct(FExpressionInput::StaticStruct()); })
IMPLEMENT_INTRINSIC_STRUCT(FShadingModelMaterialInput, TEXT("/Script/Engine"), { Struct->SetSuperStruct(FExpressionInput::StaticStruct()); })
IMPLEMENT_INTRINSIC_STRUCT(FSubstrateMaterialInput, TEXT("/Script/Engine"), { Struct->SetSuperStruct(FExpressionInput::StaticStruct()); })
IMPLEMENT_INTRINSIC_STRUCT(FVectorMaterialInput, TEXT("/Script/Engine"), { Struct->SetSuperStruct(FExpressionInput::StaticStruct()); })
IMPLEMENT_INTRINSIC_STRUCT(FVector2MaterialInput, TEXT("/Script/Engine"), { Struct->SetSuperStruct(FExpressionInput::StaticStruct()); })
IMPLEMENT_INTRINSIC_STRUCT(FExpressionOutput, TEXT("/Script/Engine"), {
	AddNativeProperty(Struct, TEXT("OutputName"), &FExpressionOutput::OutputName);
	AddNativeProperty(Struct, TEXT("Mask"), &FExpressionOutput::Mask);
	AddNativeProperty(Struct, TEXT("MaskR"), &FExpressionOutput::MaskR);
	AddNativeProperty(Struct, TEXT("MaskG"), &FExpressionOutput::MaskG);
	AddNativeProperty(Struct, TEXT("MaskB"), &FExpressionOutput::MaskB);
	AddNativeProperty(Struct, TEXT("MaskA"), &FExpressionOutput::MaskA);
})
IMPLEMENT_INTRINSIC_STRUCT(FFunctionExpressionInput, TEXT("/Script/Engine"), {
	AddNativeProperty(Struct, TEXT("ExpressionInput"), &FFunctionExpressionInput::ExpressionInput, CPF_Transient);
	AddNativeProperty(Struct, TEXT("ExpressionInputId"), &FFunctionExpressionInput::ExpressionInputId);
	AddNativeProperty(Struct, TEXT("Input"), &FFunctionExpressionInput::Input);
})
IMPLEMENT_INTRINSIC_STRUCT(FFunctionExpressionOutput, TEXT("/Script/Engine"), {
	AddNativeProperty(Struct, TEXT("ExpressionOutput"), &FFunctionExpressionOutput::ExpressionOutput, CPF_Transient);
	AddNativeProperty(Struct, TEXT("ExpressionOutputId"), &FFunctionExpressionOutput::ExpressionOutputId);
	AddNativeProperty(Struct, TEXT("Output"), &FFunctionExpressionOutput::Output);
})
IMPLEMENT_INTRINSIC_STRUCT(FParameterChannelNames, TEXT("/Script/Engine"), {
	AddNativeProperty(Struct, TEXT("R"), &FParameterChannelNames::R, CPF_Edit);
	AddNativeProperty(Struct, TEXT("G"), &FParameterChannelNames::G, CPF_Edit);
	AddNativeProperty(Struct, TEXT("B"), &FParameterChannelNames::B, CPF_Edit);
	AddNativeProperty(Struct, TEXT("A"), &FParameterChannelNames::A, CPF_Edit);
})
IMPLEMENT_INTRINSIC_STRUCT(FMaterialParameterInfo, TEXT("/Script/Engine"), {
	AddNativeProperty(Struct, TEXT("Name"), &FMaterialParameterInfo::Name);
	AddNativeProperty(Struct, TEXT("Association"), &FMaterialParameterInfo::Association);
	AddNativeProperty(Struct, TEXT("Index"), &FMaterialParameterInfo::Index);
})
IMPLEMENT_INTRINSIC_STRUCT(FScalarParameterValue, TEXT("/Script/Engine"), {
	AddNativeProperty(Struct, TEXT("ParameterInfo"), &FScalarParameterValue::ParameterInfo);
	AddNativeProperty(Struct, TEXT("ParameterValue"), &FScalarParameterValue::ParameterValue);
	AddNativeProperty(Struct, TEXT("ExpressionGUID"), &FScalarParameterValue::ExpressionGUID);
})
IMPLEMENT_INTRINSIC_STRUCT(FVectorParameterValue, TEXT("/Script/Engine"), {
	AddNativeProperty(Struct, TEXT("ParameterInfo"), &FVectorParameterValue::ParameterInfo);
	AddNativeProperty(Struct, TEXT("ParameterValue"), &FVectorParameterValue::ParameterValue);
	AddNativeProperty(Struct, TEXT("ExpressionGUID"), &FVectorParameterValue::ExpressionGUID);
})
IMPLEMENT_INTRINSIC_STRUCT(FTextureParameterValue, TEXT("/Script/Engine"), {
	AddNativeProperty(Struct, TEXT("ParameterInfo"), &FTextureParameterValue::ParameterInfo);
	AddNativeProperty(Struct, TEXT("ParameterValue"), &FTextureParameterValue::ParameterValue);
	AddNativeProperty(Struct, TEXT("ExpressionGUID"), &FTextureParameterValue::ExpressionGUID);
})

IMPLEMENT_INTRINSIC_STRUCT(FStaticParameterBase, TEXT("/Script/Engine"), {
	AddNativeProperty(Struct, TEXT("ParameterInfo"), &FStaticParameterBase::ParameterInfo);
	AddNativeProperty(Struct, TEXT("bOverride"), &FStaticParameterBase::bOverride);
	AddNativeProperty(Struct, TEXT("ExpressionGUID"), &FStaticParameterBase::ExpressionGUID);
})
IMPLEMENT_INTRINSIC_STRUCT(FStaticSwitchParameter, TEXT("/Script/Engine"), {
	Struct->SetSuperStruct(FStaticParameterBase::StaticStruct());
	AddNativeProperty(Struct, TEXT("Value"), &FStaticSwitchParameter::Value);
})
IMPLEMENT_INTRINSIC_STRUCT(FStaticParameterSetRuntimeData, TEXT("/Script/Engine"), {
	AddNativeProperty(Struct, TEXT("StaticSwitchParameters"), &FStaticParameterSetRuntimeData::StaticSwitchParameters);
})
IMPLEMENT_INTRINSIC_STRUCT(FStaticParameterSet, TEXT("/Script/Engine"), {
	Struct->SetSuperStruct(FStaticParameterSetRuntimeData::StaticStruct());
})

IMPLEMENT_CORE_INTRINSIC_CLASS(UTexture, UObject, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UTexture2D, UTexture, {
	AddNativeProperty(Class, TEXT("ImportedSize"), &UTexture2D::ImportedSize);
})

void UTexture2D::GetAssetRegistryTags(TArray<FAssetRegistryTag>& OutTags) const
{
	// The parent's tags go in first, and the size is appended to whatever the array already holds.
	UTexture::GetAssetRegistryTags(OutTags);
	// A texture of 1024 by 512 gives "1024x512". The dimensional type tells readers of the
	// registry to treat the text as a size rather than as plain letters.
	OutTags.Add(FAssetRegistryTag(TEXT("Dimensions"), FString::Printf(TEXT("%dx%d"), GetSizeX(), GetSizeY()), FAssetRegistryTag::TT_Dimensional));
}
// The class registrations from here on follow one pattern. Values a user may edit carry CPF_Edit,
// while connections between nodes are registered without it, since they are made by wiring pins.
// Bit-fields go through AddNativeBitfieldProperty with a setter because C++ cannot form a pointer
// to a bit-field member. Within an expression class, the order of the FExpressionInput properties
// is also the order of its inputs, so moving such a line renumbers the pins.
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialInterface, UObject, {
	UE::CoreUObject::AddNativeInterface<UMaterialInterface, IBlendableInterface>(Class);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterial, UMaterialInterface, {
	AddNativeProperty(Class, TEXT("Expressions"), &UMaterial::Expressions);
	AddNativeProperty(Class, TEXT("BaseColor"), &UMaterial::BaseColor);
	AddNativeProperty(Class, TEXT("Metallic"), &UMaterial::Metallic);
	AddNativeProperty(Class, TEXT("Specular"), &UMaterial::Specular);
	AddNativeProperty(Class, TEXT("Roughness"), &UMaterial::Roughness);
	AddNativeProperty(Class, TEXT("Anisotropy"), &UMaterial::Anisotropy);
	AddNativeProperty(Class, TEXT("EmissiveColor"), &UMaterial::EmissiveColor);
	AddNativeProperty(Class, TEXT("Opacity"), &UMaterial::Opacity);
	AddNativeProperty(Class, TEXT("OpacityMask"), &UMaterial::OpacityMask);
	AddNativeProperty(Class, TEXT("Normal"), &UMaterial::Normal);
	AddNativeProperty(Class, TEXT("Tangent"), &UMaterial::Tangent);
	AddNativeProperty(Class, TEXT("WorldPositionOffset"), &UMaterial::WorldPositionOffset);
	AddNativeProperty(Class, TEXT("SubsurfaceColor"), &UMaterial::SubsurfaceColor);
	AddNativeProperty(Class, TEXT("ClearCoat"), &UMaterial::ClearCoat);
	AddNativeProperty(Class, TEXT("ClearCoatRoughness"), &UMaterial::ClearCoatRoughness);
	AddNativeProperty(Class, TEXT("AmbientOcclusion"), &UMaterial::AmbientOcclusion);
	AddNativeProperty(Class, TEXT("Refraction"), &UMaterial::Refraction);
	AddNativeProperty(Class, TEXT("CustomizedUVs"), &UMaterial::CustomizedUVs);
	AddNativeProperty(Class, TEXT("PixelDepthOffset"), &UMaterial::PixelDepthOffset);
	AddNativeProperty(Class, TEXT("ShadingModelFromMaterialExpression"), &UMaterial::ShadingModelFromMaterialExpression);
	AddNativeProperty(Class, TEXT("SurfaceThickness"), &UMaterial::SurfaceThickness);
	AddNativeProperty(Class, TEXT("Displacement"), &UMaterial::Displacement);
	AddNativeProperty(Class, TEXT("FrontMaterial"), &UMaterial::FrontMaterial);
	AddNativeProperty(Class, TEXT("MaterialAttributes"), &UMaterial::MaterialAttributes);
	AddNativeProperty(Class, TEXT("MaterialDomain"), &UMaterial::MaterialDomain, CPF_Edit);
	AddNativeProperty(Class, TEXT("BlendMode"), &UMaterial::BlendMode, CPF_Edit);
	AddNativeProperty(Class, TEXT("ShadingModel"), &UMaterial::ShadingModel, CPF_Edit);
	UE::CoreUObject::AddNativeBitfieldProperty<UMaterial>(Class, TEXT("TwoSided"), ORLIX_NATIVE_BITFIELD_SETTER(UMaterial, TwoSided), CPF_Edit);
	AddNativeProperty(Class, TEXT("EditorX"), &UMaterial::EditorX);
	AddNativeProperty(Class, TEXT("EditorY"), &UMaterial::EditorY);
	AddNativeProperty(Class, TEXT("RefractionMethod"), &UMaterial::RefractionMethod, CPF_Edit);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialInstance, UMaterialInterface, {
	AddNativeProperty(Class, TEXT("Parent"), &UMaterialInstance::Parent, CPF_Edit);
	AddNativeProperty(Class, TEXT("ScalarParameterValues"), &UMaterialInstance::ScalarParameterValues, CPF_Edit);
	AddNativeProperty(Class, TEXT("VectorParameterValues"), &UMaterialInstance::VectorParameterValues, CPF_Edit);
	AddNativeProperty(Class, TEXT("TextureParameterValues"), &UMaterialInstance::TextureParameterValues, CPF_Edit);
	AddNativeProperty(Class, TEXT("StaticParameters"), &UMaterialInstance::StaticParameters);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialInstanceConstant, UMaterialInstance, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialFunctionInterface, UObject, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialFunction, UMaterialFunctionInterface, {
	AddNativeProperty(Class, TEXT("FunctionExpressions"), &UMaterialFunction::FunctionExpressions);
	AddNativeProperty(Class, TEXT("Description"), &UMaterialFunction::Description, CPF_Edit);
	AddNativeProperty(Class, TEXT("bExposeToLibrary"), &UMaterialFunction::bExposeToLibrary, CPF_Edit);
})

#define ADD_EXPRESSION_FLAG(Name) \
	UE::CoreUObject::AddNativeBitfieldProperty<UMaterialExpression>(Class, TEXT(#Name), ORLIX_NATIVE_BITFIELD_SETTER(UMaterialExpression, Name))

IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpression, UObject, {
	AddNativeProperty(Class, TEXT("MaterialExpressionEditorX"), &UMaterialExpression::MaterialExpressionEditorX);
	AddNativeProperty(Class, TEXT("MaterialExpressionEditorY"), &UMaterialExpression::MaterialExpressionEditorY);
	AddNativeProperty(Class, TEXT("MaterialExpressionGuid"), &UMaterialExpression::MaterialExpressionGuid);
	AddNativeProperty(Class, TEXT("Material"), &UMaterialExpression::Material);
	AddNativeProperty(Class, TEXT("Function"), &UMaterialExpression::Function);
	AddNativeProperty(Class, TEXT("Desc"), &UMaterialExpression::Desc, CPF_Edit);
	ADD_EXPRESSION_FLAG(bRealtimePreview);
	ADD_EXPRESSION_FLAG(bCommentBubbleVisible);
	ADD_EXPRESSION_FLAG(bShowOutputNameOnPin);
	ADD_EXPRESSION_FLAG(bShowMaskColorsOnPin);
	ADD_EXPRESSION_FLAG(bHidePreviewWindow);
	ADD_EXPRESSION_FLAG(bCollapsed);
	UE::CoreUObject::AddNativeBitfieldProperty<UMaterialExpression>(Class, TEXT("bShaderInputData"), ORLIX_NATIVE_BITFIELD_SETTER(UMaterialExpression, bShaderInputData), CPF_Config);
	ADD_EXPRESSION_FLAG(bShowInputs);
	ADD_EXPRESSION_FLAG(bShowOutputs);
	AddNativeProperty(Class, TEXT("Outputs"), &UMaterialExpression::Outputs);
})
#undef ADD_EXPRESSION_FLAG

using MaterialExpressionMetaData::MarkOptionalInput;
using MaterialExpressionMetaData::MarkOverridingProperty;
using MaterialExpressionMetaData::ShowAsInputPin;

// Registers a node with two inputs, A and B, each with a constant tied to it. The class has to
// have members called A, B, ConstA and ConstB or the expansion does not compile. Each constant
// names its input by text, so the strings "A" and "B" have to stay the same as the registered
// names of the inputs. A is registered before B, which makes A input 0 and B input 1.
#define IMPLEMENT_BINARY_EXPRESSION(TClass) \
	IMPLEMENT_CORE_INTRINSIC_CLASS(TClass, UMaterialExpression, { \
		MarkOptionalInput(AddNativeProperty(Class, TEXT("A"), &TClass::A)); \
		MarkOptionalInput(AddNativeProperty(Class, TEXT("B"), &TClass::B)); \
		MarkOverridingProperty(AddNativeProperty(Class, TEXT("ConstA"), &TClass::ConstA, CPF_Edit), TEXT("A")); \
		MarkOverridingProperty(AddNativeProperty(Class, TEXT("ConstB"), &TClass::ConstB, CPF_Edit), TEXT("B")); \
	})

IMPLEMENT_BINARY_EXPRESSION(UMaterialExpressionMultiply)
IMPLEMENT_BINARY_EXPRESSION(UMaterialExpressionAdd)
IMPLEMENT_BINARY_EXPRESSION(UMaterialExpressionSubtract)
#undef IMPLEMENT_BINARY_EXPRESSION

IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionConstant, UMaterialExpression, {
	ShowAsInputPin(AddNativeProperty(Class, TEXT("R"), &UMaterialExpressionConstant::R, CPF_Edit | CPF_BlueprintVisible), TEXT("Primary"))
		->SetMetaData(TEXT("DisplayName"), TEXT("Value"));
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionConstant2Vector, UMaterialExpression, {
	ShowAsInputPin(AddNativeProperty(Class, TEXT("R"), &UMaterialExpressionConstant2Vector::R, CPF_Edit), TEXT("Primary"))->SetMetaData(TEXT("DisplayName"), TEXT("X"));
	ShowAsInputPin(AddNativeProperty(Class, TEXT("G"), &UMaterialExpressionConstant2Vector::G, CPF_Edit), TEXT("Primary"))->SetMetaData(TEXT("DisplayName"), TEXT("Y"));
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionConstant3Vector, UMaterialExpression, {
	ShowAsInputPin(AddNativeProperty(Class, TEXT("Constant"), &UMaterialExpressionConstant3Vector::Constant, CPF_Edit), TEXT("Primary"))
		->SetMetaData(TEXT("HideAlphaChannel"), TEXT(""));
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionConstant4Vector, UMaterialExpression, {
	ShowAsInputPin(AddNativeProperty(Class, TEXT("Constant"), &UMaterialExpressionConstant4Vector::Constant, CPF_Edit), TEXT("Primary"));
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionLinearInterpolate, UMaterialExpression, {
	MarkOptionalInput(AddNativeProperty(Class, TEXT("A"), &UMaterialExpressionLinearInterpolate::A));
	MarkOptionalInput(AddNativeProperty(Class, TEXT("B"), &UMaterialExpressionLinearInterpolate::B));
	MarkOptionalInput(AddNativeProperty(Class, TEXT("Alpha"), &UMaterialExpressionLinearInterpolate::Alpha));
	MarkOverridingProperty(AddNativeProperty(Class, TEXT("ConstA"), &UMaterialExpressionLinearInterpolate::ConstA, CPF_Edit), TEXT("A"));
	MarkOverridingProperty(AddNativeProperty(Class, TEXT("ConstB"), &UMaterialExpressionLinearInterpolate::ConstB, CPF_Edit), TEXT("B"));
	MarkOverridingProperty(AddNativeProperty(Class, TEXT("ConstAlpha"), &UMaterialExpressionLinearInterpolate::ConstAlpha, CPF_Edit), TEXT("Alpha"));
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionTextureCoordinate, UMaterialExpression, {
	// The index is the node's primary pin; tiling and mirroring are pins of its advanced view.
	ShowAsInputPin(AddNativeProperty(Class, TEXT("CoordinateIndex"), &UMaterialExpressionTextureCoordinate::CoordinateIndex, CPF_Edit | CPF_BlueprintVisible), TEXT("Primary"));
	FProperty* const Settings[] = {
		AddNativeProperty(Class, TEXT("UTiling"), &UMaterialExpressionTextureCoordinate::UTiling, CPF_Edit | CPF_BlueprintVisible),
		AddNativeProperty(Class, TEXT("VTiling"), &UMaterialExpressionTextureCoordinate::VTiling, CPF_Edit | CPF_BlueprintVisible),
		UE::CoreUObject::AddNativeBitfieldProperty<UMaterialExpressionTextureCoordinate>(
			Class, TEXT("UnMirrorU"), ORLIX_NATIVE_BITFIELD_SETTER(UMaterialExpressionTextureCoordinate, UnMirrorU), CPF_Edit),
		UE::CoreUObject::AddNativeBitfieldProperty<UMaterialExpressionTextureCoordinate>(
			Class, TEXT("UnMirrorV"), ORLIX_NATIVE_BITFIELD_SETTER(UMaterialExpressionTextureCoordinate, UnMirrorV), CPF_Edit),
	};
	for (FProperty* Setting : Settings)
	{
		// The array collects the properties as they are registered, so the two tiling values and
		// the two mirror flags get the same category in one place. A setting added to the list is
		// shown in the advanced view with no further step.
		Setting->SetMetaData(TEXT("ShowAsInputPin"), TEXT("Advanced"));
	}
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionTextureBase, UMaterialExpression, {
	AddNativeProperty(Class, TEXT("Texture"), &UMaterialExpressionTextureBase::Texture, CPF_Edit);
	ShowAsInputPin(AddNativeProperty(Class, TEXT("SamplerType"), &UMaterialExpressionTextureBase::SamplerType, CPF_Edit), TEXT("Advanced"));
	UE::CoreUObject::AddNativeBitfieldProperty<UMaterialExpressionTextureBase>(
		Class, TEXT("IsDefaultMeshpaintTexture"), ORLIX_NATIVE_BITFIELD_SETTER(UMaterialExpressionTextureBase, IsDefaultMeshpaintTexture), CPF_Edit);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionTextureSample, UMaterialExpressionTextureBase, {
	MarkOptionalInput(AddNativeProperty(Class, TEXT("Coordinates"), &UMaterialExpressionTextureSample::Coordinates));
	MarkOptionalInput(AddNativeProperty(Class, TEXT("TextureObject"), &UMaterialExpressionTextureSample::TextureObject));
	MarkOptionalInput(AddNativeProperty(Class, TEXT("MipValue"), &UMaterialExpressionTextureSample::MipValue));
	AddNativeProperty(Class, TEXT("CoordinatesDX"), &UMaterialExpressionTextureSample::CoordinatesDX);
	AddNativeProperty(Class, TEXT("CoordinatesDY"), &UMaterialExpressionTextureSample::CoordinatesDY);
	MarkOptionalInput(AddNativeProperty(Class, TEXT("AutomaticViewMipBiasValue"), &UMaterialExpressionTextureSample::AutomaticViewMipBiasValue));
	ShowAsInputPin(AddNativeProperty(Class, TEXT("MipValueMode"), &UMaterialExpressionTextureSample::MipValueMode, CPF_Edit), TEXT("Advanced"))
		->SetMetaData(TEXT("DisplayName"), TEXT("MipValueMode"));
	ShowAsInputPin(AddNativeProperty(Class, TEXT("SamplerSource"), &UMaterialExpressionTextureSample::SamplerSource, CPF_Edit), TEXT("Advanced"));
	AddNativeProperty(Class, TEXT("GatherMode"), &UMaterialExpressionTextureSample::GatherMode, CPF_Edit);
	UE::CoreUObject::AddNativeBitfieldProperty<UMaterialExpressionTextureSample>(
		Class, TEXT("AutomaticViewMipBias"), ORLIX_NATIVE_BITFIELD_SETTER(UMaterialExpressionTextureSample, AutomaticViewMipBias), CPF_Edit);
	AddNativeProperty(Class, TEXT("ChannelNames"), &UMaterialExpressionTextureSample::ChannelNames, CPF_Edit);
	MarkOverridingProperty(AddNativeProperty(Class, TEXT("ConstCoordinate"), &UMaterialExpressionTextureSample::ConstCoordinate, CPF_Edit), TEXT("Coordinates"));
	AddNativeProperty(Class, TEXT("ConstMipValue"), &UMaterialExpressionTextureSample::ConstMipValue, CPF_Edit);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionTextureSampleParameter, UMaterialExpressionTextureSample, {
	AddNativeProperty(Class, TEXT("ParameterName"), &UMaterialExpressionTextureSampleParameter::ParameterName, CPF_Edit);
	AddNativeProperty(Class, TEXT("ExpressionGUID"), &UMaterialExpressionTextureSampleParameter::ExpressionGUID);
	AddNativeProperty(Class, TEXT("Group"), &UMaterialExpressionTextureSampleParameter::Group, CPF_Edit);
	AddNativeProperty(Class, TEXT("SortPriority"), &UMaterialExpressionTextureSampleParameter::SortPriority, CPF_Edit);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionTextureSampleParameter2D, UMaterialExpressionTextureSampleParameter, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionParameter, UMaterialExpression, {
	AddNativeProperty(Class, TEXT("ParameterName"), &UMaterialExpressionParameter::ParameterName, CPF_Edit);
	AddNativeProperty(Class, TEXT("ExpressionGUID"), &UMaterialExpressionParameter::ExpressionGUID);
	AddNativeProperty(Class, TEXT("Group"), &UMaterialExpressionParameter::Group, CPF_Edit);
	AddNativeProperty(Class, TEXT("SortPriority"), &UMaterialExpressionParameter::SortPriority, CPF_Edit);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionScalarParameter, UMaterialExpressionParameter, {
	ShowAsInputPin(AddNativeProperty(Class, TEXT("DefaultValue"), &UMaterialExpressionScalarParameter::DefaultValue, CPF_Edit), TEXT("Primary"));
	AddNativeProperty(Class, TEXT("bUseCustomPrimitiveData"), &UMaterialExpressionScalarParameter::bUseCustomPrimitiveData, CPF_Edit);
	AddNativeProperty(Class, TEXT("PrimitiveDataIndex"), &UMaterialExpressionScalarParameter::PrimitiveDataIndex, CPF_Edit);
	AddNativeProperty(Class, TEXT("SliderMin"), &UMaterialExpressionScalarParameter::SliderMin, CPF_Edit);
	AddNativeProperty(Class, TEXT("SliderMax"), &UMaterialExpressionScalarParameter::SliderMax, CPF_Edit);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionVectorParameter, UMaterialExpressionParameter, {
	ShowAsInputPin(AddNativeProperty(Class, TEXT("DefaultValue"), &UMaterialExpressionVectorParameter::DefaultValue, CPF_Edit), TEXT("Primary"));
	AddNativeProperty(Class, TEXT("bUseCustomPrimitiveData"), &UMaterialExpressionVectorParameter::bUseCustomPrimitiveData, CPF_Edit);
	AddNativeProperty(Class, TEXT("PrimitiveDataIndex"), &UMaterialExpressionVectorParameter::PrimitiveDataIndex, CPF_Edit);
	AddNativeProperty(Class, TEXT("ChannelNames"), &UMaterialExpressionVectorParameter::ChannelNames, CPF_Edit);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionMaterialFunctionCall, UMaterialExpression, {
	AddNativeProperty(Class, TEXT("MaterialFunction"), &UMaterialExpressionMaterialFunctionCall::MaterialFunction, CPF_Edit);
	AddNativeProperty(Class, TEXT("FunctionInputs"), &UMaterialExpressionMaterialFunctionCall::FunctionInputs);
	AddNativeProperty(Class, TEXT("FunctionOutputs"), &UMaterialExpressionMaterialFunctionCall::FunctionOutputs);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionFunctionInput, UMaterialExpression, {
	MarkOptionalInput(AddNativeProperty(Class, TEXT("Preview"), &UMaterialExpressionFunctionInput::Preview));
	AddNativeProperty(Class, TEXT("InputName"), &UMaterialExpressionFunctionInput::InputName, CPF_Edit);
	AddNativeProperty(Class, TEXT("Description"), &UMaterialExpressionFunctionInput::Description, CPF_Edit);
	AddNativeProperty(Class, TEXT("Id"), &UMaterialExpressionFunctionInput::Id);
	AddNativeProperty(Class, TEXT("InputType"), &UMaterialExpressionFunctionInput::InputType, CPF_Edit);
	MarkOverridingProperty(AddNativeProperty(Class, TEXT("PreviewValue"), &UMaterialExpressionFunctionInput::PreviewValue, CPF_Edit), TEXT("Preview"));
	UE::CoreUObject::AddNativeBitfieldProperty<UMaterialExpressionFunctionInput>(
		Class, TEXT("bUsePreviewValueAsDefault"), ORLIX_NATIVE_BITFIELD_SETTER(UMaterialExpressionFunctionInput, bUsePreviewValueAsDefault), CPF_Edit);
	AddNativeProperty(Class, TEXT("SortPriority"), &UMaterialExpressionFunctionInput::SortPriority, CPF_Edit);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionStaticBoolParameter, UMaterialExpressionParameter, {
	ShowAsInputPin(AddNativeProperty(Class, TEXT("DefaultValue"), &UMaterialExpressionStaticBoolParameter::DefaultValue, CPF_Edit), TEXT("Primary"));
	AddNativeProperty(Class, TEXT("DynamicBranch"), &UMaterialExpressionStaticBoolParameter::DynamicBranch);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionStaticSwitchParameter, UMaterialExpressionStaticBoolParameter, {
	AddNativeProperty(Class, TEXT("A"), &UMaterialExpressionStaticSwitchParameter::A);
	AddNativeProperty(Class, TEXT("B"), &UMaterialExpressionStaticSwitchParameter::B);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionShadingModel, UMaterialExpression, {
	ShowAsInputPin(AddNativeProperty(Class, TEXT("ShadingModel"), &UMaterialExpressionShadingModel::ShadingModel, CPF_Edit), TEXT("Primary"));
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionVertexColor, UMaterialExpression, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionOneMinus, UMaterialExpression, {
	AddNativeProperty(Class, TEXT("Input"), &UMaterialExpressionOneMinus::Input);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionFunctionOutput, UMaterialExpression, {
	AddNativeProperty(Class, TEXT("OutputName"), &UMaterialExpressionFunctionOutput::OutputName, CPF_Edit);
	AddNativeProperty(Class, TEXT("Description"), &UMaterialExpressionFunctionOutput::Description, CPF_Edit);
	AddNativeProperty(Class, TEXT("SortPriority"), &UMaterialExpressionFunctionOutput::SortPriority, CPF_Edit);
	AddNativeProperty(Class, TEXT("A"), &UMaterialExpressionFunctionOutput::A);
	UE::CoreUObject::AddNativeBitfieldProperty<UMaterialExpressionFunctionOutput>(
		Class, TEXT("bLastPreviewed"), ORLIX_NATIVE_BITFIELD_SETTER(UMaterialExpressionFunctionOutput, bLastPreviewed));
	AddNativeProperty(Class, TEXT("Id"), &UMaterialExpressionFunctionOutput::Id);
})

// --- Expressions ------------------------------------------------------------------------------------------

UMaterialExpression::UMaterialExpression()
	: bRealtimePreview(false), bCommentBubbleVisible(false), bShowOutputNameOnPin(false), bShowMaskColorsOnPin(true), bHidePreviewWindow(false), bCollapsed(true),
	  bShaderInputData(false), bShowInputs(true), bShowOutputs(true)
{
	// One unnamed output with default masks is what an expression has unless its class says
	// otherwise. Base constructors run first, so a derived constructor that assigns Outputs
	// replaces this entry rather than adding to it.
	Outputs.Add(FExpressionOutput(NAME_None));
}

// MaterialGraph is not among the properties registered for UMaterial above, so the garbage
// collector learns of the graph from this method instead of from reflection.
void UMaterial::AddReferencedObjects(FReferenceCollector& Collector)
{
	// The base call reports what the parent class refers to; without it those references would be
	// missed.
	Super::AddReferencedObjects(Collector);
	// The graph's class belongs to the editor module, which this one does not see; it is an object like any other.
	UObject* Graph = reinterpret_cast<UObject*>(MaterialGraph.Get());
	// The pointer is handed over as a plain UObject, which is enough for the collector to mark the
	// graph as in use.
	Collector.AddReferencedObject(Graph);
}

namespace MaterialExpressionCaptions
{
	/** A setting of an expression the catalogue declares (it has no C++ member), as a number; 0 when it has none. */
	double SettingOf(const UMaterialExpression& Expression, const TCHAR* Name)
	{
		// The lookup is by reflected name, so it works for classes this code has no C++ type for.
		// FindPropertyByName gives null for an unknown name, and the value pointer is then null as
		// well.
		const FProperty* Property = Expression.GetClass()->FindPropertyByName(Name);
		const void* Value = Property ? Property->ContainerPtrToValuePtr<void>(&Expression) : nullptr;
		// CastField passes null through, so a missing property fails this test and the next two
		// and ends at the 0 below. Booleans come first because FBoolProperty is not a numeric
		// property and needs its own accessor, which also handles bits packed into one byte.
		if (const FBoolProperty* Bool = CastField<FBoolProperty>(Property))
		{
			return Bool->GetPropertyValue(Value) ? 1.0 : 0.0;
		}
		// An FEnumProperty is not numeric itself. Its integer sits in the underlying property,
		// which shares the same storage, so the value pointer can be used with it unchanged. A
		// byte property with an enum attached is already numeric and takes the other branch.
		const FEnumProperty* Enum = CastField<FEnumProperty>(Property);
		const FNumericProperty* Numeric = Enum ? Enum->GetUnderlyingProperty() : CastField<FNumericProperty>(Property);
		if (!Numeric)
		{
			// Covers both a name the class does not have and a property that is no number, such as
			// a string. Callers cannot tell either case from a setting that really is 0.
			return 0.0;
		}
		// Integers are widened to double so that one return type serves flags, enum values and
		// fractions alike. Callers that want an index cast the result back to an integer.
		return Numeric->IsFloatingPoint() ? Numeric->GetFloatingPointPropertyValue(Value) : static_cast<double>(Numeric->GetSignedIntPropertyValue(Value));
	}

	/** "Mask ( R G )": the channels a component mask keeps. */
	FString ComponentMaskCaption(const UMaterialExpression& Expression)
	{
		// The text is built as an opening, one " X" for each kept channel and a closing " )". With
		// R and G set the result is "Mask ( R G )"; with none set it is "Mask ( )".
		FString Caption(TEXT("Mask ("));
		for (const TCHAR* Channel : {TEXT("R"), TEXT("G"), TEXT("B"), TEXT("A")})
		{
			// The channel letter doubles as the name of the setting to read, so the list above
			// gives both the lookup and the text. A channel the class lacks reads as 0 and is left
			// out.
			Caption += SettingOf(Expression, Channel) != 0.0 ? FString(TEXT(" ")) + Channel : FString();
		}
		return Caption + TEXT(" )");
	}

	// Captions a time node by its period. The period counts only when its override flag is set;
	// without the flag, or when the class has no such setting, the caption is plain "Time"
	// whatever Period holds.
	FString TimeCaption(const UMaterialExpression& Expression)
	{
		if (SettingOf(Expression, TEXT("bOverride_Period")) == 0.0)
		{
			return TEXT("Time");
		}
		const float Period = static_cast<float>(SettingOf(Expression, TEXT("Period")));
		// A period of exactly 0 reads as stopped and is told apart before formatting, so it never
		// appears as "Period of 0.00". A period of 1.5 gives "Time (Period of 1.50)".
		return Period == 0.0f ? FString(TEXT("Time (Stopped)")) : FString::Printf(TEXT("Time (Period of %.2f)"), Period);
	}

	// Uses the node's offset setting as an index into the four captions, so their order has to
	// follow the numbers of that setting. A class without the setting reads as 0 and gets the
	// first caption.
	FString WorldPositionCaption(const UMaterialExpression& Expression)
	{
		const TCHAR* const Captions[] = {TEXT("Absolute World Position"), TEXT("Absolute World Position (Excluding Material Offsets)"),
			TEXT("Camera Relative World Position"), TEXT("Camera Relative World Position (Excluding Material Offsets)")};
		const int32 Offsets = static_cast<int32>(SettingOf(Expression, TEXT("WorldPositionShaderOffset")));
		// The clamp keeps a value outside the table from reading past it: with four captions, 7
		// becomes 3 and -1 becomes 0. The bound is taken from the array, so adding a caption
		// widens it without another edit.
		return Captions[FMath::Clamp(Offsets, 0, static_cast<int32>(UE_ARRAY_COUNT(Captions)) - 1)];
	}

	/** "Object Position  (Absolute)" (two spaces, as the engine writes it), a light's in a light function. */
	FString ObjectPositionCaption(const UMaterialExpression& Expression)
	{
		// Material can be null, so it is tested before the domain is read. An expression without a
		// material is described as belonging to an object.
		const TCHAR* const Object = Expression.Material && Expression.Material->MaterialDomain == MD_LightFunction ? TEXT("Light") : TEXT("Object");
		// Any nonzero origin type counts as camera relative; 0, or no such setting, counts as
		// absolute.
		const bool bCameraRelative = SettingOf(Expression, TEXT("OriginType")) != 0.0;
		return FString::Printf(TEXT("%s Position  (%s)"), Object, bCameraRelative ? TEXT("Camera Relative") : TEXT("Absolute"));
	}

	// Reads OriginType in the same way as the object position caption, but has no variant for
	// light functions and puts a single space before the bracket.
	FString ActorPositionCaption(const UMaterialExpression& Expression)
	{
		return SettingOf(Expression, TEXT("OriginType")) != 0.0 ? TEXT("Actor Position (Camera Relative)") : TEXT("Actor Position (Absolute)");
	}

	/** "Texture Size": the display name of the texture property it reads. */
	FString TexturePropertyCaption(const UMaterialExpression& Expression)
	{
		// The display name comes from the enum attached to the byte property, so the property
		// itself is needed here and not just its number. A missing property, one of another kind
		// or one without an enum gives an empty caption, and GetCaption then falls back to the
		// class name.
		const FByteProperty* Property = CastField<FByteProperty>(Expression.GetClass()->FindPropertyByName(TEXT("Property")));
		return Property && Property->Enum
			? Property->Enum->GetDisplayNameTextByValue(static_cast<int64>(SettingOf(Expression, TEXT("Property")))).ToString()
			: FString();
	}

	// A node whose Value is missing or zero reads "Static Bool (False)".
	FString StaticBoolCaption(const UMaterialExpression& Expression)
	{
		return FString(TEXT("Static Bool ")) + (SettingOf(Expression, TEXT("Value")) != 0.0 ? TEXT("(True)") : TEXT("(False)"));
	}

	/**
	 * The caption of an expression the catalogue declares, as its engine class captions itself: most by their names,
	 * these by a fixed word or by their settings; none for another class.
	 */
	FString CatalogueCaption(const UMaterialExpression& Expression)
	{
		// Built once, on the first call. The keys are reflected class names, which leave out the U
		// prefix of C++. The lambdas capture nothing, so they convert to the same plain function
		// pointer type as the named functions and can share the map with them.
		static const TMap<FName, FString (*)(const UMaterialExpression&)> Captions = {
			{TEXT("MaterialExpressionComponentMask"), &ComponentMaskCaption},
			{TEXT("MaterialExpressionTime"), &TimeCaption},
			{TEXT("MaterialExpressionWorldPosition"), &WorldPositionCaption},
			{TEXT("MaterialExpressionObjectPositionWS"), &ObjectPositionCaption},
			{TEXT("MaterialExpressionActorPositionWS"), &ActorPositionCaption},
			{TEXT("MaterialExpressionStaticBool"), &StaticBoolCaption},
			{TEXT("MaterialExpressionTextureProperty"), &TexturePropertyCaption},
			{TEXT("MaterialExpressionDotProduct"), [](const UMaterialExpression&) { return FString(TEXT("Dot")); }},
			{TEXT("MaterialExpressionAppendVector"), [](const UMaterialExpression&) { return FString(TEXT("Append")); }},
			{TEXT("MaterialExpressionCrossProduct"), [](const UMaterialExpression&) { return FString(TEXT("Cross")); }},
			{TEXT("MaterialExpressionSquareRoot"), [](const UMaterialExpression&) { return FString(TEXT("Sqrt")); }},
			{TEXT("MaterialExpressionLogarithm"), [](const UMaterialExpression&) { return FString(TEXT("Log")); }},
			{TEXT("MaterialExpressionLogarithm2"), [](const UMaterialExpression&) { return FString(TEXT("Log2")); }},
			{TEXT("MaterialExpressionLogarithm10"), [](const UMaterialExpression&) { return FString(TEXT("Log10")); }},
			{TEXT("MaterialExpressionTemporalSobol"), [](const UMaterialExpression&) { return FString(TEXT("Temporal Sobol")); }},
			{TEXT("MaterialExpressionTextureObject"), [](const UMaterialExpression&) { return FString(TEXT("Texture Object")); }},
			{TEXT("MaterialExpressionShaderStageSwitch"), [](const UMaterialExpression&) { return FString(TEXT("Shader Stage Switch")); }},
			{TEXT("MaterialExpressionSingleLayerWaterMaterialOutput"), [](const UMaterialExpression&) { return FString(TEXT("Single Layer Water Material")); }},
			{TEXT("MaterialExpressionThinTranslucentMaterialOutput"), [](const UMaterialExpression&) { return FString(TEXT("Thin Translucent Material")); }},
			{TEXT("MaterialExpressionReroute"), [](const UMaterialExpression&) { return FString(TEXT("Reroute Node (reroutes wires)")); }},
			{TEXT("MaterialExpressionCameraPositionWS"), [](const UMaterialExpression&) { return FString(TEXT("Camera Position")); }},
			{TEXT("MaterialExpressionCameraVectorWS"), [](const UMaterialExpression&) { return FString(TEXT("Camera Vector")); }},
		};
		// The class name is matched exactly and parents are not searched, so a class derived from
		// a listed one does not inherit its caption. Find returns a pointer to the stored function
		// pointer, hence the two levels of indirection, and null when the class is not listed.
		FString (*const* Caption)(const UMaterialExpression&) = Captions.Find(Expression.GetClass()->GetFName());
		// The empty string is the signal for "not listed", which GetCaption tests for.
		return Caption ? (*Caption)(Expression) : FString();
	}
}

// Gives the default caption for classes that do not override this method. The catalogue is asked
// first, and the class name is used if it has nothing to say. Callers get one line appended to
// their array, which is not cleared.
void UMaterialExpression::GetCaption(TArray<FString>& OutCaptions) const
{
	FString Caption = MaterialExpressionCaptions::CatalogueCaption(*this);
	if (Caption.IsEmpty())
	{
		Caption = GetClass()->GetName();
		// A class called MaterialExpressionPower is captioned "Power". A name without the prefix
		// is left whole, since RemoveFromStart changes nothing when the text does not match.
		Caption.RemoveFromStart(TEXT("MaterialExpression"));
	}
	OutCaptions.Add(Caption);
}

namespace
{
	/** One input of an expression: an FExpressionInput property, or one element of such a fixed-size array. */
	struct FInputElement
	{
		// Points at reflection data that belongs to the class, not to an instance, so an element
		// describes the input for every object of that class. The address of the actual input is
		// worked out in GetInput.
		const FStructProperty* Property;
		// Position inside a fixed-size array property, and 0 for a property that is a single
		// input.
		int32 ArrayIndex;

		/** The property's name, numbered for an element of an array ("Inputs_2"), as the engine names such inputs. */
		FName Name() const
		{
			// ArrayDim is 1 for a plain member, which keeps its own name. A member declared as
			// Inputs[4] gives "Inputs_0" to "Inputs_3".
			return Property->ArrayDim > 1 ? FName(*FString::Printf(TEXT("%s_%d"), *Property->GetName(), ArrayIndex)) : Property->GetFName();
		}
	};

	/** The expression's inputs: the elements of its structure properties of type FExpressionInput, in declaration order. */
	TArray<FInputElement> InputElements(const UClass* Class)
	{
		// The list is rebuilt on each call and kept nowhere, so it reflects the class as it is
		// registered at that moment. Its positions are the input indices used by GetInput,
		// GetInputName and IsInputConnectionRequired, which is why those three have to share this
		// function.
		TArray<FInputElement> Inputs;
		TArray<const UStruct*> Chain;
		for (const UStruct* Struct = Class; Struct; Struct = Struct->GetSuperStruct())
		{
			// Walking up from the class meets the most derived type first. Inserting at the front
			// turns the chain round, so inputs of a parent class come before those its children
			// add. Without this, adding an input to a child would shift the numbers of the
			// inherited ones.
			Chain.Insert(Struct, 0);
		}
		for (const UStruct* Struct : Chain)
		{
			// Super members are excluded because each parent has its own turn in the chain;
			// including them would list inherited inputs more than once. The type test in the
			// inner loop's condition asks for FExpressionInput itself, so structures derived from
			// it are not counted, and a property that fails the test simply runs zero rounds.
			for (TFieldIterator<FStructProperty> It(Struct, EFieldIteratorFlags::ExcludeSuper); It; ++It)
			{
				// As the engine's iteration excluding deprecated properties: an old input kept for loading is no input.
				for (int32 ArrayIndex = 0; It->Struct == FExpressionInput::StaticStruct() && !It->HasAnyPropertyFlags(CPF_Deprecated) && ArrayIndex < It->ArrayDim; ++ArrayIndex)
				{
					// One entry is added for each array element, so a property with ArrayDim 3
					// takes three consecutive input indices.
					Inputs.Add({*It, ArrayIndex});
				}
			}
		}
		return Inputs;
	}
}

// Turns an index into the address of the input inside this object. The pointer is good for as long
// as the expression lives, and writing through it changes the connection. An index outside the
// list, negative ones included, gives null, and CountInputs relies on that to find the end.
FExpressionInput* UMaterialExpression::GetInput(int32 InputIndex)
{
	const TArray<FInputElement> Inputs = InputElements(GetClass());
	return Inputs.IsValidIndex(InputIndex) ? Inputs[InputIndex].Property->ContainerPtrToValuePtr<FExpressionInput>(this, Inputs[InputIndex].ArrayIndex) : nullptr;
}

// Resolves the index through the same list as GetInput, so a name and an input asked for with one
// index belong together. A class that overrides one of the two has to keep the other in step.
FName UMaterialExpression::GetInputName(int32 InputIndex) const
{
	const TArray<FInputElement> Inputs = InputElements(GetClass());
	return Inputs.IsValidIndex(InputIndex) ? Inputs[InputIndex].Name() : NAME_None;
}

// Decides whether a pin may be left unconnected, from the RequiredInput metadata alone.
bool UMaterialExpression::IsInputConnectionRequired(int32 InputIndex) const
{
	// The engine reads the metadata of the input property declared at that index, not of the input GetInput gives
	// there: an expression that shows its inputs in another order (a texture sample in a mip mode) takes its pins'
	// categories from the properties declared at their places.
	const TArray<FInputElement> Inputs = InputElements(GetClass());
	// Take a texture sample parameter in MipLevel mode: it shows MipLevel at index 1, but the
	// second declared input is TextureObject, so index 1 is answered from the metadata of
	// TextureObject.
	const FProperty* Property = Inputs.IsValidIndex(InputIndex) ? Inputs[InputIndex].Property : nullptr;
	// The answer is false only when the metadata is present and reads as false. An index past the
	// declared inputs and a property without the metadata both count as required.
	return !Property || !Property->HasMetaData(TEXT("RequiredInput")) || Property->GetBoolMetaData(TEXT("RequiredInput"));
}

// Points this input at one output of an expression and takes over that output's channel mask.
// InExpression is dereferenced, so it must not be null. The mask is a snapshot: if the
// expression's outputs change later, the input keeps the old one until it is connected again.
void FExpressionInput::Connect(int32 InOutputIndex, UMaterialExpression* InExpression)
{
	OutputIndex = InOutputIndex;
	Expression = InExpression;
	const TArray<FExpressionOutput>& Outputs = InExpression->GetOutputs();
	// An index without an output still makes the connection, with the masks of a
	// default-constructed output, and OutputIndex keeps the number it was given. This matters for
	// function calls, whose list of outputs can be empty.
	const FExpressionOutput Output = Outputs.IsValidIndex(InOutputIndex) ? Outputs[InOutputIndex] : FExpressionOutput();
	// Connecting to output 4 of a texture sample, for example, copies Mask 1, R 0, G 0, B 0 and A
	// 1, so the input receives alpha alone.
	Mask = Output.Mask;
	MaskR = Output.MaskR;
	MaskG = Output.MaskG;
	MaskB = Output.MaskB;
	MaskA = Output.MaskA;
}

// The four GetDefaultValue methods write an input's constant as text, and the format depends on
// the type. A colour uses the form of FLinearColor, with each channel named.
FString FColorMaterialInput::GetDefaultValue() const
{
	return Constant.ToString();
}

// SanitizeFloat trims trailing zeros but keeps one decimal, so 0.5 gives "0.5" and 1 gives "1.0".
FString FScalarMaterialInput::GetDefaultValue() const
{
	return FString::SanitizeFloat(Constant);
}

// Three numbers separated by commas, without brackets or axis names: the default normal reads
// "0.0,0.0,1.0". The form differs from that of the two-component input below, so the two texts are
// not interchangeable.
FString FVectorMaterialInput::GetDefaultValue() const
{
	return FString::SanitizeFloat(Constant.X) + TEXT(",") + FString::SanitizeFloat(Constant.Y) + TEXT(",") + FString::SanitizeFloat(Constant.Z);
}

// Writes the named form, such as "(X=0.0,Y=0.0)".
FString FVector2MaterialInput::GetDefaultValue() const
{
	return TEXT("(X=") + FString::SanitizeFloat(Constant.X) + TEXT(",Y=") + FString::SanitizeFloat(Constant.Y) + TEXT(")");
}

// Returns the array itself rather than a copy, so callers can change the outputs through it, and a
// reference held by a caller shows later changes.
TArray<FExpressionOutput>& UMaterialExpression::GetOutputs()
{
	return Outputs;
}

// Counts by asking GetInput for 0, 1, 2 and so on until it gives null. The count therefore follows
// a class's own GetInput, such as that of a texture sample or a function call. It depends on
// GetInput giving null past the last input and leaving no gap before it.
int32 UMaterialExpression::CountInputs() const
{
	// GetInput is not const because it hands out a writable input. The cast is for counting only:
	// the pointers are compared with null and nothing is written through them.
	UMaterialExpression* Mutable = const_cast<UMaterialExpression*>(this);
	int32 Count = 0;
	while (Mutable->GetInput(Count))
	{
		++Count;
	}
	return Count;
}

// Defines a constructor that adds nothing of its own: the display flags and outputs are those the
// parent constructors set, and members keep their in-class initial values.
#define DEFINE_CONSTRUCTOR(TClass) \
	TClass::TClass() = default;

// Most of the listed classes derive straight from UMaterialExpression and so keep its single
// unnamed output. The static switch parameter instead takes over what the static bool parameter's
// constructor sets, including the hidden preview window.
DEFINE_CONSTRUCTOR(UMaterialExpressionConstant)
DEFINE_CONSTRUCTOR(UMaterialExpressionMultiply)
DEFINE_CONSTRUCTOR(UMaterialExpressionAdd)
DEFINE_CONSTRUCTOR(UMaterialExpressionSubtract)
DEFINE_CONSTRUCTOR(UMaterialExpressionLinearInterpolate)
DEFINE_CONSTRUCTOR(UMaterialExpressionStaticSwitchParameter)
DEFINE_CONSTRUCTOR(UMaterialExpressionOneMinus)
#undef DEFINE_CONSTRUCTOR

FName UMaterialExpressionParameter::ParameterDefaultName = TEXT("Param");

// The base version does nothing, so callers can validate the name of an expression without first
// finding out whether it is a parameter.
void UMaterialExpression::ValidateParameterName(const bool bAllowDuplicateName)
{
	// Only the parameter classes have a name to check.
}

// Compares classes alone; IsTaken has already compared the names by the time it asks. Under this
// rule a scalar and a vector parameter may share the name "Tint", but two scalar parameters may
// not.
bool UMaterialExpression::HasClassAndNameCollision(UMaterialExpression* OtherExpression) const
{
	return GetClass() == OtherExpression->GetClass();
}

namespace MaterialParameterNames
{
	/** Whether another parameter of the material already holds the name in a way that clashes with the expression. */
	bool IsTaken(UMaterialExpression* Expression, const UMaterial& Owner, const FName Name)
	{
		// Scans the material's whole list, so each candidate name that Validate tries costs one
		// pass over the expressions.
		for (UMaterialExpression* Other : Owner.GetExpressions())
		{
			// The order of the tests matters. Empty slots are skipped before anything is
			// dereferenced, the expression itself is left out so that it does not clash with its
			// own name, and HasAParameterName is asked before the name is read. The class rule
			// comes last and is asked of the other expression.
			if (Other && Other != Expression && Other->HasAParameterName() && Other->GetParameterName() == Name && Other->HasClassAndNameCollision(Expression))
			{
				return true;
			}
		}
		return false;
	}

	// Gives a parameter a name that does not clash within its material, and is shared by the two
	// families of parameter classes. The expression must be one that has a parameter name, since
	// the name is read and written here.
	void Validate(UMaterialExpression* Expression, const UMaterial* Owner, const bool bAllowDuplicateName)
	{
		// Without a material there is no list to compare with, so the name is left exactly as it
		// was, even when it is empty.
		if (!Owner)
		{
			return;
		}
		// An empty name is replaced with "Param" before the search starts, so an unnamed parameter
		// leaves this function with a real name.
		const FName BaseName = Expression->GetParameterName().IsNone() ? UMaterialExpressionParameter::ParameterDefaultName : Expression->GetParameterName();
		FName Candidate = BaseName;
		// Numbers count from 2 in the name's own numbering, which reads "_1": "Param", "Param_1", "Param_2", ...
		for (int32 NameIndex = 2; !bAllowDuplicateName && IsTaken(Expression, *Owner, Candidate); ++NameIndex)
		{
			// Each round starts again from the base name and sets its number, so suffixes do not
			// pile up. Suppose "Param" and "Param_1" are taken: index 2 gives "Param_1", which is
			// taken, and index 3 gives "Param_2", which is free.
			Candidate = BaseName;
			// The number is a separate part of an FName, and setting it replaces the one already
			// there. A taken "Glow_3" is therefore tried next as "Glow_1", not as "Glow_3_1".
			Candidate.SetNumber(NameIndex);
		}
		// The name is set even when no clash was found, because it may have been empty on entry.
		// When duplicates are allowed, the search is skipped and this step still applies the
		// default name.
		Expression->SetParameterName(Candidate);
	}
}

// Uses the expression's own Material as the scope, so names are compared within that material. An
// expression whose Material is null keeps its name.
void UMaterialExpressionParameter::ValidateParameterName(const bool bAllowDuplicateName)
{
	MaterialParameterNames::Validate(this, Material, bAllowDuplicateName);
}

// Texture parameters derive from the texture sample and not from UMaterialExpressionParameter, so
// they need an override of their own to reach the same rule.
void UMaterialExpressionTextureSampleParameter::ValidateParameterName(const bool bAllowDuplicateName)
{
	MaterialParameterNames::Validate(this, Material, bAllowDuplicateName);
}

// The class defaults of the node's display flags are the engine's, each class's own: text the editor writes holds only the flags that differ.

UMaterialExpressionParameter::UMaterialExpressionParameter() : ParameterName(ParameterDefaultName)
{
	// The base constructor has just set this flag to true; parameters start expanded. Derived
	// parameter classes run after this one and may set it again.
	bCollapsed = false;
}

UMaterialExpressionScalarParameter::UMaterialExpressionScalarParameter()
{
	// The flag changes three times along the chain of constructors: true in the base class, false
	// in the parameter class and true again here. Vector and static bool parameters do not touch
	// it and stay expanded.
	bCollapsed = true;
}

UMaterialExpressionShadingModel::UMaterialExpressionShadingModel()
{
	// The base class leaves output names off the pins; this node turns them on.
	bShowOutputNameOnPin = true;
}

UMaterialExpressionStaticBoolParameter::UMaterialExpressionStaticBoolParameter()
{
	// The static switch parameter derives from this class and has a defaulted constructor, so it
	// hides its preview window as well.
	bHidePreviewWindow = true;
}

UMaterialExpressionTextureCoordinate::UMaterialExpressionTextureCoordinate() : UnMirrorU(false), UnMirrorV(false)
{
}

namespace MaterialExpressionOutputs
{
	/** An unnamed output giving the channels marked 1: the node shows it by the colour of its pin. */
	FExpressionOutput Channels(int32 R, int32 G, int32 B, int32 A)
	{
		// The leading 1 turns masking on, and the four numbers after it choose the channels.
		// Channels(0, 1, 0, 0) therefore describes an output that gives green alone.
		return FExpressionOutput(NAME_None, 1, R, G, B, A);
	}
}

using MaterialExpressionOutputs::Channels;

UMaterialExpressionConstant2Vector::UMaterialExpressionConstant2Vector()
{
	// Output 0 gives both components together; outputs 1 and 2 give them singly. Connections store
	// the index of an output, so reordering this list would make existing connections read another
	// channel.
	Outputs = {Channels(1, 1, 0, 0), Channels(1, 0, 0, 0), Channels(0, 1, 0, 0)};
}

UMaterialExpressionConstant3Vector::UMaterialExpressionConstant3Vector()
{
	// Output 0 is the colour without alpha, followed by red, green and blue. There is no alpha
	// output, which agrees with the caption leaving alpha out.
	Outputs = {Channels(1, 1, 1, 0), Channels(1, 0, 0, 0), Channels(0, 1, 0, 0), Channels(0, 0, 1, 0)};
	bCollapsed = false;
}

UMaterialExpressionConstant4Vector::UMaterialExpressionConstant4Vector()
{
	// Unlike the other colour nodes, output 0 here includes alpha. The single channels follow,
	// with alpha at index 4.
	Outputs = {Channels(1, 1, 1, 1), Channels(1, 0, 0, 0), Channels(0, 1, 0, 0), Channels(0, 0, 1, 0), Channels(0, 0, 0, 1)};
	bCollapsed = false;
}

// Has the same five positions as the four-component constant, but output 0 leaves alpha out. Code
// that treats the two alike must not expect alpha from the first output of a parameter; it has to
// be taken from output 4.
UMaterialExpressionVectorParameter::UMaterialExpressionVectorParameter()
{
	// The colour without alpha first, as most uses want it, then each channel.
	Outputs = {Channels(1, 1, 1, 0), Channels(1, 0, 0, 0), Channels(0, 1, 0, 0), Channels(0, 0, 1, 0), Channels(0, 0, 0, 1)};
}

UMaterialExpressionVertexColor::UMaterialExpressionVertexColor()
{
	// Marks the node as data supplied to the shader rather than computed in the graph; the base
	// class leaves this flag off.
	bShaderInputData = true;
	// The same layout as the vector parameter, so an output index means the same channels on both
	// nodes.
	Outputs = {Channels(1, 1, 1, 0), Channels(1, 0, 0, 0), Channels(0, 1, 0, 0), Channels(0, 0, 1, 0), Channels(0, 0, 0, 1)};
}

// Textures are taken for colour data until a sampler type is set.
UMaterialExpressionTextureBase::UMaterialExpressionTextureBase() : SamplerType(SAMPLERTYPE_Color), IsDefaultMeshpaintTexture(false)
{
}

// These defaults also decide the first set of pins. With TMVM_None and the texture pin shown,
// ShownInputs gives three inputs: Coordinates, TextureObject and the view mip bias. ConstMipValue
// starts at INDEX_NONE, which is -1 and therefore distinct from mip level 0.
UMaterialExpressionTextureSample::UMaterialExpressionTextureSample()
	: MipValueMode(TMVM_None), SamplerSource(SSM_FromTextureAsset), GatherMode(TGM_None), AutomaticViewMipBias(true), bShowTextureInputPin(true),
	  ConstCoordinate(0), ConstMipValue(INDEX_NONE)
{
	// The outputs are named, unlike those of the colour constants, and each has masking on. Index
	// 0 is RGB, 1 to 4 are the single channels and 5 is RGBA. With RGBA last, the first five
	// positions match the layout of the vector parameter.
	Outputs = {FExpressionOutput(TEXT("RGB"), 1, 1, 1, 1, 0), FExpressionOutput(TEXT("R"), 1, 1, 0, 0, 0), FExpressionOutput(TEXT("G"), 1, 0, 1, 0, 0),
		FExpressionOutput(TEXT("B"), 1, 0, 0, 1, 0), FExpressionOutput(TEXT("A"), 1, 0, 0, 0, 1), FExpressionOutput(TEXT("RGBA"), 1, 1, 1, 1, 1)};
	// The outputs have names, so the pins show them.
	bShowOutputNameOnPin = true;
	bCollapsed = false;
}

// With the flag off, ShownInputs leaves TextureObject out and the inputs after it move down by
// one: in MipLevel mode the mip input is index 2 on a plain texture sample but index 1 on a
// parameter.
UMaterialExpressionTextureSampleParameter::UMaterialExpressionTextureSampleParameter()
{
	// A parameter's texture is its own: it takes no texture object.
	bShowTextureInputPin = false;
}
UMaterialExpressionTextureSampleParameter2D::UMaterialExpressionTextureSampleParameter2D() = default;

// The input starts out required. Until bUsePreviewValueAsDefault is set, IsInputConnectionRequired
// of a function call answers true for the pin made from this expression.
UMaterialExpressionFunctionInput::UMaterialExpressionFunctionInput() : InputName(TEXT("In")), bUsePreviewValueAsDefault(false)
{
	bCollapsed = false;
}

// The output starts with the name "Result", which UpdateFromFunctionResource copies onto the pin
// of each function call that uses it.
UMaterialExpressionFunctionOutput::UMaterialExpressionFunctionOutput() : OutputName(TEXT("Result")), bLastPreviewed(false)
{
	// Keeps the one output every expression has: the node only hides it, and its pin is still made.
	bShowOutputs = false;
	bCollapsed = false;
}

// A number as SanitizeFloat writes it, so a constant of 1 is captioned "1.0". The nodes with
// several components use %g instead and write the same value as "1".
void UMaterialExpressionConstant::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(FString::SanitizeFloat(R));
}

// Values of 0.5 and 1 give "0.5,1". The %g format drops trailing zeros and keeps long captions
// short.
void UMaterialExpressionConstant2Vector::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(FString::Printf(TEXT("%g,%g"), R, G));
}

// The constant is a colour with four channels, but the caption and the outputs of this node use
// three, so its alpha is not shown.
void UMaterialExpressionConstant3Vector::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(FString::Printf(TEXT("%g,%g,%g"), Constant.R, Constant.G, Constant.B));
}

void UMaterialExpressionConstant4Vector::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(FString::Printf(TEXT("%g,%g,%g,%g"), Constant.R, Constant.G, Constant.B, Constant.A));
}

// Node classes with an override like this one never reach the catalogue or the class name used by
// the base GetCaption. Their text is fixed here, so renaming the class would leave it unchanged.
void UMaterialExpressionMultiply::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(TEXT("Multiply"));
}

void UMaterialExpressionAdd::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(TEXT("Add"));
}

void UMaterialExpressionSubtract::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(TEXT("Subtract"));
}

// The base method would have given "LinearInterpolate", taken from the class name.
void UMaterialExpressionLinearInterpolate::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(TEXT("Lerp"));
}

// Puts the coordinate index in the caption, so a node reading the second set of coordinates shows
// "TexCoord[1]".
void UMaterialExpressionTextureCoordinate::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(TEXT("TexCoord[") + FString::FromInt(CoordinateIndex) + TEXT("]"));
}

namespace TextureSampleInputs
{
	/** One input the node shows: the input and the name the node gives it. */
	struct FShownInput
	{
		// Points into the sample the list was made for, so an entry must not be used after that
		// sample is gone.
		const FExpressionInput* Input;
		// The shown name can differ from the member's name: MipValue appears as "MipLevel" or
		// "MipBias", and CoordinatesDX as "DDX(UVs)".
		const TCHAR* Name;
	};

	/** The inputs a texture sample shows, in the node's order, for its settings. */
	TArray<FShownInput, TInlineAllocator<6>> ShownInputs(const UMaterialExpressionTextureSample& Sample, bool bShowTextureInputPin)
	{
		// GetInput and GetInputName both take their answers from this one list, which keeps index,
		// input and name in agreement. The longest list has five entries (coordinates, texture
		// object, two derivatives and the view bias), so it fits the inline storage and needs no
		// heap allocation.
		TArray<FShownInput, TInlineAllocator<6>> Inputs;
		Inputs.Add({&Sample.Coordinates, TEXT("Coordinates")});
		// The flag is passed in rather than read from the sample; both callers hand over their own
		// bShowTextureInputPin.
		if (bShowTextureInputPin)
		{
			Inputs.Add({&Sample.TextureObject, TEXT("TextureObject")});
		}
		// The level and the bias modes share the member MipValue. Switching between them keeps the
		// connection and changes the pin's name, while the derivative mode uses two other members.
		// In TMVM_None no branch applies and no mip input is shown.
		if (Sample.MipValueMode == TMVM_MipLevel)
		{
			Inputs.Add({&Sample.MipValue, TEXT("MipLevel")});
		}
		else if (Sample.MipValueMode == TMVM_MipBias)
		{
			Inputs.Add({&Sample.MipValue, TEXT("MipBias")});
		}
		else if (Sample.MipValueMode == TMVM_Derivative)
		{
			Inputs.Add({&Sample.CoordinatesDX, TEXT("DDX(UVs)")});
			Inputs.Add({&Sample.CoordinatesDY, TEXT("DDY(UVs)")});
		}
		// The view bias is added after the inputs that depend on the mode, so its index varies: 2
		// on a plain sample in TMVM_None, 3 with a level or a bias and 4 with derivatives.
		Inputs.Add({&Sample.AutomaticViewMipBiasValue, TEXT("Apply View MipBias")});
		return Inputs;
	}
}

// Replaces the lookup in declared properties, because the pins of this node depend on its
// settings. An index is good only for the current settings: after a change of MipValueMode the
// same number can mean another input.
FExpressionInput* UMaterialExpressionTextureSample::GetInput(int32 InputIndex)
{
	const auto Inputs = TextureSampleInputs::ShownInputs(*this, bShowTextureInputPin);
	// ShownInputs takes the sample as const so that the const GetInputName can use it too. The
	// cast undoes that here, where the object itself is not const.
	return Inputs.IsValidIndex(InputIndex) ? const_cast<FExpressionInput*>(Inputs[InputIndex].Input) : nullptr;
}

// Gives the node's display name for the pin and not the name of the member, so the result cannot
// be used to look up a property.
FName UMaterialExpressionTextureSample::GetInputName(int32 InputIndex) const
{
	const auto Inputs = TextureSampleInputs::ShownInputs(*this, bShowTextureInputPin);
	return Inputs.IsValidIndex(InputIndex) ? FName(Inputs[InputIndex].Name) : NAME_None;
}

void UMaterialExpressionTextureSample::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(TEXT("Texture Sample"));
}

// Adds two lines: the kind of node with its default value, then the parameter's name. The other
// parameter captions follow the same order, so a caller that wants the name finds it in the second
// line.
void UMaterialExpressionScalarParameter::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(FString::Printf(TEXT("Param (%s)"), *FString::SanitizeFloat(DefaultValue)));
	OutCaptions.Add(ParameterName.ToString());
}

// All four channels are shown, although the first output of this node leaves alpha out.
void UMaterialExpressionVectorParameter::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(FString::Printf(TEXT("Param (%g,%g,%g,%g)"), DefaultValue.R, DefaultValue.G, DefaultValue.B, DefaultValue.A));
	OutCaptions.Add(ParameterName.ToString());
}

// Clears the single output the base constructor added. Until UpdateFromFunctionResource has run
// with a function set, a call node has neither inputs nor outputs.
UMaterialExpressionMaterialFunctionCall::UMaterialExpressionMaterialFunctionCall()
{
	// The outputs are the function's.
	Outputs.Reset();
	bShowOutputNameOnPin = true;
	bHidePreviewWindow = true;
}

// The inputs live in the FunctionInputs array and not in reflected members, so the default lookup
// would not find them. The pointer leads into that array and stops being valid when
// UpdateFromFunctionResource rebuilds it.
FExpressionInput* UMaterialExpressionMaterialFunctionCall::GetInput(int32 InputIndex)
{
	return FunctionInputs.IsValidIndex(InputIndex) ? &FunctionInputs[InputIndex].Input : nullptr;
}

namespace FunctionCallInputs
{
	/** The short name of a function input's type, by EFunctionInputType. */
	const TCHAR* TypeName(EFunctionInputType Type)
	{
		// Indexed by the enum's number, so the order has to be that of EFunctionInputType: entry
		// 2, for example, is the name of FunctionInput_Vector3.
		static const TCHAR* const Names[] = {TEXT("S"), TEXT("V2"), TEXT("V3"), TEXT("V4"), TEXT("T2d"), TEXT("TCube"), TEXT("T2dArr"), TEXT("TVol"), TEXT("SB"),
			TEXT("MA"), TEXT("TExt"), TEXT("B"), TEXT("Stra")};
		// Breaks the build when a type is added to the enum without a name here. It checks the
		// number of entries but not their order.
		static_assert(UE_ARRAY_COUNT(Names) == FunctionInput_MAX);
		// The type can come from loaded data, so its range is checked before it is used as an
		// index.
		check(Type >= 0 && Type < FunctionInput_MAX);
		return Names[Type];
	}
}

FName UMaterialExpressionMaterialFunctionCall::GetInputNameWithType(int32 InputIndex, bool bWithType) const
{
	// An index without an input has no name, in the same way as in the base class.
	if (!FunctionInputs.IsValidIndex(InputIndex))
	{
		return NAME_None;
	}
	const FFunctionExpressionInput& Input = FunctionInputs[InputIndex];
	// ExpressionInput is registered as transient, so it is not saved and can be null until the
	// call has been updated from its function. The type is known through that pointer alone, and
	// without it the plain stored name is returned.
	if (Input.ExpressionInput && bWithType)
	{
		// An input called "Tint" of type FunctionInput_Vector3 becomes "Tint (V3)".
		return FName(*FString::Printf(TEXT("%s (%s)"), *Input.Input.InputName.ToString(), FunctionCallInputs::TypeName(Input.ExpressionInput->InputType)));
	}
	return Input.Input.InputName;
}

// The name includes the type, so it does not equal the InputName stored in the input. To compare
// with stored names, call GetInputNameWithType with false.
FName UMaterialExpressionMaterialFunctionCall::GetInputName(int32 InputIndex) const
{
	return GetInputNameWithType(InputIndex, true);
}

// Decides from the function's own input expression instead of property metadata. A pin may stay
// open only when that input uses its preview value as default. A bad index or an input expression
// that is not resolved counts as required.
bool UMaterialExpressionMaterialFunctionCall::IsInputConnectionRequired(int32 InputIndex) const
{
	const UMaterialExpressionFunctionInput* Input = FunctionInputs.IsValidIndex(InputIndex) ? FunctionInputs[InputIndex].ExpressionInput.Get() : nullptr;
	return !Input || !Input->bUsePreviewValueAsDefault;
}

// Rebuilds the pins from the function while keeping connections. The old inputs are set aside, new
// ones are read from the function, and each new input takes over the connection of the old input
// it matches. It has to run again after the function's inputs or outputs change, and pointers got
// from GetInput before the call must not be used afterwards.
void UMaterialExpressionMaterialFunctionCall::UpdateFromFunctionResource()
{
	// The old array is moved out because its connections are still needed for the matching below,
	// while the member itself has to be empty for the new entries.
	const TArray<FFunctionExpressionInput> OriginalInputs = MoveTemp(FunctionInputs);
	// GetInputsAndOutputs appends to the arrays it is given, so leftovers here would end up as
	// extra pins.
	FunctionInputs.Reset();
	FunctionOutputs.Reset();
	Outputs.Reset();
	// With no function set the node is left without pins, and the old connections are dropped
	// along with OriginalInputs.
	if (!MaterialFunction)
	{
		return;
	}
	MaterialFunction->GetInputsAndOutputs(FunctionInputs, FunctionOutputs);
	for (FFunctionExpressionInput& Input : FunctionInputs)
	{
		// The pointer is used without a test because UMaterialFunction::GetInputsAndOutputs fills
		// it in for each entry it makes.
		const FName Name = Input.ExpressionInput->InputName;
		// The id is tried first because it survives a renaming. It has to be valid to count: two
		// inputs that were never given an id would otherwise compare equal and swap connections.
		const FFunctionExpressionInput* Original = OriginalInputs.FindByPredicate(
			[&Input](const FFunctionExpressionInput& Candidate) { return Input.ExpressionInputId.IsValid() && Candidate.ExpressionInputId == Input.ExpressionInputId; });
		if (!Original)
		{
			// The name is the second choice, for inputs whose id is unset or has changed, such as
			// one that was deleted and made again under the same name.
			Original = OriginalInputs.FindByPredicate([&Name](const FFunctionExpressionInput& Candidate) { return Candidate.Input.InputName == Name; });
		}
		if (Original)
		{
			// Copies the whole connection: the expression, the output index and the masks. An
			// input with no match keeps the unconnected state it was created with.
			Input.Input = Original->Input;
		}
		// Has to come after the copy, which brings the old name along. If "Color" was renamed to
		// "Tint" in the function, the id matches, the connection is kept and this line replaces
		// "Color" with "Tint".
		Input.Input.InputName = Name;
	}
	for (FFunctionExpressionOutput& Output : FunctionOutputs)
	{
		// Outputs have no connections to carry over, because a connection is stored in the input
		// that reads it.
		Output.Output.OutputName = Output.ExpressionOutput->OutputName;
		// Outputs is what GetOutputs and Connect look at, so it gets a copy of each entry in the
		// same order. Inputs elsewhere that read this node keep their OutputIndex, and if the
		// function's outputs change order, the same number refers to a different output.
		Outputs.Add(Output.Output);
	}
}

// The name of the function is shown as it is, with no path. A call without a function gets a fixed
// text instead of an empty caption.
void UMaterialExpressionMaterialFunctionCall::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(MaterialFunction ? MaterialFunction->GetName() : FString(TEXT("Unspecified Function")));
}

// The static switch parameter derives from this class and does not replace the method in the code
// here, so its first line also reads "Static Bool Param" with the value.
void UMaterialExpressionStaticBoolParameter::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(FString::Printf(TEXT("Static Bool Param (%s)"), DefaultValue ? TEXT("True") : TEXT("False")));
	OutCaptions.Add(ParameterName.ToString());
}

// Shows what each branch stands for in place of the member names A and B. Index 0 is the value
// used for true and index 1 the one for false; other indices have no name here.
FName UMaterialExpressionStaticSwitchParameter::GetInputName(int32 InputIndex) const
{
	return InputIndex == 0 ? FName(TEXT("True")) : InputIndex == 1 ? FName(TEXT("False")) : NAME_None;
}

void UMaterialExpressionTextureSampleParameter2D::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(TEXT("Param2D"));
	OutCaptions.Add(ParameterName.ToString());
}

// The space is the reason for the override: the class name would have given "ShadingModel". The
// vertex colour caption below differs from its class name in the same way.
void UMaterialExpressionShadingModel::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(TEXT("Shading Model"));
}

void UMaterialExpressionVertexColor::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(TEXT("Vertex Color"));
}

// Says what the node computes, where the class name would have read "OneMinus".
void UMaterialExpressionOneMinus::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(TEXT("1-x"));
}

// Uses InputName as it stands in the function, so an untouched new input reads "Input In" and an
// untouched new output, below, reads "Output Result".
void UMaterialExpressionFunctionInput::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(FString::Printf(TEXT("Input %s"), *InputName.ToString()));
}

void UMaterialExpressionFunctionOutput::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(FString::Printf(TEXT("Output %s"), *OutputName.ToString()));
}

// --- Materials --------------------------------------------------------------------------------------------

FExpressionInput* UMaterial::GetExpressionInputForProperty(EMaterialProperty InProperty)
{
	// Gives a pointer to the member itself, so connecting through the result changes the material.
	// The members have different structure types, but each derives from FExpressionInput, which is
	// the common type returned. A property without an input in the material gives null, so callers
	// have to test the result.
	switch (InProperty)
	{
	case MP_EmissiveColor: return &EmissiveColor;
	case MP_Opacity: return &Opacity;
	case MP_OpacityMask: return &OpacityMask;
	case MP_BaseColor: return &BaseColor;
	case MP_Metallic: return &Metallic;
	case MP_Specular: return &Specular;
	case MP_Roughness: return &Roughness;
	case MP_Anisotropy: return &Anisotropy;
	case MP_Normal: return &Normal;
	case MP_Tangent: return &Tangent;
	case MP_WorldPositionOffset: return &WorldPositionOffset;
	case MP_SubsurfaceColor: return &SubsurfaceColor;
	// The two custom data properties are general slots; this material stores them in its clear
	// coat members. There is no entry in the enum named after clear coat, so this mapping is the
	// link between the two.
	case MP_CustomData0: return &ClearCoat;
	case MP_CustomData1: return &ClearCoatRoughness;
	case MP_AmbientOcclusion: return &AmbientOcclusion;
	case MP_Refraction: return &Refraction;
	case MP_PixelDepthOffset: return &PixelDepthOffset;
	case MP_ShadingModel: return &ShadingModelFromMaterialExpression;
	case MP_SurfaceThickness: return &SurfaceThickness;
	case MP_Displacement: return &Displacement;
	case MP_FrontMaterial: return &FrontMaterial;
	case MP_MaterialAttributes: return &MaterialAttributes;
	default:
		// Customized UVs are an array, and the offset from the first enumerator is the element:
		// MP_CustomizedUVs3 is 23 and MP_CustomizedUVs0 is 20, which gives element 3. This holds
		// because the eight enumerators are consecutive. What is left, such as MP_DiffuseColor or
		// MP_CustomOutput, has no input and gives null.
		return InProperty >= MP_CustomizedUVs0 && InProperty <= MP_CustomizedUVs7 ? &CustomizedUVs[InProperty - MP_CustomizedUVs0] : nullptr;
	}
}

// Sets the constants that the inputs' GetDefaultValue methods turn into text. Inputs not listed
// here, such as the customized UVs and the pixel depth offset, keep the constant their own type
// starts with.
UMaterial::UMaterial()
{
	// The attributes' default values; the surface thickness is Substrate's default layer thickness in centimetres.
	BaseColor.Constant = FLinearColor::Gray;
	// Not metallic, with specular and roughness at the middle of their range from 0 to 1.
	Metallic.Constant = 0.0f;
	Specular.Constant = 0.5f;
	Roughness.Constant = 0.5f;
	Anisotropy.Constant = 0.0f;
	// In tangent space this is the direction straight out of the surface, so an unconnected normal
	// leaves the surface's own normal unchanged. The tangent below points along the first axis, at
	// a right angle to it.
	Normal.Constant = FVector3f(0.0f, 0.0f, 1.0f);
	Tangent.Constant = FVector3f(1.0f, 0.0f, 0.0f);
	// Black, so the material gives off no light; alpha is 0 too, unlike the alpha of 1 in
	// FLinearColor's own black.
	EmissiveColor.Constant = FLinearColor(0.0f, 0.0f, 0.0f, 0.0f);
	// Opacity and its mask both start at 1, which is fully opaque and fully kept, so switching the
	// blend mode alone does not make the surface vanish.
	Opacity.Constant = 1.0f;
	OpacityMask.Constant = 1.0f;
	WorldPositionOffset.Constant = FVector3f(0.0f, 0.0f, 0.0f);
	Displacement.Constant = 0.5f;
	SubsurfaceColor.Constant = FLinearColor(1.0f, 1.0f, 1.0f, 0.0f);
	ClearCoat.Constant = 1.0f;
	ClearCoatRoughness.Constant = 0.1f;
	AmbientOcclusion.Constant = 1.0f;
	Refraction.Constant = 1.0f;
	SurfaceThickness.Constant = 0.01f;
}

// Returns a view of the member array and copies nothing. The view stops being valid when
// expressions are added or removed, so it should not be kept across such a change. Entries may be
// null, and IsTaken tests for that.
TConstArrayView<TObjectPtr<UMaterialExpression>> UMaterial::GetExpressions() const
{
	return Expressions;
}

// Sets the stored model alone. Passing MSM_FromMaterialExpression makes GetShadingModels gather
// the models from the graph instead of returning this value.
void UMaterial::SetShadingModel(EMaterialShadingModel NewModel)
{
	ShadingModel = NewModel;
}

bool UMaterial::IsShadingModelFromMaterialExpression() const
{
	return ShadingModel == MSM_FromMaterialExpression;
}

EBlendMode UMaterial::GetBlendMode() const
{
	return BlendMode;
}

bool UMaterial::IsTwoSided() const
{
	return TwoSided;
}

// Gives the set of shading models the material can use: the one chosen on the material, or those
// named by the graph's ShadingModel expressions.
FMaterialShadingModelField UMaterial::GetShadingModels() const
{
	// A fixed model is answered at once, and ShadingModel expressions in the graph are then
	// ignored.
	if (!IsShadingModelFromMaterialExpression())
	{
		return FMaterialShadingModelField(ShadingModel.GetValue());
	}
	FMaterialShadingModelField Field;
	// All expressions are visited, whether or not they lead to the shading model input, so a
	// ShadingModel node that is not wired up still adds its model.
	for (const UMaterialExpression* Expression : Expressions)
	{
		// Cast gives null for a null entry as well as for another class, so empty slots need no
		// test of their own.
		if (const UMaterialExpressionShadingModel* ShadingModelExpression = Cast<UMaterialExpressionShadingModel>(Expression))
		{
			// Models collect in a set of bits, so a repeated model changes nothing. One node with
			// MSM_Unlit and two with MSM_ClearCoat give a field holding those two models.
			Field.AddShadingModel(ShadingModelExpression->ShadingModel);
		}
	}
	// A graph without ShadingModel expressions lights the material the default way.
	if (Field.GetShadingModelField() == 0)
	{
		// Without this the field would be empty, and callers would be told that the material has
		// no shading model at all.
		Field.AddShadingModel(MSM_DefaultLit);
	}
	return Field;
}

#if ENGINE_MAJOR_VERSION > 5 || ENGINE_MINOR_VERSION >= 7
// The signature follows the engine version: from 5.7 on the first parameter is a shader platform,
// before that a feature level. Both forms share the body below, so the body must not use that
// parameter by name. The caller gets a plain pointer that the material goes on owning.
FMaterialResource* UMaterial::GetMaterialResource(EShaderPlatform InShaderPlatform, EMaterialQualityLevel::Type QualityLevel)
#else
FMaterialResource* UMaterial::GetMaterialResource(ERHIFeatureLevel::Type InFeatureLevel, EMaterialQualityLevel::Type QualityLevel)
#endif
{
	// One resource serves every platform and quality: the translator's checks do not depend on them.
	return MaterialResource.Get();
}

// Reaching this body stops the program through checkNoEntry, so a class derived from the interface
// has to override the method before a function call can be updated from it.
void UMaterialFunctionInterface::GetInputsAndOutputs(TArray<FFunctionExpressionInput>& OutInputs, TArray<FFunctionExpressionOutput>& OutOutputs) const
{
	// Every kind of function has its own; the interface itself is never one.
	checkNoEntry();
}

// A view of the function's own list, with the same limits as the one UMaterial gives.
TConstArrayView<TObjectPtr<UMaterialExpression>> UMaterialFunction::GetExpressions() const
{
	return FunctionExpressions;
}

// Finds the input and output expressions among the function's nodes and lists them in pin order.
// Both arrays are appended to and never cleared, and each is then sorted as a whole, so callers
// should pass empty ones.
void UMaterialFunction::GetInputsAndOutputs(TArray<FFunctionExpressionInput>& OutInputs, TArray<FFunctionExpressionOutput>& OutOutputs) const
{
	for (UMaterialExpression* Expression : FunctionExpressions)
	{
		if (UMaterialExpressionFunctionInput* Input = Cast<UMaterialExpressionFunctionInput>(Expression))
		{
			FFunctionExpressionInput& Entry = OutInputs.AddDefaulted_GetRef();
			// The entry's Input is left at its defaults. The name and the connection are filled in
			// by UpdateFromFunctionResource, which knows the previous state of the call.
			Entry.ExpressionInput = Input;
			// The id is stored beside the pointer because the pointer is transient, while the id
			// is saved with the call and can be matched again later.
			Entry.ExpressionInputId = Input->Id;
		}
		else if (UMaterialExpressionFunctionOutput* Output = Cast<UMaterialExpressionFunctionOutput>(Expression))
		{
			FFunctionExpressionOutput& Entry = OutOutputs.AddDefaulted_GetRef();
			Entry.ExpressionOutput = Output;
			Entry.ExpressionOutputId = Output->Id;
		}
	}
	// Lower priorities come first. The sort has to be stable: inputs with equal priority keep
	// their order in FunctionExpressions, so pins do not change places between updates. Priorities
	// of 1, 0 and 0 for X, Y and Z give Y, Z, X.
	OutInputs.StableSort([](const FFunctionExpressionInput& A, const FFunctionExpressionInput& B) {
		// Safe to dereference for the entries made above, since each took its pointer from a Cast
		// that succeeded.
		return A.ExpressionInput->SortPriority < B.ExpressionInput->SortPriority;
	});
	// Outputs are sorted by the same rule, and their order becomes the output index that
	// connections to a function call store.
	OutOutputs.StableSort([](const FFunctionExpressionOutput& A, const FFunctionExpressionOutput& B) {
		return A.ExpressionOutput->SortPriority < B.ExpressionOutput->SortPriority;
	});
}

// Returns a copy of this instance's own set: changing the result leaves the instance as it was,
// and values from the parent are not merged in.
FStaticParameterSet UMaterialInstance::GetStaticParameters() const
{
	return StaticParameters;
}

// Follows the parents until one of them is a UMaterial. A material is its own base and is found in
// the first round; an instance of an instance takes one round for each step.
UMaterial* UMaterialInterface::GetBaseMaterial()
{
	// A parent chain that loops back on itself has no base material.
	TSet<const UMaterialInterface*> Seen;
	for (UMaterialInterface* Current = this; Current; Current = Current->GetParent())
	{
		// The test comes before the entry is added, so the first visit passes and a second visit
		// ends the walk. If X has the parent Y and Y has the parent X, the third round meets X
		// again and gives null instead of running for ever.
		if (Seen.Contains(Current))
		{
			return nullptr;
		}
		Seen.Add(Current);
		if (UMaterial* Material = Cast<UMaterial>(Current))
		{
			return Material;
		}
	}
	// Reached when the chain ends without a material, for example at an instance that has no
	// parent set, so callers have to be ready for null.
	return nullptr;
}
