/*
 * Builds the material's result node, with one input pin for each entry of the graph's
 * MaterialInputs. CreateInputPins asks the MaterialGraphRootPins helpers for a pin's sub-category
 * and default text, then records the entry's index on the pin. The title and the initial position
 * come from the node's own Material, while the pins read the material through the owning graph.
 */
#include "MaterialGraph/MaterialGraphNode_Root.h"
#include "MaterialGraph/MaterialGraph.h"
#include "MaterialGraph/MaterialGraphSchema.h"
#include "Templates/Casts.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialGraphNode_Root, UMaterialGraphNode_Base, {
	AddNativeProperty(Class, TEXT("Material"), &UMaterialGraphNode_Root::Material);
})

namespace MaterialGraphRootPins
{
	/** The value a pin of the input takes, as its sub-category; none for an input typed into nowhere. */
	FName SubCategoryOf(EMaterialProperty Property)
	{
		switch (Property)
		{
		// These inputs take a single scalar, so their pins carry one channel.
		case MP_Metallic:
		case MP_Specular:
		case MP_Roughness:
		case MP_Opacity:
		case MP_OpacityMask:
		case MP_CustomData0:
		case MP_CustomData1:
		case MP_AmbientOcclusion:
		case MP_SurfaceThickness:
		case MP_Refraction:
			return UMaterialGraphSchema::PSC_Red;
		case MP_Normal:
		case MP_Tangent:
			return UMaterialGraphSchema::PSC_RGB;
		case MP_BaseColor:
		case MP_EmissiveColor:
		case MP_SubsurfaceColor:
			return UMaterialGraphSchema::PSC_RGBA;
		// The customized UVs are tested as a range, which relies on their enumerators being
		// consecutive.
		default:
			// The editor leaves the offsets, anisotropy and displacement untyped: typing values into them broke their previews.
			return Property >= MP_CustomizedUVs0 && Property <= MP_CustomizedUVs7 ? UMaterialGraphSchema::PSC_RG : NAME_None;
		}
	}

	/** How the material reads its Refraction input, as the input's pin says it. */
	const TCHAR* RefractionMethodText(ERefractionMode Method)
	{
		// The text returned becomes part of the pin's name in CreateInputPins, so changing a
		// string here renames the pin.
		switch (Method)
		{
		case RM_None: return TEXT("Disabled");
		case RM_IndexOfRefraction: return TEXT("IOR, from Material F0 if Unplugged");
		case RM_PixelNormalOffset: return TEXT("Pixel Normal Offset");
		case RM_2DOffset: return TEXT("2D Offset");
		default: return TEXT("UNKNOWN ERefractionMode");
		}
	}

	/** The constant an unlinked input stands for, as its pin shows it; nothing for the inputs whose pins take no value. */
	FString DefaultValueOf(EMaterialProperty Property, const UMaterial& Material)
	{
		switch (Property)
		{
		case MP_EmissiveColor: return Material.EmissiveColor.GetDefaultValue();
		case MP_Opacity: return Material.Opacity.GetDefaultValue();
		case MP_OpacityMask: return Material.OpacityMask.GetDefaultValue();
		case MP_BaseColor: return Material.BaseColor.GetDefaultValue();
		case MP_Metallic: return Material.Metallic.GetDefaultValue();
		case MP_Specular: return Material.Specular.GetDefaultValue();
		case MP_Roughness: return Material.Roughness.GetDefaultValue();
		case MP_Normal: return Material.Normal.GetDefaultValue();
		case MP_Tangent: return Material.Tangent.GetDefaultValue();
		case MP_SubsurfaceColor: return Material.SubsurfaceColor.GetDefaultValue();
		// The two custom data inputs are stored in the material's clear coat members, so the names
		// differ on the two sides.
		case MP_CustomData0: return Material.ClearCoat.GetDefaultValue();
		case MP_CustomData1: return Material.ClearCoatRoughness.GetDefaultValue();
		case MP_AmbientOcclusion: return Material.AmbientOcclusion.GetDefaultValue();
		case MP_Refraction: return Material.Refraction.GetDefaultValue();
		case MP_SurfaceThickness: return Material.SurfaceThickness.GetDefaultValue();
		default:
			// Subtracting the first UV enumerator gives the array slot: MP_CustomizedUVs3 reads
			// CustomizedUVs[3]. The range test also keeps other properties from indexing outside
			// the array.
			return Property >= MP_CustomizedUVs0 && Property <= MP_CustomizedUVs7 ? Material.CustomizedUVs[Property - MP_CustomizedUVs0].GetDefaultValue() : FString();
		}
	}
}

void UMaterialGraphNode_Root::CreateInputPins()
{
	// The node must already belong to a material graph, since the cast asserts it. That graph's
	// Material must be set too, because it is dereferenced for each input.
	const UMaterialGraph* MaterialGraph = CastChecked<UMaterialGraph>(GetGraph());
	for (int32 Index = 0; Index < MaterialGraph->MaterialInputs.Num(); ++Index)
	{
		const EMaterialProperty Property = MaterialGraph->MaterialInputs[Index].GetProperty();
		FString Name = MaterialGraph->MaterialInputs[Index].GetName().ToString();
		if (Property == MP_Refraction)
		{
			// An input named Refraction under RM_PixelNormalOffset gets the pin name "Refraction
			// (Pixel Normal Offset)". Code that looks the pin up by name needs this full text, not
			// the input's plain name.
			Name = FString::Printf(TEXT("%s (%s)"), *Name, MaterialGraphRootPins::RefractionMethodText(MaterialGraph->Material->RefractionMethod));
		}
		UEdGraphPin* InputPin = CreatePin(EGPD_Input, UMaterialGraphSchema::PC_MaterialInput, MaterialGraphRootPins::SubCategoryOf(Property), FName(*Name));
		// Ties the pin to its MaterialInputs entry by position, as the name is no stable key: the
		// refraction pin's changes with the method.
		InputPin->SourceIndex = Index;
		InputPin->DefaultValue = MaterialGraphRootPins::DefaultValueOf(Property, *MaterialGraph->Material);
	}
}

void UMaterialGraphNode_Root::PostPlacedNewNode()
{
	// Material has to be assigned before this call for the stored editor position to be used;
	// without it the node stays where it is.
	if (Material)
	{
		NodePosX = Material->EditorX;
		NodePosY = Material->EditorY;
	}
}

FText UMaterialGraphNode_Root::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	// Falls back to the base title while no material is assigned.
	return Material ? FText::FromString(Material->GetName()) : UMaterialGraphNode_Base::GetNodeTitle(TitleType);
}
