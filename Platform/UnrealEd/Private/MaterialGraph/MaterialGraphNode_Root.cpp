#include "MaterialGraph/MaterialGraphNode_Root.h"
#include "MaterialGraph/MaterialGraphSchema.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialGraphNode_Root, UMaterialGraphNode_Base, {
	AddNativeProperty(Class, TEXT("Material"), &UMaterialGraphNode_Root::Material);
})

namespace
{
	struct FMaterialInputInfo
	{
		EMaterialProperty Property;
		const TCHAR* Name;
	};

	/** The material outputs in the order the editor lists them on the final node. */
	constexpr FMaterialInputInfo MaterialInputs[] = {
		{MP_BaseColor, TEXT("Base Color")},
		{MP_Metallic, TEXT("Metallic")},
		{MP_Specular, TEXT("Specular")},
		{MP_Roughness, TEXT("Roughness")},
		{MP_Anisotropy, TEXT("Anisotropy")},
		{MP_EmissiveColor, TEXT("Emissive Color")},
		{MP_Opacity, TEXT("Opacity")},
		{MP_OpacityMask, TEXT("Opacity Mask")},
		{MP_Normal, TEXT("Normal")},
		{MP_Tangent, TEXT("Tangent")},
		{MP_WorldPositionOffset, TEXT("World Position Offset")},
		{MP_MaterialAttributes, TEXT("Material Attributes")},
	};
}

EMaterialProperty UMaterialGraphNode_Root::GetPinProperty(const UEdGraphPin* Pin)
{
	if (!Pin || Pin->Direction != EGPD_Input || Pin->PinType.PinCategory != UMaterialGraphSchema::PC_MaterialInput)
	{
		return MP_MAX;
	}
	return static_cast<EMaterialProperty>(FCString::Atoi(*Pin->PinType.PinSubCategory.ToString()));
}

void UMaterialGraphNode_Root::AllocateDefaultPins()
{
	for (const FMaterialInputInfo& Input : MaterialInputs)
	{
		if (Material && Material->GetExpressionInputForProperty(Input.Property))
		{
			// The sub-category names the material output, as the editor's pins carry it.
			CreatePin(EGPD_Input, UMaterialGraphSchema::PC_MaterialInput, FName(*FString::FromInt(Input.Property)), Input.Name);
		}
	}
}

FText UMaterialGraphNode_Root::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return Material ? FText::FromString(Material->GetName()) : UMaterialGraphNode_Base::GetNodeTitle(TitleType);
}
