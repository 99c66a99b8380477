/*
 * Describes a material as a parent plus overrides, kept in one array per value type and a static
 * parameter set. Each array entry pairs a parameter's info, its key, with the value.
 */
#pragma once

#include "CoreMinimal.h"
#include "Misc/Guid.h"
#include "MaterialTypes.h"
#include "Materials/MaterialInterface.h"
#include "StaticParameterSet.h"

class UTexture;

struct FScalarParameterValue
{
	ENGINE_API static UScriptStruct* StaticStruct();
	FMaterialParameterInfo ParameterInfo;
	float ParameterValue = 0.0f;
	FGuid ExpressionGUID;
	/* ExpressionGUID is left out, so entries that differ only in that id are equal. The float
	   compare is exact: 0.5 and 0.5001 differ. */
	bool operator==(const FScalarParameterValue& Other) const { return ParameterInfo == Other.ParameterInfo && ParameterValue == Other.ParameterValue; }
};

struct FVectorParameterValue
{
	ENGINE_API static UScriptStruct* StaticStruct();
	FMaterialParameterInfo ParameterInfo;
	FLinearColor ParameterValue;
	FGuid ExpressionGUID;
	bool operator==(const FVectorParameterValue& Other) const { return ParameterInfo == Other.ParameterInfo && ParameterValue == Other.ParameterValue; }
};

struct FTextureParameterValue
{
	ENGINE_API static UScriptStruct* StaticStruct();
	FMaterialParameterInfo ParameterInfo;
	TObjectPtr<UTexture> ParameterValue;
	FGuid ExpressionGUID;
	/* Compares which texture object is referenced, not the texels. */
	bool operator==(const FTextureParameterValue& Other) const { return ParameterInfo == Other.ParameterInfo && ParameterValue == Other.ParameterValue; }
};

/** A material that overrides parameters of its parent (a material or another instance). */
class UMaterialInstance : public UMaterialInterface
{
	DECLARE_CLASS_INTRINSIC(UMaterialInstance, UMaterialInterface, CLASS_Abstract | CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UMaterialInstance() = default;

	TObjectPtr<UMaterialInterface> Parent;
	TArray<FScalarParameterValue> ScalarParameterValues;
	TArray<FVectorParameterValue> VectorParameterValues;
	TArray<FTextureParameterValue> TextureParameterValues;
	FStaticParameterSet StaticParameters;

	/* Returns by value, so changing the result leaves StaticParameters as it was. */
	ENGINE_API FStaticParameterSet GetStaticParameters() const;

	/* Goes up one level only; the result may be another instance, or null while Parent is unset. */
	UMaterialInterface* GetParent() const override { return Parent; }
};
