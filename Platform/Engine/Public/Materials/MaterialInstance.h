#pragma once

#include "CoreMinimal.h"
#include "Misc/Guid.h"
#include "Materials/MaterialInterface.h"

class UTexture;

enum EMaterialParameterAssociation : int
{
	LayerParameter,
	BlendParameter,
	GlobalParameter,
};

/** Which parameter a value overrides. */
struct ENGINE_API FMaterialParameterInfo
{
	static UScriptStruct* StaticStruct();

	FName Name;
	TEnumAsByte<EMaterialParameterAssociation> Association = GlobalParameter;
	int32 Index = INDEX_NONE;

	FMaterialParameterInfo() = default;
	explicit FMaterialParameterInfo(FName InName) : Name(InName) {}
	bool operator==(const FMaterialParameterInfo& Other) const { return Name == Other.Name && Association == Other.Association && Index == Other.Index; }
};

struct FScalarParameterValue
{
	ENGINE_API static UScriptStruct* StaticStruct();
	FMaterialParameterInfo ParameterInfo;
	float ParameterValue = 0.0f;
	FGuid ExpressionGUID;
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
	bool operator==(const FTextureParameterValue& Other) const { return ParameterInfo == Other.ParameterInfo && ParameterValue == Other.ParameterValue; }
};

/** The value an instance gives a static switch parameter; bOverride says whether the instance sets it. */
struct FStaticSwitchParameter
{
	ENGINE_API static UScriptStruct* StaticStruct();
	FMaterialParameterInfo ParameterInfo;
	bool Value = false;
	bool bOverride = false;
	FGuid ExpressionGUID;
	bool operator==(const FStaticSwitchParameter& Other) const
	{
		return ParameterInfo == Other.ParameterInfo && Value == Other.Value && bOverride == Other.bOverride;
	}
};

/** The static parameters of an instance. */
struct ENGINE_API FStaticParameterSet
{
	static UScriptStruct* StaticStruct();
	TArray<FStaticSwitchParameter> StaticSwitchParameters;
	bool operator==(const FStaticParameterSet& Other) const { return StaticSwitchParameters == Other.StaticSwitchParameters; }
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

	ENGINE_API FStaticParameterSet GetStaticParameters() const;

	UMaterial* GetBaseMaterial() override;
	UMaterialInterface* GetParent() const override { return Parent; }
};
