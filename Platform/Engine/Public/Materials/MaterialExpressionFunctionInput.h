#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpression.h"
#include "Math/Vector4.h"

enum EFunctionInputType : int
{
	FunctionInput_Scalar,
	FunctionInput_Vector2,
	FunctionInput_Vector3,
	FunctionInput_Vector4,
	FunctionInput_Texture2D,
	FunctionInput_TextureCube,
	FunctionInput_Texture2DArray,
	FunctionInput_VolumeTexture,
	FunctionInput_StaticBool,
	FunctionInput_MaterialAttributes,
	FunctionInput_TextureExternal,
	FunctionInput_Bool,
	FunctionInput_Substrate,
	FunctionInput_MAX,
};

template <>
ENGINE_API UEnum* StaticEnum<EFunctionInputType>();

/** An input of a material function. */
class UMaterialExpressionFunctionInput : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionFunctionInput, UMaterialExpression, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	ENGINE_API UMaterialExpressionFunctionInput();

	FExpressionInput Preview;
	FName InputName;
	FString Description;
	/** Identifies the input to the calls of its function, whatever its name. */
	FGuid Id;
	TEnumAsByte<EFunctionInputType> InputType = FunctionInput_Vector3;
	int32 SortPriority = 0;
	/** The input's value while the function is previewed, and for a call that leaves it open when bUsePreviewValueAsDefault. */
	FVector4f PreviewValue;
	/** Whether an open input of a call uses the Preview value instead of failing to compile. */
	uint32 bUsePreviewValueAsDefault : 1;

	void GetCaption(TArray<FString>& OutCaptions) const override;
};
