#include "Materials/MaterialExpressionSetMaterialAttributes.h"
#include "Materials/MaterialAttributeDefinitionMap.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionSetMaterialAttributes, UMaterialExpression, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Inputs"), &UMaterialExpressionSetMaterialAttributes::Inputs);
	UE::CoreUObject::AddNativeProperty(Class, TEXT("AttributeSetTypes"), &UMaterialExpressionSetMaterialAttributes::AttributeSetTypes, CPF_Edit);
})

UMaterialExpressionSetMaterialAttributes::UMaterialExpressionSetMaterialAttributes()
{
	// A new node has only the input of the value to start from; each attribute chosen later adds an input after it.
	Inputs.AddDefaulted();
}

void UMaterialExpressionSetMaterialAttributes::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(TEXT("SetMaterialAttributes"));
}

FExpressionInput* UMaterialExpressionSetMaterialAttributes::GetInput(int32 InputIndex)
{
	return Inputs.IsValidIndex(InputIndex) ? &Inputs[InputIndex] : nullptr;
}

FName UMaterialExpressionSetMaterialAttributes::GetInputName(int32 InputIndex) const
{
	if (InputIndex == 0)
	{
		return TEXT("MaterialAttributes");
	}
	// Named after the attribute the input sets, not after the input's own saved name.
	return AttributeSetTypes.IsValidIndex(InputIndex - 1)
		? FName(*FMaterialAttributeDefinitionMap::GetDisplayNameForMaterial(AttributeSetTypes[InputIndex - 1], Material).ToString())
		: NAME_None;
}
