#include "Materials/MaterialExpressionGetMaterialAttributes.h"
#include "Materials/MaterialAttributeDefinitionMap.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialExpressionGetMaterialAttributes, UMaterialExpression, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("MaterialAttributes"), &UMaterialExpressionGetMaterialAttributes::MaterialAttributes);
	UE::CoreUObject::AddNativeProperty(Class, TEXT("AttributeGetTypes"), &UMaterialExpressionGetMaterialAttributes::AttributeGetTypes, CPF_Edit);
})

UMaterialExpressionGetMaterialAttributes::UMaterialExpressionGetMaterialAttributes()
{
	// A new node passes the whole value on; each attribute chosen later adds an output after it.
	bShowOutputNameOnPin = true;
	Outputs.Reset();
	Outputs.Add(FExpressionOutput(TEXT("MaterialAttributes")));
}

void UMaterialExpressionGetMaterialAttributes::PostLoad()
{
	Super::PostLoad();
	// The material's domain or shading models may have changed what it calls an attribute since the outputs were named.
	for (int32 OutputIndex = 1; OutputIndex < Outputs.Num() && AttributeGetTypes.IsValidIndex(OutputIndex - 1); ++OutputIndex)
	{
		Outputs[OutputIndex].OutputName = FName(*FMaterialAttributeDefinitionMap::GetDisplayNameForMaterial(AttributeGetTypes[OutputIndex - 1], Material).ToString());
	}
}

void UMaterialExpressionGetMaterialAttributes::GetCaption(TArray<FString>& OutCaptions) const
{
	OutCaptions.Add(TEXT("GetMaterialAttributes"));
}
