#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"

enum EMaterialParameterAssociation : int
{
	LayerParameter,
	BlendParameter,
	GlobalParameter,
};

/** The names a parameter's or texture sample's channels show on its outputs; an empty one leaves its output as it is. */
struct FParameterChannelNames
{
	ENGINE_API static UScriptStruct* StaticStruct();

	FText R;
	FText G;
	FText B;
	FText A;
};

/** Which parameter a value overrides. */
struct FMaterialParameterInfo
{
	ENGINE_API static UScriptStruct* StaticStruct();

	FName Name;
	TEnumAsByte<EMaterialParameterAssociation> Association = GlobalParameter;
	int32 Index = INDEX_NONE;

	FMaterialParameterInfo() = default;
	explicit FMaterialParameterInfo(FName InName) : Name(InName) {}
	bool operator==(const FMaterialParameterInfo& Other) const { return Name == Other.Name && Association == Other.Association && Index == Other.Index; }
};
