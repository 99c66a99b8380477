#pragma once

#include "CoreMinimal.h"
#include "MaterialExpressionIO.h"
#include "Materials/MaterialExpression.h"
#include "Misc/Guid.h"

/**
 * Reads chosen attributes out of a material attributes value: its first output passes the whole value on, then one
 * output per attribute of AttributeGetTypes, in that order, named as the material shows the attribute.
 */
class UMaterialExpressionGetMaterialAttributes : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionGetMaterialAttributes, UMaterialExpression, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UMaterialExpressionGetMaterialAttributes();

	FMaterialAttributesInput MaterialAttributes;
	/** The ids of the attributes read, one per output after the first (see FMaterialAttributeDefinitionMap). */
	TArray<FGuid> AttributeGetTypes;

	/** The outputs take the names the material now shows for their attributes. */
	void PostLoad() override;
	/** Its one input, the value read (the engine's expression lists it as its cached input). */
	FExpressionInput* GetInput(int32 InputIndex) override { return InputIndex == 0 ? &MaterialAttributes : nullptr; }
	void GetCaption(TArray<FString>& OutCaptions) const override;
	/** None: the input's pin has no label. */
	FName GetInputName(int32 InputIndex) const override { return NAME_None; }
	bool IsInputConnectionRequired(int32 InputIndex) const override { return true; }
};
