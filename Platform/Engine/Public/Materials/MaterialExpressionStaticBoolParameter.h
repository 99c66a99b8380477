#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpressionParameter.h"

/** A bool parameter fixed when the shader is compiled. */
class UMaterialExpressionStaticBoolParameter : public UMaterialExpressionParameter
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionStaticBoolParameter, UMaterialExpressionParameter, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	ENGINE_API UMaterialExpressionStaticBoolParameter();

	bool DefaultValue = false;
	/** Whether the value is chosen while the shader runs instead of when it is compiled. */
	bool DynamicBranch = false;

	void GetCaption(TArray<FString>& OutCaptions) const override;
};
