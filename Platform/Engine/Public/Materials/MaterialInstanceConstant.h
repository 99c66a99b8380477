#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialInstance.h"

/** A material instance whose overrides are set in the editor. */
class UMaterialInstanceConstant : public UMaterialInstance
{
	DECLARE_CLASS_INTRINSIC(UMaterialInstanceConstant, UMaterialInstance, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UMaterialInstanceConstant() = default;

	ENGINE_API void SetParentEditorOnly(UMaterialInterface* NewParent) { Parent = NewParent; }

	/**
	 * Overrides a parameter: replaces the instance's own value for the parameter or adds one. As in the editor,
	 * any name is taken, whether or not a parent has such a parameter.
	 */
	ENGINE_API void SetScalarParameterValueEditorOnly(const FMaterialParameterInfo& ParameterInfo, float Value);
	ENGINE_API void SetVectorParameterValueEditorOnly(const FMaterialParameterInfo& ParameterInfo, FLinearColor Value);
	ENGINE_API void SetTextureParameterValueEditorOnly(const FMaterialParameterInfo& ParameterInfo, UTexture* Value);
	/** Sets the static switch in the instance's static parameters and marks it overridden. */
	ORLIX_STANDIN_API void SetStaticSwitchParameterValueEditorOnly(const FMaterialParameterInfo& ParameterInfo, bool Value);
};
